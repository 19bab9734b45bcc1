// The editor window on the headless platform: the shared window class, paint, presses, moves,
// releases and the 30 ms timer reaching the root or the capturer, the system capture, the
// modifier keys with the right-button latch, and a real editor root drawing and dragging through
// the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "Tests/VSTFramework/Support/HostedWindowFixture.h"
#include "VSTFramework/Source/AppFrameExceptions.h"

// Outside the unnamed namespace, so that code in other translation units can link to it. The text
// entry tests define the same function, so the two files cannot go into one program.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

using Log = std::vector<std::string>;

const Rect kBounds{0, 0, 200, 120};

class WinWindowContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessEditorPlatform();
        // The key state outlives a single test, so both keys are put up before each one.
        TestingUserSetKeyState(VK_CONTROL, false);
        TestingUserSetKeyState(VK_SHIFT, false);
    }
    void TearDown() override { Win32TestReleaseTickCount(); }

    // A context for the root, with the first paint of its new window done.
    std::unique_ptr<HostedWindowContext> Open(RecordingRoot& root) {
        auto context = std::make_unique<HostedWindowContext>(&root, root.GetBounds(), host.window);
        // Set before the pump, because the first paint reaches the root while the messages are
        // delivered.
        root.context = context.get();
        Win32PumpWindowMessages();
        // Drops the first paint, so that a test finds only its own events in the log.
        root.log.clear();
        return context;
    }

    // The host window belongs to the fixture and so outlasts the contexts, which are locals of the
    // test bodies.
    HostWindow host;
};

TEST_F(WinWindowContextTest, TheClassIsRegisteredForTheFirstWindowAndUnregisteredAfterTheLast) {
    RecordingRoot a, b;
    EXPECT_FALSE(IsWindowClassRegistered());
    auto first = Open(a);
    ASSERT_TRUE(IsWindowClassRegistered());
    WNDCLASS wc{};
    GetClassInfo(WinContext::GetModuleInstance(), WinWindowContext::kWindowClassName, &wc);
    // With CS_OWNDC each window keeps its own device context, so selected objects survive from one
    // paint to the next. The exact comparison also rules out CS_DBLCLKS, so a quick second press
    // arrives as an ordinary button-down message.
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_OWNDC));
    EXPECT_NE(wc.hCursor, nullptr);

    auto second = Open(b);
    // The list is in the order of opening, and closing the first context has to leave the second
    // in it.
    EXPECT_EQ(WinWindowContext::GetOpenContexts(), (std::vector<WinWindowContext*>{first.get(), second.get()}));
    first.reset();
    EXPECT_TRUE(IsWindowClassRegistered());
    EXPECT_EQ(WinWindowContext::GetOpenContexts(), (std::vector<WinWindowContext*>{second.get()}));

    // The second window keeps working on the shared class.
    TestingUserAdvanceTime(30);
    // One timer period passes and only the open window's root hears of it. The closed one gets
    // nothing.
    EXPECT_EQ(b.log, (Log{"root idle"}));
    EXPECT_TRUE(a.log.empty());

    second.reset();
    EXPECT_FALSE(IsWindowClassRegistered());
    EXPECT_TRUE(WinWindowContext::GetOpenContexts().empty());

    // A later editor registers it again.
    auto again = Open(a);
    EXPECT_TRUE(IsWindowClassRegistered());
}

TEST_F(WinWindowContextTest, AClassThatCannotBeRegisteredFailsTheWindowAndLeavesTheClassAlone) {
    // Someone else's class of that name in this module.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = WinContext::GetModuleInstance();
    wc.lpszClassName = WinWindowContext::kWindowClassName;
    // A module can hold only one class of a name, so the context's own registration fails while
    // this one exists.
    ASSERT_NE(RegisterClass(&wc), 0);
    RecordingRoot root;
    EXPECT_THROW(HostedWindowContext(&root, kBounds, host.window), AppFrame::ResAlloc);
    // The constructor threw, so no half-built context may stay in the list, where later message
    // delivery would find it.
    EXPECT_TRUE(WinWindowContext::GetOpenContexts().empty());
    // Success shows that the failed window did not remove a class it had not registered. It also
    // clears the name for the other tests, which need to register it themselves.
    EXPECT_TRUE(UnregisterClass(WinWindowContext::kWindowClassName, wc.hInstance));
}

TEST_F(WinWindowContextTest, TheWindowIsAVisibleChildOfTheHostOfTheEditorsSize) {
    RecordingRoot root;
    auto context = Open(root);
    HWND window = context->GetWindow();
    EXPECT_EQ(GetParent(window), host.window);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT client{};
    GetClientRect(window, &client);
    // The client area, not just the outer window, has the full 200 by 120 of the bounds, so no
    // border takes space from the editor.
    EXPECT_EQ(client.right - client.left, 200);
    EXPECT_EQ(client.bottom - client.top, 120);
    char title[16] = {};
    GetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "Window");
    Rect bounds;
    context->GetBounds(bounds);
    EXPECT_EQ(bounds, kBounds);
}

TEST_F(WinWindowContextTest, PaintingDrawsTheWholeEditorInsideADrawingScope) {
    RecordingRoot root;
    // In a COLORREF red is the low byte, so 255 is the RGB(255, 0, 0) read back below.
    root.paintColour = 255;
    // Built by hand instead of through Open, which would clear the first paint from the log before
    // it can be checked.
    auto context = std::make_unique<HostedWindowContext>(&root, kBounds, host.window);
    root.context = context.get();
    Win32PumpWindowMessages();
    EXPECT_EQ(root.log, (Log{"paint 200,120 drawing"}));
    EXPECT_EQ(TestingUserReadWindow(context->GetWindow()).At(5, 5), RGB(255, 0, 0));

    root.log.clear();
    Win32PumpWindowMessages();
    EXPECT_TRUE(root.log.empty()); // painted areas are valid

    // The bindings deliver through the context; a delivery from inside one does nothing.
    root.onPaint = [] { WinWindowContext::DeliverWindowMessages(); };
    // Only a 10 by 10 area is invalid, yet the root is asked to paint all 200 by 120. The nested
    // delivery in onPaint adds no second entry.
    context->InvalidateRect(Rect{10, 10, 20, 20});
    WinWindowContext::DeliverWindowMessages();
    EXPECT_EQ(root.log, (Log{"paint 200,120 drawing"}));

    root.log.clear();
    context->InvalidateRect(Rect{10, 10, 20, 20});
    // The validated area contains the invalid one completely, so nothing is left to paint.
    context->ValidateRect(Rect{0, 0, 50, 50});
    Win32PumpWindowMessages();
    EXPECT_TRUE(root.log.empty());
}

TEST_F(WinWindowContextTest, PressesTakeTheSystemCaptureUntilTheRelease) {
    RecordingRoot root;
    auto context = Open(root);
    HWND window = context->GetWindow();
    TestingUserMouse(window, WM_LBUTTONDOWN, 10, 20);
    EXPECT_EQ(GetCapture(), window);
    // Captured moves outside the window arrive with their signed coordinates.
    TestingUserMouse(window, WM_MOUSEMOVE, -3, 130);
    TestingUserMouse(window, WM_LBUTTONUP, 12, 22);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(root.log, (Log{"root down 10,20 drawing", "root move -3,130 drawing", "root up 12,22 drawing"}));
}

TEST_F(WinWindowContextTest, ACapturerTakesMovesTheReleaseAndTheTimerUntilTheRelease) {
    RecordingRoot root;
    auto context = Open(root);
    HWND window = context->GetWindow();
    RecordingCapturer capturer;
    // The press comes before the capturer is set, so it goes to the root. The capturer hears only
    // what follows.
    TestingUserMouse(window, WM_LBUTTONDOWN, 5, 5);
    context->SetMouseCapturer(&capturer);
    TestingUserAdvanceTime(30);
    TestingUserMouse(window, WM_MOUSEMOVE, 7, 8);
    TestingUserMouse(window, WM_LBUTTONUP, 9, 10);
    EXPECT_EQ(capturer.log, (Log{"idle", "move 7,8", "up 9,10"}));
    // The release is delivered to the capturer first and then ends its capture, without a call
    // from the test.
    EXPECT_EQ(context->GetMouseCapturer(), nullptr);

    root.log.clear();
    TestingUserAdvanceTime(30);
    TestingUserMouse(window, WM_MOUSEMOVE, 1, 2);
    EXPECT_EQ(root.log, (Log{"root idle", "root move 1,2 drawing"}));
    EXPECT_EQ(capturer.log.size(), 3u);

    // A capturer can also be dropped by hand, without a mouse release.
    context->SetMouseCapturer(&capturer);
    context->ReleaseMouseCapturer();
    EXPECT_EQ(context->GetMouseCapturer(), nullptr);
}

TEST_F(WinWindowContextTest, TheTimerRunsEveryThirtyMillisecondsUntilTheWindowGoes) {
    RecordingRoot root;
    auto context = Open(root);
    // 29 ms is one short of a period; the single millisecond below completes it and gives exactly
    // one tick.
    TestingUserAdvanceTime(29);
    EXPECT_TRUE(root.log.empty());
    TestingUserAdvanceTime(1);
    EXPECT_EQ(root.log.size(), 1u);
    TestingUserAdvanceTime(30);
    TestingUserAdvanceTime(30);
    EXPECT_EQ(root.log, (Log{"root idle", "root idle", "root idle"}));
    context.reset();
    root.log.clear();
    // Ninety milliseconds would be three ticks. The root still exists, so an empty log means the
    // timer stopped with its window.
    TestingUserAdvanceTime(90);
    EXPECT_TRUE(root.log.empty());
}

TEST_F(WinWindowContextTest, TheRightButtonCountsAsControlAndControlWithShiftAsNeither) {
    struct Case {
        bool control, shift, right;
        bool controlDown, shiftDown, both;
    };
    // The right button stands in for control alone. With shift it reports control and shift
    // separately, but not the combined state, which needs both real keys. When both keys are down,
    // the button changes nothing.
    const Case cases[] = {
        {false, false, false, false, false, false}, {true, false, false, true, false, false},
        {false, true, false, false, true, false},   {true, true, false, false, false, true},
        {false, false, true, true, false, false},   {true, false, true, true, false, false},
        {false, true, true, true, true, false},     {true, true, true, false, false, true},
    };
    RecordingRoot root;
    auto context = Open(root);
    HWND window = context->GetWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + std::to_string(c.shift) + std::to_string(c.right));
        TestingUserSetKeyState(VK_CONTROL, c.control);
        TestingUserSetKeyState(VK_SHIFT, c.shift);
        // The press sets the control latch and the release after the checks clears it, so a case
        // does not affect the next.
        if (c.right)
            TestingUserMouse(window, WM_RBUTTONDOWN, 4, 4);
        EXPECT_EQ(context->IsControlDown(), c.controlDown);
        EXPECT_EQ(context->IsShiftDown(), c.shiftDown);
        EXPECT_EQ(context->IsControlShiftDown(), c.both);
        EXPECT_FALSE(context->IsExtraModifierDown());
        if (c.right)
            TestingUserMouse(window, WM_RBUTTONUP, 4, 4);
        EXPECT_FALSE(context->IsControlLatched());
    }
    // A right press is a press, and its release a release.
    EXPECT_EQ(root.log[0], "root down 4,4 drawing");
    EXPECT_EQ(root.log[1], "root up 4,4 drawing");
}

TEST_F(WinWindowContextTest, TheMousePositionIsInClientCoordinates) {
    RecordingRoot root;
    auto context = Open(root);
    // The second point is left of and above the client area and the third is beyond its 200 by
    // 120, so positions are neither clamped nor read as unsigned.
    for (POINT client : {POINT{15, 25}, POINT{-5, -7}, POINT{250, 140}}) {
        POINT screen = client;
        ClientToScreen(context->GetWindow(), &screen);
        TestingUserSetCursor(screen.x, screen.y);
        Point where;
        context->GetMousePosition(where);
        EXPECT_EQ(where, (Point{client.x, client.y}));
    }
}

TEST_F(WinWindowContextTest, AFailingPressIsReportedAndStillGivesTheCaptureBack) {
    RecordingRoot root;
    root.throwOnDown = true;
    auto context = Open(root);
    HWND window = context->GetWindow();
    TestingUserMouse(window, WM_LBUTTONDOWN, 3, 3);
    // The root's exception ends in a message box instead of passing through the system's window
    // callback.
    ASSERT_EQ(Win32TestMessageBoxes().size(), 1u);
    EXPECT_NE(Win32TestMessageBoxes()[0].text.find("An unknown error occurred."), std::string::npos);
    // The failed press had already taken the capture, so the release must still free it, or the
    // window would go on receiving all mouse input.
    TestingUserMouse(window, WM_LBUTTONUP, 3, 3);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A real editor root in the window: its frames draw into it and a captured frame is dragged.
class WindowedRoot : public TestUIRoot {
public:
    WindowedRoot(PluginCore* core, const Rect& bounds, HWND host) : TestUIRoot(core, bounds), mHost(host) {}
    DrawContext* CreateWindowContext() override { return new HostedWindowContext(this, mBounds, mHost); }

private:
    HWND mHost;
};

TEST_F(WinWindowContextTest, AnEditorRootDrawsAndDragsThroughTheWindow) {
    EditorCore core;
    Log log;
    RecordingFrame* content = nullptr;
    // The callback refers to locals of this test. They are declared before the root, so they are
    // still alive when it is destroyed.
    core.makeEditor = [&](PluginUIRoot* r) {
        content = new RecordingFrame(r->GetRootFrame(), "content", 0, 0, 200, 120, 0, RGB(40, 90, 160), &log);
        content->capturesOnPress = true;
        return content;
    };
    WindowedRoot root(&core, kBounds, host.window);
    ASSERT_TRUE(root.Open());
    auto* context = dynamic_cast<WinWindowContext*>(root.GetWindowContext());
    ASSERT_NE(context, nullptr);
    HWND window = context->GetWindow();
    Win32PumpWindowMessages();
    EXPECT_TRUE(root.HasPainted());
    EXPECT_EQ(TestingUserReadWindow(window).At(100, 60), RGB(40, 90, 160));

    log.clear();
    TestingUserMouse(window, WM_LBUTTONDOWN, 50, 40);
    // The frame captures the mouse in its root, and the root in turn registers itself with the
    // context, so moves travel from window to root to frame.
    EXPECT_EQ(context->GetMouseCapturer(), &root);
    TestingUserMouse(window, WM_MOUSEMOVE, 60, 45);
    TestingUserMouse(window, WM_LBUTTONUP, 61, 46);
    EXPECT_EQ(root.GetCapture(), nullptr);
    EXPECT_EQ(context->GetMouseCapturer(), nullptr);
    EXPECT_EQ(log, (Log{"enter content 50,40", "press content 50,40", "move content 60,45", "release content 61,46"}));
    // Closing the root also destroys its window context. That was the last open one, so the class
    // goes too.
    root.Close();
    EXPECT_FALSE(IsWindowClassRegistered());
}

} // namespace
