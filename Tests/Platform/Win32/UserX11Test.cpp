// A real X server: a host-made parent window holds our child window; what the window procedure
// paints is read back from the server, and a synthesized click reaches the window procedure.
// Runs where DISPLAY names a server (CI starts Xvfb for it); skipped elsewhere.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <vector>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"

namespace {

// This test plays the host on its own X connection and embeds a window of ours in a window it
// made. Painter fills the window and counts paints, and stores button messages as Click entries.
// PumpUntil runs the message loop until those globals, or the state of a window, show that the
// awaited step has happened. Each stage waits for the one before it: paint, then read pixels, then
// click, then type into an edit control.
struct Click {
    UINT message;
    int x;
    int y;
};
std::vector<Click> gClicks;
// Painter adds to these and PumpUntil's conditions read them. Nothing resets them, so they count
// from the start of the process.
int gPaints = 0;

// Four quadrants: red, green / blue, white.
LRESULT CALLBACK Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        int w = client.right / 2, h = client.bottom / 2;
        const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
        for (int i = 0; i < 4; ++i) {
            // i % 2 is the column and i / 2 the row. In the 100 by 60 client area i = 2 gives {0,
            // 30, 50, 60}, the lower left quadrant.
            RECT r{(i % 2) * w, (i / 2) * h, (i % 2 + 1) * w, (i / 2 + 1) * h};
            HBRUSH brush = CreateSolidBrush(colours[i]);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &ps);
        // Counted after EndPaint, so a count above zero means a whole picture was drawn.
        ++gPaints;
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        gClicks.push_back({message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Gives up after 200 rounds of 10 ms, about two seconds, and returns whether done holds at the
// end. Our window only paints and answers input while the pump runs, so a plain wait would not do.
template <typename Done>
bool PumpUntil(Display* host, Done done) {
    for (int i = 0; i < 200 && !done(); ++i) {
        XSync(host, False);
        Win32PumpWindowMessages();
        Sleep(10);
    }
    return done();
}

TEST(UserX11, ChildWindowOfAHostWindowPaintsAndReceivesClicks) {
    const char* name = std::getenv("DISPLAY");
    Display* host = name && *name ? XOpenDisplay(nullptr) : nullptr;
    if (!host)
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(TestingUserUseX11());

    // The host's window, as a Linux VST host would make it.
    Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 300, 200, 0, 0, 0);
    XMapWindow(host, parent);
    // The window has to exist on the server before its id is used as a parent below.
    XSync(host, False);

    WNDCLASS wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Painter;
    wc.lpszClassName = "ZUR Window Class";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The host's X window id is passed as the parent HWND, though CreateWindowEx did not make it.
    HWND child = CreateWindowEx(0, "ZUR Window Class", "Window", WS_CHILD | WS_VISIBLE, 20, 10, 100, 60,
                                reinterpret_cast<HWND>(static_cast<std::uintptr_t>(parent)), nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    Window native = TestingUserNativeWindow(child);
    ASSERT_NE(native, 0u);
    RECT hostClient{};
    ASSERT_TRUE(GetClientRect(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(parent)), &hostClient));
    EXPECT_EQ(hostClient.right, 300);
    EXPECT_EQ(hostClient.bottom, 200);

    ASSERT_TRUE(PumpUntil(host, [] { return gPaints > 0; }));
    XSync(host, False);
    // XGetImage fails on a window that is not viewable, another reason to wait for the paint
    // first.
    XImage* image = XGetImage(host, native, 0, 0, 100, 60, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // Colours here have red in the high byte, while COLORREF has it in the low one. (49, 29) is
    // the last pixel of the red quadrant and catches a fill that is one short.
    struct Probe {
        int x, y;
        unsigned long rgb;
    } probes[] = {{10, 10, 0xFF0000}, {90, 10, 0x00FF00}, {10, 50, 0x0000FF}, {90, 50, 0xFFFFFF}, {49, 29, 0xFF0000}};
    for (const Probe& p : probes)
        EXPECT_EQ(XGetPixel(image, p.x, p.y) & 0xFFFFFF, p.rgb) << p.x << "," << p.y;
    XDestroyImage(image);

    // A click at (30, 25) of the child, synthesized on the server.
    int screenX = 0, screenY = 0;
    Window unused = 0;
    // Fake motion takes screen coordinates, so the child's (30, 25) is translated to the root
    // window first.
    XTranslateCoordinates(host, native, DefaultRootWindow(host), 30, 25, &screenX, &screenY, &unused);
    XTestFakeMotionEvent(host, -1, screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(host, 1, True, CurrentTime);
    XTestFakeButtonEvent(host, 1, False, CurrentTime);
    XSync(host, False);
    ASSERT_TRUE(PumpUntil(host, [] { return gClicks.size() >= 2; }));
    EXPECT_EQ(gClicks[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(gClicks[0].x, 30);
    EXPECT_EQ(gClicks[0].y, 25);
    EXPECT_EQ(gClicks[1].message, static_cast<UINT>(WM_LBUTTONUP));
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(child, &cursor);
    EXPECT_EQ(cursor.x, 30);
    EXPECT_EQ(cursor.y, 25);

    // Typing into an "EDIT" child that has the keyboard focus.
    HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 80, 20, child, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(edit, nullptr);
    // X refuses the input focus to a window that is not viewable, so the edit control must be
    // mapped before SetFocus.
    ASSERT_TRUE(PumpUntil(host, [&] {
        XWindowAttributes a{};
        XGetWindowAttributes(host, TestingUserNativeWindow(edit), &a);
        return a.map_state == IsViewable;
    }));
    SetFocus(edit);
    XSync(host, False);
    for (KeySym sym : {XK_4, XK_2}) {
        // The server takes key codes, which depend on its keyboard layout, so they are looked up
        // from the symbols.
        KeyCode code = XKeysymToKeycode(host, sym);
        XTestFakeKeyEvent(host, code, True, CurrentTime);
        XTestFakeKeyEvent(host, code, False, CurrentTime);
    }
    XSync(host, False);
    ASSERT_TRUE(PumpUntil(host, [&] { return GetWindowTextLength(edit) >= 2; }));
    char typed[8] = {};
    GetWindowText(edit, typed, sizeof typed);
    EXPECT_STREQ(typed, "42");

    // Destroying the child takes the edit control with it and leaves the class without windows, so
    // it can be unregistered.
    EXPECT_TRUE(DestroyWindow(child));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_TRUE(UnregisterClass("ZUR Window Class", nullptr));
    // Later tests in this process are back on the headless platform before the host's window and
    // connection go.
    TestingUserUseHeadless();
    XDestroyWindow(host, parent);
    XCloseDisplay(host);
}

} // namespace
