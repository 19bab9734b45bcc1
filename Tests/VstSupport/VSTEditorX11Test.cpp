// The VST editor in a host's X11 window on a real X server, driven with XTest as a user drives
// it: a value typed into a read-out reaches the host's parameter; a host that destroys its window
// before it closes the editor lives on; the file dialog runs while the host's idle returns and
// the editor repaints; in a host whose glib loop runs on its UI thread the editor's timer runs
// the editor without the host's idle. Runs where DISPLAY names a server (CI starts Xvfb); skipped elsewhere.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "Kavrel/Source/KavrelFrame.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Resources/ThrumvaneResources.h"
#include "VSTFramework/Source/CoreFramework/Controls/GraphicControl.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VstSupport/Source/Win/QRBVstKavrelMetaClass.h"
#include "VstSupport/Source/Win/VSTEditor.h"
#include "VstSupport/Source/Win/VSTPlugin.h"
#include "VstSupport/Source/Win/VSTWinWindowContext.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBVstKavrelMetaClass(); }

namespace {

constexpr int kIdles = 300; // 10 ms apart: what a wait may take at most

int gHostIdles = 0; // the editor's requests for idle time (audioMasterIdle)

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    if (opcode == audioMasterIdle)
        ++gHostIdles;
    return opcode == audioMasterVersion ? 2400 : 0;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class UserX11Editor : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = std::getenv("DISPLAY");
        host = name && *name ? XOpenDisplay(nullptr) : nullptr;
        if (!host)
            GTEST_SKIP() << "no X display";
        // Programs are looked up in a folder of the test's own: no real dialog ever opens.
        char pattern[] = "/tmp/thrumvane-x11-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", dir.c_str(), 1);
        TestingUserSetRegistryFile(dir + "/registry");
        RegisterThrumvaneResources();
        ASSERT_TRUE(TestingUserUseX11());
        window = MakeHostWindow();
        plugin = VSTPlugin::Create(HostCallback);
        ASSERT_NE(plugin, nullptr);
        ASSERT_EQ(Dispatch(effEditOpen, 0, 0, Handle(window)), 1);
        ASSERT_TRUE(IdleUntil([&] { return plugin->GetVstEditor()->HasPainted(); }));
    }
    void TearDown() override {
        if (plugin) {
            Dispatch(effEditClose);
            Dispatch(effClose);
        }
        if (host) {
            if (window)
                XDestroyWindow(host, window);
            XCloseDisplay(host);
            setenv("PATH", savedPath.c_str(), 1);
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        TestingUserUseHeadless();
    }

    Window MakeHostWindow() {
        Window made = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 800, 600, 0, 0, 0);
        XSelectInput(host, made, StructureNotifyMask);
        XMapWindow(host, made);
        for (XEvent e; XWindowEvent(host, made, StructureNotifyMask, &e), e.type != MapNotify;) {
        }
        return made;
    }
    static void* Handle(Window w) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(w)); }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
        AEffect* e = plugin->getAeffect();
        return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
    }
    // The host's idle loop: effEditIdle every 10 ms until done (each call returns first).
    bool IdleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kIdles && !done(); ++i) {
            XSync(host, False);
            Dispatch(effEditIdle);
            ++idles;
            usleep(10000);
        }
        return done();
    }
    VSTWinWindowContext* Context() {
        return static_cast<VSTWinWindowContext*>(plugin->GetVstEditor()->GetWindowContext());
    }
    Window EditorNative() { return TestingUserNativeWindow(Context()->GetWindow()); }
    KavrelFrame* Editor() { return static_cast<KavrelFrame*>(plugin->GetVstEditor()->GetContentFrame()); }

    void Click(int x, int y, int times) {
        int sx = 0, sy = 0;
        Window child = 0;
        XTranslateCoordinates(host, EditorNative(), DefaultRootWindow(host), x, y, &sx, &sy, &child);
        XTestFakeMotionEvent(host, -1, sx, sy, CurrentTime);
        for (int i = 0; i < times; ++i) {
            XTestFakeButtonEvent(host, 1, True, CurrentTime);
            XTestFakeButtonEvent(host, 1, False, CurrentTime);
        }
        XSync(host, False);
    }
    void Type(std::initializer_list<KeySym> keys) {
        for (KeySym sym : keys) {
            KeyCode code = XKeysymToKeycode(host, sym);
            XTestFakeKeyEvent(host, code, True, CurrentTime);
            XTestFakeKeyEvent(host, code, False, CurrentTime);
        }
        XSync(host, False);
    }
    VstInt32 ParameterIndex(const char* name) {
        for (VstInt32 i = 0; i < plugin->getAeffect()->numParams; ++i) {
            char text[64] = {};
            Dispatch(effGetParamName, i, 0, text);
            if (std::strcmp(text, name) == 0)
                return i;
        }
        return -1;
    }
    // The host's reading of a parameter, by its name.
    double ParameterShown(const char* name) {
        char display[64] = {};
        Dispatch(effGetParamDisplay, ParameterIndex(name), 0, display);
        return std::strtod(display, nullptr);
    }
    // A dialog program that answers with the path once the test says so (a file "go").
    void WriteWaitingDialog(const std::string& answer) {
        {
            std::ofstream zenity(dir + "/zenity");
            zenity << "#!/bin/sh\nPATH=/usr/bin:/bin\ntouch '" << dir << "/open'\n"
                   << "while [ ! -e '" << dir << "/go' ]; do sleep 0.02; done\necho '" << answer << "'\n";
        }
        ASSERT_EQ(chmod((dir + "/zenity").c_str(), 0755), 0);
    }
    void ClickLoad() {
        const Rect load = Editor()->GetButton(KavrelFrame::kKeyLoad)->GetWindowRect();
        Click((load.left + load.right) / 2, (load.top + load.bottom) / 2, 1);
    }
    unsigned long EditorPixel(int x, int y) {
        XImage* image = XGetImage(host, EditorNative(), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    Display* host = nullptr;
    Window window = 0;
    VSTPlugin* plugin = nullptr;
    std::string dir;
    std::string savedPath;
    int idles = 0;
};

TEST_F(UserX11Editor, AValueTypedIntoAReadOutReachesTheHostsParameter) {
    const Rect r = Editor()->GetInputGainReadout()->GetWindowRect();
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, 2);
    ASSERT_TRUE(IdleUntil([&] { return Context()->GetTextEditControl() != nullptr; }));
    HWND entry = Context()->GetTextEditControl();
    ASSERT_TRUE(IdleUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(host, TestingUserNativeWindow(entry), &a) && a.map_state == IsViewable;
    }));
    Type({XK_minus, XK_6, XK_period, XK_5, XK_Return});
    ASSERT_TRUE(IdleUntil([&] { return Context()->GetTextEditControl() == nullptr; }));
    EXPECT_DOUBLE_EQ(ParameterShown("In Gain"), -6.5);
}

TEST_F(UserX11Editor, AHostThatDestroysItsWindowBeforeClosingTheEditorLivesOn) {
    const Window gone = window;
    XDestroyWindow(host, window);
    XSync(host, False);
    window = 0;
    // The editor idles into its lost window, then closes it.
    const int before = idles;
    EXPECT_TRUE(IdleUntil([&] { return idles - before >= 10; }));
    Dispatch(effEditClose);
    EXPECT_FALSE(plugin->IsEditorOpen());
    // A stale window id fails the open; the host's next window takes the editor again.
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, Handle(gone)), 0);
    EXPECT_FALSE(plugin->IsEditorOpen());
    window = MakeHostWindow();
    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, Handle(window)), 1);
    EXPECT_TRUE(IdleUntil([&] { return plugin->GetVstEditor()->HasPainted(); }));
}

TEST_F(UserX11Editor, TheFileDialogLeavesTheHostIdlingAndTheEditorPainting) {
    // Settings with In Gain at -3 dB, in the file the dialog will answer with.
    const std::string settings = dir + "/gain.thr";
    std::ostringstream out;
    plugin->GetCore()->SaveSettingsXML(out);
    std::string text = out.str();
    const std::string gain = "name=\"mInputGain\" type=\"f\">";
    const std::size_t at = text.find(gain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + gain.size(), text.find('<', at) - at - gain.size(), "0.70794578438"); // -3 dB
    std::ofstream(settings) << text;
    ASSERT_EQ(Editor()->GetInputGainReadout()->GetText(), "0.0");
    WriteWaitingDialog(settings);
    ClickLoad();
    ASSERT_TRUE(IdleUntil([&] { return Exists(dir + "/open"); }));
    // While the dialog is open the host's idles return, and an exposed editor is painted again.
    const int before = idles;
    GC gc = XCreateGC(host, EditorNative(), 0, nullptr);
    XSetForeground(host, gc, 0x123456);
    XFillRectangle(host, EditorNative(), gc, 0, 0, 40, 40);
    XFreeGC(host, gc);
    XSync(host, False);
    ASSERT_EQ(EditorPixel(10, 10), 0x123456u);
    XClearArea(host, EditorNative(), 0, 0, 40, 40, True);
    EXPECT_TRUE(IdleUntil([&] { return EditorPixel(10, 10) != 0x123456u; }));
    EXPECT_GT(idles, before);

    std::ofstream(dir + "/go") << "";
    EXPECT_TRUE(IdleUntil([&] { return Editor()->GetInputGainReadout()->GetText() == "-3.0"; }));
}

// The host closes the editor while its dialog is open: the dialog goes, the editor closes whole
// and opens again.
TEST_F(UserX11Editor, ClosingTheEditorEndsItsOpenDialog) {
    WriteWaitingDialog(dir + "/never.thr");
    ClickLoad();
    ASSERT_TRUE(IdleUntil([&] { return Exists(dir + "/open"); }));
    Dispatch(effEditClose);
    EXPECT_FALSE(plugin->IsEditorOpen());
    std::remove((dir + "/open").c_str());
    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, Handle(window)), 1);
    EXPECT_TRUE(IdleUntil([&] { return idles > 0 && plugin->GetVstEditor()->HasPainted(); }));
    // The new editor takes clicks again.
    ClickLoad();
    EXPECT_TRUE(IdleUntil([&] { return Exists(dir + "/open"); }));
}

// With nothing changing the editor sends the server nothing; a change sends what it changed.
TEST_F(UserX11Editor, AnIdleEditorPutsOnlyChangesToTheServer) {
    // The clock moves on by the idle period each time: the meters' fall and peak hold run out.
    auto idleFor = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Win32TestAdvanceTickCount(30);
            Dispatch(effEditIdle);
            XSync(host, False);
        }
    };
    idleFor(300);
    const unsigned long long settled = TestingUserPresentedPixels();
    idleFor(30);
    EXPECT_EQ(TestingUserPresentedPixels(), settled);
    const Rect r = Editor()->GetInputGainReadout()->GetWindowRect();
    plugin->GetCore()->SetParameterValueByIndex(ParameterIndex("In Gain"), -6.0f);
    idleFor(2);
    const unsigned long long changed = TestingUserPresentedPixels() - settled;
    EXPECT_GE(changed, static_cast<unsigned long long>((r.right - r.left) * (r.bottom - r.top)));
    EXPECT_LT(changed, 632ull * 419 / 4);
    Win32TestReleaseTickCount();
}

// A host whose glib main loop runs on its UI thread and that never calls the editor's idle: the
// editor's window timer runs the idle, and the editor repaints and takes clicks.
TEST_F(UserX11Editor, InAGlibHostsLoopTheWindowTimerRunsTheEditor) {
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!glib)
        GTEST_SKIP() << "no glib";
    auto contextDefault = reinterpret_cast<void* (*)()>(dlsym(glib, "g_main_context_default"));
    auto acquire = reinterpret_cast<int (*)(void*)>(dlsym(glib, "g_main_context_acquire"));
    auto release = reinterpret_cast<void (*)(void*)>(dlsym(glib, "g_main_context_release"));
    auto iteration = reinterpret_cast<int (*)(void*, int)>(dlsym(glib, "g_main_context_iteration"));
    ASSERT_TRUE(contextDefault && acquire && release && iteration);
    void* context = contextDefault();
    Dispatch(effEditClose);
    ASSERT_TRUE(acquire(context));
    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, Handle(window)), 1);
    auto loopUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < kIdles && !done(); ++i) {
            XSync(host, False);
            iteration(context, 0);
            usleep(10000);
        }
        return done();
    };
    const int before = gHostIdles;
    EXPECT_TRUE(loopUntil([&] { return gHostIdles > before; }));
    // Painted over and exposed, it paints itself again.
    GC gc = XCreateGC(host, EditorNative(), 0, nullptr);
    XSetForeground(host, gc, 0x123456);
    XFillRectangle(host, EditorNative(), gc, 0, 0, 40, 40);
    XFreeGC(host, gc);
    XClearArea(host, EditorNative(), 0, 0, 40, 40, True);
    EXPECT_TRUE(loopUntil([&] { return EditorPixel(10, 10) != 0x123456u; }));
    const Rect r = Editor()->GetInputGainReadout()->GetWindowRect();
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, 2);
    EXPECT_TRUE(loopUntil([&] { return Context()->GetTextEditControl() != nullptr; }));
    Dispatch(effEditClose);
    release(context);
}

} // namespace
