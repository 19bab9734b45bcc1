// Headless windows: message order and routing, class reference counts, painting, timers at
// their period, capture, focus, key state and window subclassing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"

namespace {

// These tests check window behaviour by what reaches a window procedure. Recorder appends each
// message to gLog as a Received and then handles it, and the tests compare the log with the
// expected order, target and parameters. The UserTest fixture selects the headless platform, fixes
// the tick count and registers the class that Make creates windows of. Creating windows logs
// messages too, so tests clear gLog just before the step they examine. Paints and posted messages
// arrive only when the pump runs, while creation, destruction and focus messages are logged during
// the call itself.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure is a plain function with no place for test state. SetUp
// empties it for each test.
std::vector<Received> gLog;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so messages sent from within the handling come after their
    // cause.
    gLog.push_back({window, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint marks the area as painted. Without it the window would stay invalid and be
        // asked to paint again.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Null selects the messages of all windows.
std::vector<UINT> Messages(HWND window = nullptr) {
    std::vector<UINT> out;
    for (const Received& r : gLog)
        if (!window || r.window == window)
            out.push_back(r.message);
    return out;
}

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestingUserUseHeadless();
        Win32TestSetTickCount(1000);
        WNDCLASS wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = Recorder;
        wc.lpszClassName = "Recorder Class";
        ASSERT_NE(RegisterClass(&wc), 0);
        gLog.clear();
    }
    // Windows go before their class, because a class that still has windows cannot be
    // unregistered. IsWindow skips those a test destroyed itself and children that went with their
    // parent.
    void TearDown() override {
        for (HWND w : made)
            if (IsWindow(w))
                DestroyWindow(w);
        UnregisterClass("Recorder Class", nullptr);
        Win32TestReleaseTickCount();
    }
    // Without a parent WS_CHILD is taken out of the style, so the default gives a visible
    // top-level window.
    HWND Make(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
        HWND window = CreateWindowEx(0, "Recorder Class", "Window", parent ? style : (style & ~WS_CHILD), x, y, w, h,
                                     parent, nullptr, nullptr, nullptr);
        made.push_back(window);
        return window;
    }
    std::vector<HWND> made;
};

TEST_F(UserTest, CreationAndDestructionMessagesComeInOrder) {
    HWND parent = Make(nullptr, 0, 0, 100, 100);
    HWND child = Make(parent, 10, 10, 20, 20);
    // Creating the child adds nothing to the parent's own messages.
    EXPECT_EQ(Messages(parent), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    EXPECT_EQ(GetParent(child), parent);
    gLog.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<UINT> all;
    std::vector<HWND> order;
    for (const Received& r : gLog) {
        all.push_back(r.message);
        order.push_back(r.window);
    }
    // WM_DESTROY runs from the parent down, WM_NCDESTROY from the child up, so a parent still
    // exists when its child has its last message.
    EXPECT_EQ(all, (std::vector<UINT>{WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY}));
    EXPECT_EQ(order, (std::vector<HWND>{parent, child, child, parent}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(UserTest, AClassWithWindowsCannotBeUnregistered) {
    HWND a = Make(nullptr, 0, 0, 10, 10);
    HWND b = Make(nullptr, 0, 0, 10, 10);
    EXPECT_FALSE(UnregisterClass("Recorder Class", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    // Two windows hold the class. With a gone b still holds it, and only after b is destroyed does
    // unregistering succeed.
    DestroyWindow(a);
    EXPECT_FALSE(UnregisterClass("recorder class", nullptr)); // names ignore case
    DestroyWindow(b);
    EXPECT_TRUE(UnregisterClass("Recorder Class", nullptr));
    EXPECT_FALSE(UnregisterClass("Recorder Class", nullptr));
    WNDCLASS wc{};
    wc.lpfnWndProc = Recorder;
    wc.lpszClassName = "Recorder Class";
    // The name is free again, so the same procedure can be registered once more, and TearDown
    // finds a class to remove.
    EXPECT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0); // twice
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(CreateWindowEx(0, "No Such Class", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(UserTest, InvalidatedAreasArePaintedOnceWithTheirBounds) {
    HWND w = Make(nullptr, 0, 0, 50, 40);
    Win32PumpWindowMessages(); // the first paint of a visible window, with the background erased
    // The erase comes after WM_PAINT because BeginPaint sends it from inside Recorder.
    EXPECT_EQ(Messages(w), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_PAINT, WM_ERASEBKGND}));
    gLog.clear();
    Win32PumpWindowMessages();
    EXPECT_TRUE(gLog.empty());

    // The box around both is {5, 5, 30, 45}, and the window is only 40 high.
    RECT a{5, 5, 10, 10}, b{20, 15, 30, 45};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.bottom, 40); // limited to the client area
    Win32PumpWindowMessages();
    // Two invalidated areas make one paint, and the FALSE given to InvalidateRect leaves out the
    // erase.
    EXPECT_EQ(Messages(w), (std::vector<UINT>{WM_PAINT}));

    gLog.clear();
    InvalidateRect(w, &a, FALSE);
    // A null rectangle validates the whole window, which takes back the paint still waiting.
    ValidateRect(w, nullptr);
    Win32PumpWindowMessages();
    EXPECT_TRUE(gLog.empty());
}

TEST_F(UserTest, TimersFireAtTheirPeriodAndNeverPileUp) {
    HWND w = Make(nullptr, 0, 0, 10, 10);
    ValidateRect(w, nullptr);
    ASSERT_EQ(SetTimer(w, 77, 30, nullptr), 77u);
    auto timers = [&] {
        int n = 0;
        for (const Received& r : gLog)
            n += r.message == WM_TIMER && r.wParam == 77;
        return n;
    };
    // The first message is due at 30 ms: none after 29, one after 1 more.
    TestingUserAdvanceTime(29);
    EXPECT_EQ(timers(), 0);
    TestingUserAdvanceTime(1);
    EXPECT_EQ(timers(), 1);
    for (int i = 0; i < 10; ++i)
        TestingUserAdvanceTime(30);
    EXPECT_EQ(timers(), 11);
    // Six whole periods fit into 200 ms, but the count rises only from 11 to 12.
    TestingUserAdvanceTime(200); // late: one message, not six
    EXPECT_EQ(timers(), 12);
    EXPECT_TRUE(KillTimer(w, 77));
    TestingUserAdvanceTime(100);
    EXPECT_EQ(timers(), 12);
    EXPECT_FALSE(KillTimer(w, 77));
}

TEST_F(UserTest, CaptureTakesTheMouseWithPointsInItsOwnCoordinates) {
    HWND parent = Make(nullptr, 100, 50, 200, 200);
    HWND left = Make(parent, 0, 0, 50, 50);
    HWND right = Make(parent, 100, 20, 50, 50);
    gLog.clear();
    TestingUserMouse(right, WM_MOUSEMOVE, 5, 6);
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_EQ(gLog[0].window, right);

    SetCapture(left);
    EXPECT_EQ(GetCapture(), left);
    gLog.clear();
    // The point is given relative to right. Right lies at (100, 20) in the parent and left at (0,
    // 0), so (5, 6) becomes (105, 26) for left, outside its 50 by 50 area.
    TestingUserMouse(right, WM_LBUTTONUP, 5, 6);
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_EQ(gLog[0].window, left);
    EXPECT_EQ(GET_X_LPARAM(gLog[0].lParam), 105);
    EXPECT_EQ(GET_Y_LPARAM(gLog[0].lParam), 26);

    POINT cursor{};
    GetCursorPos(&cursor);
    // The parent's own origin (100, 50) is added to get screen coordinates.
    EXPECT_EQ(cursor.x, 100 + 105);
    EXPECT_EQ(cursor.y, 50 + 26);
    ScreenToClient(right, &cursor);
    EXPECT_EQ(cursor.x, 5);

    ReleaseCapture();
    EXPECT_EQ(Messages(left).back(), static_cast<UINT>(WM_CAPTURECHANGED));
    gLog.clear();
    // With the capture released, the window under the pointer gets the mouse again.
    TestingUserMouse(right, WM_LBUTTONDOWN, 1, 1);
    EXPECT_EQ(gLog.at(0).window, right);
    EXPECT_EQ(gLog.at(0).wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    // A destroyed capture window gives the capture up.
    SetCapture(right);
    DestroyWindow(right);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserTest, KeyStateAndFocus) {
    // The top bit of the 16-bit result tells whether the key is down, so the other bits are masked
    // off.
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    TestingUserSetKeyState(VK_CONTROL, true);
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    TestingUserSetKeyState(VK_CONTROL, false);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);

    HWND a = Make(nullptr, 0, 0, 10, 10);
    HWND b = Make(nullptr, 0, 0, 10, 10);
    gLog.clear();
    SetFocus(a);
    SetFocus(b);
    EXPECT_EQ(GetFocus(), b);
    // Nothing had the focus before a, so its gain stands alone. The move to b first tells a,
    // naming b in wParam, and then b.
    std::vector<UINT> expected{WM_SETFOCUS, WM_KILLFOCUS, WM_SETFOCUS};
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(gLog[1].window, a);
    EXPECT_EQ(reinterpret_cast<HWND>(gLog[1].wParam), b);
    gLog.clear();
    TestingUserKey(VK_RETURN, '\r');
    EXPECT_EQ(Messages(b), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

// Expects the procedure it replaced in the window's user data, so that must be stored before any
// message arrives.
LRESULT CALLBACK Doubler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (message == WM_USER)
        return 2 * CallWindowProc(original, window, message, wParam, lParam);
    return CallWindowProc(original, window, message, wParam, lParam);
}

LRESULT CALLBACK Answers21(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_USER ? 21 : DefWindowProc(window, message, wParam, lParam);
}

TEST_F(UserTest, SubclassingReplacesAndCallsTheProcedure) {
    HWND w = Make(nullptr, 0, 0, 10, 10);
    // Setting a procedure returns the one it replaces, which is what a subclass needs in order to
    // pass messages on.
    EXPECT_EQ(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Answers21)),
              reinterpret_cast<LONG_PTR>(Recorder));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 21);
    LONG_PTR previous = SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Doubler));
    SetWindowLongPtr(w, GWLP_USERDATA, previous);
    // Doubler calls Answers21 and doubles its 21.
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(Answers21));
    // Posted messages wait for the pump.
    PostMessage(w, WM_USER + 1, 5, 6);
    gLog.clear();
    // The message was posted while Doubler was in place but reaches Recorder, as the procedure is
    // chosen on delivery.
    SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    EXPECT_TRUE(gLog.empty());
    Win32PumpWindowMessages();
    // The posted message comes ahead of the new window's first paint.
    EXPECT_EQ(Messages(w).front(), static_cast<UINT>(WM_USER + 1));
}

TEST_F(UserTest, OwnDeviceContextDrawsIntoTheWindow) {
    HWND w = Make(nullptr, 0, 0, 8, 4);
    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDC(w), dc); // one DC for the window's life
    // Right and bottom are not included: columns 2 and 3 and rows 1 and 2 are filled, so (4, 1)
    // must still look like the untouched corner.
    RECT r{2, 1, 4, 3};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    TestingPixels pixels = TestingUserReadWindow(w);
    ASSERT_EQ(pixels.width, 8);
    EXPECT_EQ(pixels.At(2, 1), RGB(0, 0, 0));
    EXPECT_EQ(pixels.At(4, 1), pixels.At(0, 0));
}

} // namespace
