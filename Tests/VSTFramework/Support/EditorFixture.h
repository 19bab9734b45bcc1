#pragma once
// An editor root of the tests' own on the headless platform: a window context over a headless
// window, a product core whose editor and about frames the test chooses, and frames that record
// what reaches them. The test executable defines CreatePluginMetaClass (TestMetaClass).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Tests/VSTFramework/Support/TestArtwork.h"
#include "Tests/VSTFramework/Support/TestCore.h"
#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/OGWorld.h"
#include "VSTFramework/Source/Win/WinContext.h"

// Draws into a headless window; the mouse, the modifiers and the capture are the test's.
class TestWindowContext : public WinContext {
public:
    TestWindowContext(int width, int height) : mWidth(width), mHeight(height) {
        WNDCLASS wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Editor Test Window";
        RegisterClass(&wc); // already there after the first context
        window = CreateWindowEx(0, "Editor Test Window", "Editor", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                nullptr, nullptr, nullptr);
        mDC = ::GetDC(window);
    }
    ~TestWindowContext() override {
        if (onDelete)
            onDelete();
        // The window goes first: the base must not touch its device context afterwards.
        SelectObject(mDC, GetStockObject(BLACK_PEN));
        SelectObject(mDC, GetStockObject(NULL_BRUSH));
        SelectObject(mDC, GetStockObject(SYSTEM_FONT));
        ReleaseDC(window, mDC);
        mDC = nullptr;
        DestroyWindow(window);
    }

    void GetBounds(Rect& bounds) override { bounds = Rect{0, 0, mWidth, mHeight}; }
    void GetMousePosition(Point& where) override { where = mouse; }
    void ShowHoverHelp(std::int16_t id) override { hoverHelp.push_back("show " + std::to_string(id)); }
    void HideHoverHelp() override { hoverHelp.push_back("hide"); }
    bool IsControlDown() override { return control; }
    bool IsShiftDown() override { return shift; }
    void SetMouseCapturer(MouseCapturer* c) override { capturer = c; }
    void ReleaseMouseCapturer() override {
        capturer = nullptr;
        ++captureReleases;
    }
    // Opens no control: the text is kept for inspection, the rectangle is ignored, and the test
    // ends the entry by calling TextEditDone on entry itself.
    void OpenTextEditDialog(const Rect&, const std::string& text, TextEditDialogUser* user) override {
        editText = text;
        // Takes ownership. A user from an earlier call is deleted here, and the current one stays
        // after its TextEditDone until it is replaced or the context goes.
        entry.reset(user);
    }

    TestingPixels Pixels() { return TestingUserReadWindow(window); }

    HWND window = nullptr;
    Point mouse{0, 0};
    bool control = false;
    bool shift = false;
    MouseCapturer* capturer = nullptr;
    int captureReleases = 0;
    std::vector<std::string> hoverHelp;
    std::string editText;
    std::unique_ptr<TextEditDialogUser> entry;
    std::function<void()> onDelete;

private:
    int mWidth;
    int mHeight;
};

// A product core whose editor the test builds.
class EditorCore : public TestCore {
public:
    EditorCore() : TestCore(&hostPlatform, ChannelConfiguration{2, 2}) {}
    // Without a callback the core supplies no editor frame, and an exception thrown by the
    // callback passes straight through to the root.
    Frame* CreateEditor(PluginUIRoot* root) override { return makeEditor ? makeEditor(root) : nullptr; }
    Frame* CreateAboutFrame(PluginUIRoot* root, Frame* content) override {
        return makeAbout ? makeAbout(root, content) : nullptr;
    }
    void SyncControlsFromParameter(const ParameterRecord* record, float value) override {
        // The base does its work first, so onSync sees the state after the sync.
        TestCore::SyncControlsFromParameter(record, value);
        if (onSync)
            onSync();
    }

    TestPlatform hostPlatform;
    std::function<Frame*(PluginUIRoot*)> makeEditor;
    std::function<Frame*(PluginUIRoot*, Frame*)> makeAbout;
    std::function<void()> onSync;
};

class TestUIRoot : public PluginUIRoot {
public:
    TestUIRoot(PluginCore* core, const Rect& bounds) : PluginUIRoot(core, bounds) {}
    // Closing here, not in the base destructor, means the overrides and the fields they write to
    // still exist while the editor is taken down.
    ~TestUIRoot() override {
        if (closeInDestructor)
            Close();
    }

    bool DisablesOffscreenDrawing() override { return disableOffscreen; }
    OGWorld* CreatePicture(int id) override {
        // Counted before the load, so attempts that throw are included.
        ++picturesMade;
        return new OGWorld(static_cast<std::uint16_t>(id), nullptr);
    }
    OGWorld* CreateOffscreen(const Rect& rect) override { return new OGWorld(rect, nullptr); }
    DrawContext* CreateWindowContext() override {
        // A callback that throws stops the open before a context exists, and window stays null.
        if (failWindow)
            failWindow();
        auto* context = new TestWindowContext(mBounds.right - mBounds.left, mBounds.bottom - mBounds.top);
        window = context;
        // The context is not owned here; this keeps window from pointing to a deleted one.
        context->onDelete = [this] { window = nullptr; };
        return context;
    }
    // Starts and ends go into one list, so their order across different frames can be checked.
    void OnCaptureStarted(Frame* frame) override { captureHooks.push_back({true, frame}); }
    void OnCaptureEnded(Frame* frame) override { captureHooks.push_back({false, frame}); }

    // Paints everything inside a flushing scope, as a binding's paint entry does.
    void PaintAll() {
        DrawingScope scope(this, true);
        Paint(nullptr);
    }

    struct CaptureHook {
        bool started;
        Frame* frame;
    };
    bool closeInDestructor = true;
    bool disableOffscreen = false;
    int picturesMade = 0;
    std::function<void()> failWindow;
    TestWindowContext* window = nullptr;
    std::vector<CaptureHook> captureHooks;
};

// A frame filled with one colour that writes what reaches it into a shared log.
class RecordingFrame : public Frame {
public:
    // The log may be null, in which case the frame draws and reacts but records nothing. Otherwise
    // it must outlive the frame.
    RecordingFrame(Frame* parent, std::string name, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                   std::uint32_t flags, COLORREF colour, std::vector<std::string>* log)
        : Frame(parent, x, y, w, h, flags, 0), name(std::move(name)), colour(colour), log(log) {}

    void Draw(DrawContext& context, const Rect& area) override {
        context.SetForeColor(RGBColor{static_cast<std::uint16_t>(GetRValue(colour)),
                                      static_cast<std::uint16_t>(GetGValue(colour)),
                                      static_cast<std::uint16_t>(GetBValue(colour))});
        context.FillRect(mBounds);
        // A mark at the local origin shows where the frame's own coordinates landed.
        context.SetForeColor(RGBColor{0, 0, 0});
        context.FillRect(Rect{1, 1, 3, 3});
        if (log)
            log->push_back("draw " + name + " " + std::to_string(area.left) + "," + std::to_string(area.top) + "," +
                           std::to_string(area.right) + "," + std::to_string(area.bottom));
    }
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override {
        static const char* const kKinds[] = {"press", "release", "enter", "leave", "move"};
        if (log)
            log->push_back(std::string(kKinds[kind]) + " " + name + " " + std::to_string(x) + "," + std::to_string(y));
        if (kind == kMousePress && capturesOnPress)
            CaptureMouse();
        if (kind == kMouseRelease && capturesOnPress)
            ReleaseMouse();
    }

    std::string name;
    COLORREF colour;
    std::vector<std::string>* log;
    bool capturesOnPress = false;
};

// Every message on one message class, with its a and b words.
class MessageLog {
public:
    struct Entry {
        MsgCode code;
        MsgWord b;
        Point point; // b read as a Point, for the mouse codes
    };
    MessageLog(MessagingServer* server, MsgClassId msgClass) : mServer(server), mClass(msgClass) {
        mSubscription = server->Subscribe(msgClass, &MessageLog::Hear, reinterpret_cast<MsgWord>(this), 1);
        // When the class is destroyed first, this hook clears mSubscription and the destructor
        // leaves the server alone. The destruction notice itself is logged like any other message.
        server->SetSubscriptionReleaseHook(mSubscription, &MessageLog::Released);
    }
    ~MessageLog() {
        if (mSubscription)
            mServer->Unsubscribe(mClass, mSubscription);
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    std::vector<MsgCode> Codes() const {
        std::vector<MsgCode> codes;
        for (const Entry& e : entries)
            codes.push_back(e.code);
        return codes;
    }
    std::vector<Entry> entries;

private:
    static void Hear(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord b) {
        Entry e{code, b, Point{0, 0}};
        // For codes up to 5 the word b is the address of a Point, copied now because entries are
        // read after the sender has returned. For others, such as 6, b is not an address to follow
        // and point stays 0,0.
        if (code <= 5)
            e.point = *reinterpret_cast<const Point*>(b);
        reinterpret_cast<MessageLog*>(target)->entries.push_back(e);
    }
    static void Released(MsgSubscriptionId, MsgWord target, MsgSubRef) {
        reinterpret_cast<MessageLog*>(target)->mSubscription = nullptr;
    }
    MessagingServer* mServer;
    MsgClassId mClass;
    MsgSubscriptionId mSubscription = nullptr;
};

// One open editor of a given size on the headless platform.
struct EditorFixtureBase {
    // Members are destroyed in reverse order: log, root, core. Closing the root earlier, as
    // PluginUIRootTest does in TearDown, keeps frames from outliving the log they point to.
    EditorFixtureBase(int width, int height) : root(&core, Rect{0, 0, width, height}) {}
    EditorCore core;
    TestUIRoot root;
    std::vector<std::string> log;
};

// The headless platform with the artwork of the layer under test: the framework's tests draw
// from their own pictures (TestArtwork), the product's from the product's.
inline void UseHeadlessEditorPlatform(void (*registerArtwork)() = TestArtwork::Register) {
    TestingUserUseHeadless();
    registerArtwork();
    Win32TestSetMessageBoxEcho(false);
    Win32TestClearMessageBoxes();
    Win32TestSetTickCount(17 * 1000);
}
