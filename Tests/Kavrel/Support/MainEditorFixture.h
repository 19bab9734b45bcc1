#pragma once
// A real product instance (made through its meta class) with its whole editor open in an editor
// window inside a host window, on the headless platform: presses and drags arrive as window
// messages, the modifiers are the key state, the settings-file dialogs are answered by the test,
// the registry lives in a scratch folder and time is frozen and moved in ticks.
//
// A test executable that uses it defines the module's meta class factory:
//   QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelFrame.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/ThrumvaneResources.h"
#include "Tests/Kavrel/Support/ProductFixture.h"
#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "Tests/VSTFramework/Support/HostedWindowFixture.h"

class MainEditorRoot : public TestUIRoot {
public:
    MainEditorRoot(PluginCore* core, HWND host) : TestUIRoot(core, Rect{0, 0, 632, 419}), mHost(host) {}
    DrawContext* CreateWindowContext() override {
        context = new HostedWindowContext(this, mBounds, mHost);
        return context;
    }
    HostedWindowContext* context = nullptr;

private:
    HWND mHost;
};

class MainEditor {
public:
    explicit MainEditor(ChannelConfiguration configuration = {2, 2}) {
        UseHeadlessEditorPlatform(RegisterThrumvaneResources);
        TestingUserClearFileDialogs();
        for (int key : {VK_CONTROL, VK_SHIFT})
            TestingUserSetKeyState(key, false);
        char pattern[] = "/tmp/thrumvane-editor-XXXXXX";
        if (mkdtemp(pattern))
            dir = pattern;
        TestingUserSetRegistryFile(dir + "/registry");
        core.reset(static_cast<Kavrel*>(metaClass->CreatePluginCore(&platform, configuration)));
        root = std::make_unique<MainEditorRoot>(core.get(), host.window);
    }
    ~MainEditor() {
        root.reset();
        core.reset();
        for (int key : {VK_CONTROL, VK_SHIFT})
            TestingUserSetKeyState(key, false);
        Win32TestReleaseTickCount();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Opens the editor and lets the window paint it.
    bool Open() {
        if (!root->Open())
            return false;
        Win32PumpWindowMessages();
        return frame() != nullptr;
    }

    KavrelFrame* frame() { return dynamic_cast<KavrelFrame*>(root->GetContentFrame()); }
    KavrelWorkspace& ws() { return *core->GetCurrentWorkspace(); }
    KavrelEditorCommon& common() { return *core->GetEditorCommon(); }
    HWND window() { return root->context->GetWindow(); }

    // Mouse messages at a frame's local point.
    void Mouse(Frame& f, UINT message, int x, int y) {
        const Point p = f.LocalToWindow(x, y);
        TestingUserMouse(window(), message, p.x, p.y);
    }
    void Press(Frame& f, int x, int y) { Mouse(f, WM_LBUTTONDOWN, x, y); }
    void DragTo(Frame& f, int x, int y) { Mouse(f, WM_MOUSEMOVE, x, y); }
    void Release(Frame& f, int x, int y) { Mouse(f, WM_LBUTTONUP, x, y); }
    // A press and release in the middle of a frame.
    void Click(Frame& f) {
        Press(f, f.GetWidth() / 2, f.GetHeight() / 2);
        Release(f, f.GetWidth() / 2, f.GetHeight() / 2);
    }
    void Hold(int key, bool down) { TestingUserSetKeyState(key, down); }

    // Moves the tick counter on and runs the editor's idle pass (timers, then messages).
    void AdvanceTicks(int ticks) {
        Win32TestAdvanceTickCount(17u * static_cast<DWORD>(ticks));
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->Idle();
    }
    void Flush() { PluginUIRoot::DrawingScope scope(root.get(), true); }

    TestingPixels Pixels() { return TestingUserReadWindow(window()); }
    bool WritePng(const std::string& name) {
        return TestingWritePng(Pixels(), std::string(THRUMVANE_BINARY_DIR) + "/" + name);
    }

    std::string dir = "/tmp";
    MetaClassHolder metaClass;
    TestPlatform platform;
    HostWindow host{632, 419};
    std::unique_ptr<Kavrel> core;
    std::unique_ptr<MainEditorRoot> root;
};
