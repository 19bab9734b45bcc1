#include "Tools/Host/EditorWindow.h"

#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/VstSdk/VstTypes.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

struct EditorWindow::X11 {
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;
};

namespace {

constexpr int kIdlePeriodMs = 30;

// Xlib's default handler ends the process on any protocol error; the host reports instead.
int ReportXError(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof(text) - 1);
    std::fprintf(stderr, "thrumvane-host: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

void WaitForMap(Display* display, Window window) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, window, MapNotify, &event))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("the X server did not show the editor window");
}

// Position of a colour channel inside an X pixel, from its mask.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long bits = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>(bits == 255 ? value : value * 255 / bits);
}

}  // namespace

EditorWindow::EditorWindow(VstHostedPlugin& plugin) : mPlugin(plugin), mX(std::make_unique<X11>()) {
    if (!plugin.hasFlag(effFlagsHasEditor))
        throw std::runtime_error("the plug-in has no editor");
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top)
        throw std::runtime_error("the plug-in's editor gives no size");
    mWidth = rect->right - rect->left;
    mHeight = rect->bottom - rect->top;

    XSetErrorHandler(ReportXError);
    mX->display = XOpenDisplay(nullptr);
    if (!mX->display)
        throw std::runtime_error("no X display to open the editor in (set DISPLAY, or run under xvfb-run)");
    const int screen = DefaultScreen(mX->display);
    mX->window = XCreateSimpleWindow(mX->display, RootWindow(mX->display, screen), 0, 0,
                                     static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0,
                                     BlackPixel(mX->display, screen), BlackPixel(mX->display, screen));
    XStoreName(mX->display, mX->window, ("thrumvane-host: " + plugin.effectName()).c_str());
    mX->deleteWindow = XInternAtom(mX->display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(mX->display, mX->window, &mX->deleteWindow, 1);
    XSelectInput(mX->display, mX->window, StructureNotifyMask);
    XMapWindow(mX->display, mX->window);
    WaitForMap(mX->display, mX->window);
    // Linux VST 2 editors receive the X window id itself as the system window.
    void* window = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mX->window));
    plugin.dispatch(effEditOpen, 0, 0, window);
    mEditorOpen = true;
}

EditorWindow::~EditorWindow() {
    if (mEditorOpen)
        mPlugin.dispatch(effEditClose);
    if (mX->display) {
        if (mX->window)
            XDestroyWindow(mX->display, mX->window);
        XCloseDisplay(mX->display);
    }
}

bool EditorWindow::IdleFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    bool open = true;
    do {
        while (XPending(mX->display)) {
            XEvent event;
            XNextEvent(mX->display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == mX->deleteWindow)
                open = false;
        }
        mPlugin.dispatch(effEditIdle);
        XSync(mX->display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePeriodMs));
    } while (open && std::chrono::steady_clock::now() < end);
    return open;
}

EditorPixels EditorWindow::Capture() {
    XSync(mX->display, False);
    XImage* image = XGetImage(mX->display, mX->window, 0, 0, static_cast<unsigned>(mWidth),
                              static_cast<unsigned>(mHeight), AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("cannot read the editor window's pixels");
    EditorPixels pixels;
    pixels.width = mWidth;
    pixels.height = mHeight;
    pixels.rgb.reserve(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.rgb.push_back(Channel(pixel, image->red_mask) << 16 |
                                 Channel(pixel, image->green_mask) << 8 | Channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return pixels;
}
