/*
 * Opens an X11 window of the size the view asks for, hands it to the plug-in through a drawing
 * port, and runs the event loop that keeps the view alive. The view's size is needed before the
 * window can be made, and the window must exist before OpenView. The port is a member, so it lasts
 * as long as the view that was given it.
 */
#include "Tools/PtHost/PtHostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "Tools/PtHost/PtHostError.h"
#include "Tools/PtHost/PtInstance.h"

struct PtHostWindow::X11 {
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;
};

namespace {

constexpr int kIdlePeriodMs = 30;

// Xlib's default handler ends the process on a protocol error; the host reports instead.
int ReportXError(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text - 1);
    std::fprintf(stderr, "thrumvane-pthost: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

} // namespace

PtHostWindow::PtHostWindow(PtInstance& instance) : mInstance(instance), mX(std::make_unique<X11>()) {
    PlugInHostAbi::ViewRect size{};
    if (!mInstance.HasCustomView() || !mInstance.GetViewSize(&size))
        throw PtHostError("the plug-in has no view of its own");
    mWidth = size.right - size.left;
    mHeight = size.bottom - size.top;
    if (mWidth <= 0 || mHeight <= 0)
        throw PtHostError("the plug-in's view gives no size");

    XSetErrorHandler(ReportXError);
    mX->display = XOpenDisplay(nullptr);
    if (!mX->display)
        throw PtHostError("no X display to open the view in (set DISPLAY, or run under xvfb-run)");
    int screen = DefaultScreen(mX->display);
    mX->window =
        XCreateSimpleWindow(mX->display, RootWindow(mX->display, screen), 0, 0, unsigned(mWidth), unsigned(mHeight), 0,
                            BlackPixel(mX->display, screen), BlackPixel(mX->display, screen));
    XStoreName(mX->display, mX->window, "thrumvane-pthost");
    mX->deleteWindow = XInternAtom(mX->display, "WM_DELETE_WINDOW", False);
    // With this protocol the window manager sends a ClientMessage when the user closes the window,
    // instead of cutting the connection; IdleFor watches for it.
    XSetWMProtocols(mX->display, mX->window, &mX->deleteWindow, 1);
    XSelectInput(mX->display, mX->window, StructureNotifyMask | ExposureMask);
    XMapWindow(mX->display, mX->window);
    // Waits until the server has carried out the requests, so the window id is already valid for a
    // view that uses an X connection of its own.
    XSync(mX->display, False);
    mPort.nativeWindow = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mX->window));
    if (std::int32_t result = mInstance.OpenView(&mPort); result != 0)
        throw PtHostError("the view did not open: " + std::to_string(result));
    // Set only after success, so the destructor calls CloseView just for a view that opened.
    mViewOpen = true;
}

// The view closes first because destroying an X window destroys its child windows too, and the
// view may have put one there.
PtHostWindow::~PtHostWindow() {
    if (mViewOpen)
        mInstance.CloseView();
    if (mX->display) {
        if (mX->window)
            XDestroyWindow(mX->display, mX->window);
        XCloseDisplay(mX->display);
    }
}

// Runs at least one round, even for 0 ms. With 500 ms it makes at most 17 rounds of 30 ms sleep,
// fewer when drawing takes time. A close request still lets the current round finish.
bool PtHostWindow::IdleFor(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    bool open = true;
    do {
        while (XPending(mX->display)) {
            XEvent event;
            XNextEvent(mX->display, &event);
            // The exposed area is passed as top, left, bottom, right: x 20, y 10, width 30 and
            // height 5 become 10, 20, 15, 50.
            if (event.type == Expose)
                mInstance.DrawView({std::int16_t(event.xexpose.y), std::int16_t(event.xexpose.x),
                                    std::int16_t(event.xexpose.y + event.xexpose.height),
                                    std::int16_t(event.xexpose.x + event.xexpose.width)});
            else if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == mX->deleteWindow)
                open = false;
        }
        mInstance.Idle();
        // Sends what was drawn to the server; False keeps waiting events in the queue for the next
        // round.
        XSync(mX->display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePeriodMs));
    } while (open && std::chrono::steady_clock::now() < end);
    return open;
}
