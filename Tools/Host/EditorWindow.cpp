/*
 * Opens a plug-in's editor inside a window of the host's own, keeps it running and reads its
 * picture back, once for Windows and once for X11. Construction asks the plug-in for the editor's
 * size, creates and shows a window of that size, and only then hands it to effEditOpen. The caller
 * must then keep calling IdleFor, since nothing else here pumps events and idles the editor over
 * time. Destruction runs the other way, editor first and window second, and the plug-in must still
 * be alive for it.
 */
#include "Tools/Host/EditorWindow.h"

#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/VstSdk/VstTypes.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// This is the sleep after each idle call, so the real period is longer by the time the pump and
// the plug-in take.
constexpr int kIdlePeriodMs = 30;

// The editor's size from the plug-in; throws when it has no editor or gives no size.
void EditorSize(VstHostedPlugin& plugin, int& width, int& height) {
    if (!plugin.hasFlag(effFlagsHasEditor))
        throw std::runtime_error("the plug-in has no editor");
    // Starting from null catches a plug-in that answers the call without filling in the pointer.
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top)
        throw std::runtime_error("the plug-in's editor gives no size");
    // The rectangle need not start at zero: left 10 and right 410 give a width of 400.
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
}

} // namespace

#if defined(_WIN32)

#include "Platform/Win32/Win32.h"

struct EditorWindow::Native {
    HWND window = nullptr;
    bool closed = false;
};

namespace {

constexpr const char* kWindowClass = "ThrumvaneHostEditorWindow";
// The close mark is a property on the window itself, because the window procedure has no pointer
// to the EditorWindow object. IdleFor reads it back.
constexpr const char* kClosedProperty = "ThrumvaneHostClosed";

LRESULT CALLBACK HostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing by the user only marks the window: the editor is closed before it goes.
    if (message == WM_CLOSE) {
        // Returning 0 keeps WM_CLOSE from DefWindowProcA, which would destroy the window while the
        // plug-in's editor still lives in it. Hiding gives the user the expected effect at once.
        ShowWindow(window, SW_HIDE);
        SetPropA(window, kClosedProperty, reinterpret_cast<HANDLE>(1));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The null window argument takes messages for every window of this thread, so child windows the
// editor makes on it are served too. The loop returns as soon as the queue is empty and never
// waits.
void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

EditorWindow::EditorWindow(VstHostedPlugin& plugin) : mPlugin(plugin), mX(std::make_unique<Native>()) {
    // This comes first so that a plug-in without a usable editor throws before any window exists.
    EditorSize(plugin, mWidth, mHeight);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HostWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass); // a second window finds the class registered
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, mWidth, mHeight};
    // The frame grows around the wanted client area, and left and top can turn negative, so the
    // window size below is taken as differences. The style must be the one given to
    // CreateWindowExA, or the client area would not match the editor.
    AdjustWindowRect(&frame, style, FALSE);
    mX->window = CreateWindowExA(0, kWindowClass, ("thrumvane-host: " + plugin.effectName()).c_str(), style,
                                 CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!mX->window)
        throw std::runtime_error("cannot create the editor's host window");
    ShowWindow(mX->window, SW_SHOWNORMAL);
    UpdateWindow(mX->window);
    Pump();
    plugin.dispatch(effEditOpen, 0, 0, mX->window);
    mEditorOpen = true;
}

// The plug-in must take its editor down while the parent window still exists; destroying the
// parent first would destroy the editor's child windows under it.
EditorWindow::~EditorWindow() {
    if (mEditorOpen)
        mPlugin.dispatch(effEditClose);
    if (mX->window)
        DestroyWindow(mX->window);
}

// The test comes after the work, so even 0 milliseconds gives one idle call. The time is a
// minimum: with 100 and quick calls, passes start near 0, 30, 60 and 90, and the method returns
// near 120.
bool EditorWindow::IdleFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        Pump();
        mPlugin.dispatch(effEditIdle);
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePeriodMs));
    } while (!GetPropA(mX->window, kClosedProperty) && std::chrono::steady_clock::now() < end);
    return !GetPropA(mX->window, kClosedProperty);
}

EditorPixels EditorWindow::Capture() {
    Pump();
    HDC window = GetDC(mX->window);
    HDC memory = CreateCompatibleDC(window);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = mWidth;
    // With 32 bits a pixel the rows have no padding, so width times height values can be copied
    // below as one run.
    info.bmiHeader.biHeight = -mHeight; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const bool ok = bitmap && bits;
    HGDIOBJ previous = ok ? SelectObject(memory, bitmap) : nullptr;
    const bool copied = ok && BitBlt(memory, 0, 0, mWidth, mHeight, window, 0, 0, SRCCOPY);
    // GDI may batch drawing calls; the flush makes sure the copy has landed before the bits are
    // read directly.
    GdiFlush();
    EditorPixels pixels;
    if (copied) {
        pixels.width = mWidth;
        pixels.height = mHeight;
        const auto* source = static_cast<const std::uint32_t*>(bits);
        pixels.rgb.assign(source, source + static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
        // The fourth byte of each pixel carries no colour, and EditorPixels wants it zero.
        for (std::uint32_t& p : pixels.rgb)
            p &= 0xFFFFFF;
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    if (previous)
        SelectObject(memory, previous);
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(mX->window, window);
    // The throw waits until the handles above are released, so a failed capture leaks none of
    // them.
    if (!copied)
        throw std::runtime_error("cannot read the editor window's pixels");
    return pixels;
}

void EditorWindow::Click(int x, int y) {
    // The deepest visible window under the point gets the button, in its own coordinates.
    POINT point{x, y};
    ClientToScreen(mX->window, &point);
    HWND target = WindowFromPoint(point);
    // Another program's window may cover the point; the click is refused rather than sent to it.
    if (!target || (target != mX->window && !IsChild(mX->window, target)))
        throw std::runtime_error("no editor window under " + std::to_string(x) + "," + std::to_string(y));
    ScreenToClient(target, &point);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    // The move comes first so the editor knows where the pointer is before the press. SendMessageA
    // returns only after the target has handled each message, and the pumps serve whatever the
    // press and release posted.
    SendMessageA(target, WM_MOUSEMOVE, 0, at);
    SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Pump();
    SendMessageA(target, WM_LBUTTONUP, 0, at);
    Pump();
}

#else

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The null display and zero window tell the destructor what there is to release.
struct EditorWindow::Native {
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;
};

namespace {

// Xlib's default handler ends the process on any protocol error; the host reports instead.
int ReportXError(Display* display, XErrorEvent* error) {
    // The zeroed array and the size less one keep the text terminated.
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof(text) - 1);
    std::fprintf(stderr, "thrumvane-host: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

// The window must have StructureNotifyMask selected before it is mapped, or the awaited event
// never arrives. A check that finds nothing also flushes the request buffer, which sends the map
// request on its way. The five-second limit keeps an unresponsive display from hanging the host.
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
    // The result is the channel's value scaled to 0..255. With mask 0xF800 the shift is 11 and the
    // largest value 31, so 31 gives 255 and 16 gives 131. A zero mask must leave here, since the
    // loop below would find no set bit to stop at.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long bits = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>(bits == 255 ? value : value * 255 / bits);
}

} // namespace

EditorWindow::EditorWindow(VstHostedPlugin& plugin) : mPlugin(plugin), mX(std::make_unique<Native>()) {
    EditorSize(plugin, mWidth, mHeight);

    // The handler applies to the whole process, so it also receives errors from connections the
    // plug-in opens through the same Xlib.
    XSetErrorHandler(ReportXError);
    mX->display = XOpenDisplay(nullptr);
    if (!mX->display)
        throw std::runtime_error("no X display to open the editor in (set DISPLAY, or run under xvfb-run)");
    const int screen = DefaultScreen(mX->display);
    mX->window = XCreateSimpleWindow(mX->display, RootWindow(mX->display, screen), 0, 0, static_cast<unsigned>(mWidth),
                                     static_cast<unsigned>(mHeight), 0, BlackPixel(mX->display, screen),
                                     BlackPixel(mX->display, screen));
    XStoreName(mX->display, mX->window, ("thrumvane-host: " + plugin.effectName()).c_str());
    // Announcing this protocol makes the window manager send a message on close, which IdleFor
    // looks for, instead of cutting the connection.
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
        // XNextEvent blocks on an empty queue, so XPending is asked before each call.
        while (XPending(mX->display)) {
            XEvent event;
            XNextEvent(mX->display, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == mX->deleteWindow)
                open = false;
        }
        mPlugin.dispatch(effEditIdle);
        // Waits until the server has handled this connection's requests; False keeps arrived
        // events queued for the next pass.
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
            // XGetPixel hides the image's byte order and row padding, and the masks say where each
            // colour sits.
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.rgb.push_back(Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                                 Channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return pixels;
}

void EditorWindow::Click(int, int) {
    throw std::runtime_error("clicks are given by the Windows build of the host only");
}

#endif
