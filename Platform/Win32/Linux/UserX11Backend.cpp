// The X11 backend: every window is an X11 window (a child of a foreign X11 window when the
// parent handle is one, as Linux VST hosts hand it over); X events become window messages when
// the pump runs; painted pixels are put to the window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "Platform/Win32/Linux/UserHostLoop.h"
#include "Platform/Win32/Linux/UserModal.h"
#include "Platform/Win32/Linux/UserProcess.h"
#include "Platform/Win32/Linux/UserWindows.h"
#include "Platform/Win32/Linux/UserX11Keys.h"
#include "Platform/Win32/KeptToProcessEnd.h"

namespace {

unsigned long long gPresentedPixels = 0;

// Xlib's error handler is one for the whole process. Ours takes the errors of our own
// connections (a window the host destroyed under ours, a stale parent id) and hands every other
// one to the handler that was there before, so the host keeps its own handling for its windows.
struct ErrorTrap {
    XErrorHandler previous = nullptr;
    // Whether our handler is in Xlib's chain: ours, or behind one that was set over it.
    bool chained = false;
    std::vector<Display*> displays; // our connections
    // The last error on each of our connections: its serial and request.
    std::map<Display*, XErrorEvent> last;
};

ErrorTrap& Trap() {
    static ErrorTrap* trap = KeptToProcessEnd(new ErrorTrap); // outlives every backend
    return *trap;
}

int OnXError(Display* display, XErrorEvent* error) {
    ErrorTrap& trap = Trap();
    if (std::find(trap.displays.begin(), trap.displays.end(), display) != trap.displays.end()) {
        trap.last[display] = *error;
        return 0;
    }
    return trap.previous ? trap.previous(display, error) : 0;
}

void TrapErrorsOf(Display* display) {
    ErrorTrap& trap = Trap();
    if (!trap.chained) {
        trap.previous = XSetErrorHandler(OnXError);
        trap.chained = true;
    }
    trap.displays.push_back(display);
}

void ReleaseErrorsOf(Display* display) {
    ErrorTrap& trap = Trap();
    trap.displays.erase(std::remove(trap.displays.begin(), trap.displays.end(), display), trap.displays.end());
    trap.last.erase(display);
    if (!trap.displays.empty())
        return;
    // Put the host's handler back, unless the host has put another one in our handler's place since.
    // A handler set over ours may hand errors on to ours, which then still passes them on.
    XErrorHandler current = XSetErrorHandler(trap.previous);
    if (current != OnXError) {
        XSetErrorHandler(current);
        return;
    }
    trap.previous = nullptr;
    trap.chained = false;
}

// Whether a request sent since `serial` failed, after a round trip.
bool FailedSince(Display* display, unsigned long serial) {
    XSync(display, False);
    auto& last = Trap().last;
    auto it = last.find(display);
    return it != last.end() && static_cast<long>(it->second.serial - serial) >= 0;
}

// Message boxes on the display: zenity or kdialog, else left to the headless answer.
int PresentMessageBox(HWND, const char* text, const char* caption, UINT type) {
    UINT buttons = type & MB_TYPEMASK;
    bool question = buttons != MB_OK;
    if (std::string zenity = UserFindProgram("zenity"); !zenity.empty()) {
        const char* kind = question                                 ? "--question"
                           : (type & MB_ICONMASK) == MB_ICONHAND    ? "--error"
                           : (type & MB_ICONMASK) == MB_ICONWARNING ? "--warning"
                                                                    : "--info";
        bool yes = UserRunProgram(
            zenity, {kind, std::string("--title=") + caption, std::string("--text=") + text, "--no-markup"}, nullptr);
        if (!question)
            return IDOK;
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            return yes ? IDYES : IDNO;
        return yes ? IDOK : IDCANCEL;
    }
    if (std::string kdialog = UserFindProgram("kdialog"); !kdialog.empty()) {
        bool yes = UserRunProgram(kdialog, {"--title", caption, question ? "--yesno" : "--msgbox", text}, nullptr);
        if (!question)
            return IDOK;
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            return yes ? IDYES : IDNO;
        return yes ? IDOK : IDCANCEL;
    }
    return 0;
}

class X11Backend : public UserBackend {
public:
    explicit X11Backend(Display* display) : mDisplay(display) {
        mScreen = DefaultScreen(display);
        mVisual = DefaultVisual(display, mScreen);
        mDepth = DefaultDepth(display, mScreen);
        mRoot = RootWindow(display, mScreen);
        TrapErrorsOf(display);
        Win32SetMessageBoxPresenter(PresentMessageBox);
    }
    ~X11Backend() override {
        UserLeaveHostLoop();
        Win32SetMessageBoxPresenter(nullptr);
        for (auto& [native, gc] : mContexts)
            XFreeGC(mDisplay, gc);
        // Windows the host destroyed are long gone; their errors end here.
        XSync(mDisplay, False);
        ReleaseErrorsOf(mDisplay);
        XCloseDisplay(mDisplay);
    }

    bool Create(UserWindow& w) override {
        Window parent = mRoot;
        if (w.foreignParent) {
            parent = static_cast<Window>(reinterpret_cast<std::uintptr_t>(w.parent));
        } else if (UserWindow* p = UserFind(w.parent)) {
            // The child of a window that went with the host's lives in memory only, as its parent.
            if (!p->native)
                return true;
            parent = p->native;
        }
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None; // our pixels cover the window; no flash of colour
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                                KeyReleaseMask | EnterWindowMask | LeaveWindowMask | StructureNotifyMask;
        const unsigned long serial = NextRequest(mDisplay);
        Window native =
            XCreateWindow(mDisplay, parent, w.rect.left, w.rect.top, static_cast<unsigned>(std::max(1, w.Width())),
                          static_cast<unsigned>(std::max(1, w.Height())), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
        // A parent that is gone (a stale id from the host) fails the creation, not the host.
        if (!native || FailedSince(mDisplay, serial))
            return false;
        w.native = native;
        mWindows[native] = w.handle;
        if (w.foreignParent)
            UserJoinHostLoop(); // the host's window holds ours: its loop may run our timers
        mContexts[native] = XCreateGC(mDisplay, native, 0, nullptr);
        XFlush(mDisplay);
        return true;
    }

    void Destroy(UserWindow& w) override {
        if (!w.native)
            return;
        XDestroyWindow(mDisplay, w.native);
        Forget(w);
        XFlush(mDisplay);
    }

    void Show(UserWindow& w, bool visible) override {
        if (!w.native)
            return;
        if (visible)
            XMapWindow(mDisplay, w.native);
        else
            XUnmapWindow(mDisplay, w.native);
        XFlush(mDisplay);
    }

    void Move(UserWindow& w) override {
        mOrigins.clear();
        if (w.native)
            XMoveResizeWindow(mDisplay, w.native, w.rect.left, w.rect.top,
                              static_cast<unsigned>(std::max(1, w.Width())),
                              static_cast<unsigned>(std::max(1, w.Height())));
    }

    // Only the box drawn on since the last time goes to the server.
    void Present(UserWindow& w) override {
        if (!w.native || !w.surface || (mDepth != 24 && mDepth != 32))
            return;
        const GdiSurface& s = *w.surface;
        const int left = std::max(0, s.dirtyLeft), top = std::max(0, s.dirtyTop);
        const int right = std::min(s.width, s.dirtyRight), bottom = std::min(s.height, s.dirtyBottom);
        if (left >= right || top >= bottom)
            return;
        const int width = right - left, height = bottom - top;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::copy(s.Row(top + y) + left, s.Row(top + y) + right,
                      pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
        XImage* image = XCreateImage(mDisplay, mVisual, static_cast<unsigned>(mDepth), ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 32, width * 4);
        if (!image)
            return;
        XPutImage(mDisplay, w.native, mContexts[w.native], image, 0, 0, left, top, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        image->data = nullptr; // the pixels are ours
        XDestroyImage(image);
        XFlush(mDisplay);
        gPresentedPixels += static_cast<unsigned long long>(width) * height;
    }

    // A null window leaves the X focus where it is.
    void Focus(UserWindow* w) override {
        if (!w || !w->native)
            return;
        // X answers a focus request for a window that is not viewable with an error, and Xlib's
        // default handler ends the process on it. A mapped window under an unmapped parent is not
        // viewable either.
        XWindowAttributes a{};
        if (XGetWindowAttributes(mDisplay, w->native, &a) && a.map_state == IsViewable)
            XSetInputFocus(mDisplay, w->native, RevertToParent, CurrentTime);
    }

    void Pump() override {
        while (!UserPassCut() && XPending(mDisplay)) {
            XEvent e;
            XNextEvent(mDisplay, &e);
            auto it = mWindows.find(e.xany.window);
            if (it == mWindows.end())
                continue;
            HWND window = it->second;
            switch (e.type) {
            case ButtonPress:
            case ButtonRelease:
            case MotionNotify:
            case KeyPress:
            case KeyRelease:
            case EnterNotify:
            case LeaveNotify:
                // The same fields in each of these events.
                NotePointer(window, e.xbutton.x_root, e.xbutton.y_root, e.xbutton.x, e.xbutton.y);
                break;
            case ConfigureNotify:
                mOrigins.clear(); // moved: its children with it
                break;
            default:
                break;
            }
            switch (e.type) {
            case Expose: {
                RECT r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height};
                InvalidateRect(window, &r, FALSE);
                if (UserWindow* w = UserFind(window); w && w->surface)
                    w->surface->Touch(r.left, r.top, r.right, r.bottom);
                break;
            }
            case ButtonPress:
            case ButtonRelease: {
                bool down = e.type == ButtonPress;
                UINT message = e.xbutton.button == Button1   ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                               : e.xbutton.button == Button3 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                                                             : 0;
                if (message)
                    UserDeliverMouse(window, message, POINT{e.xbutton.x, e.xbutton.y});
                break;
            }
            case MotionNotify:
                UserDeliverMouse(window, WM_MOUSEMOVE, POINT{e.xmotion.x, e.xmotion.y});
                break;
            case KeyPress:
            case KeyRelease: {
                char text[8] = {};
                KeySym sym = 0;
                int n = XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
                UserKeyStroke stroke = UserTranslateX11Key(sym, XLookupKeysym(&e.xkey, 0), n == 1 ? text[0] : 0);
                if (stroke.key)
                    UserDeliverKey(stroke.key, e.type == KeyPress ? stroke.character : 0, e.type == KeyPress);
                break;
            }
            case DestroyNotify:
                // Gone with the host's window: the window stays ours, but nothing is drawn into it.
                if (e.xdestroywindow.window == e.xany.window)
                    if (UserWindow* w = UserFind(window))
                        Forget(*w);
                break;
            default:
                break;
            }
        }
    }

    // From the last event that told it: the pointer only moves over our windows with an event, and
    // outside them it is outside wherever it is. One round trip before the first event.
    bool CursorPosition(POINT& screen) override {
        if (mPointerKnown) {
            screen = mPointer;
            return true;
        }
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        if (!XQueryPointer(mDisplay, mRoot, &root, &child, &rootX, &rootY, &x, &y, &mask))
            return false;
        screen = mPointer = POINT{rootX, rootY};
        mPointerKnown = true;
        return true;
    }

    // False means this backend has no answer for the key, which is different from an answer of not
    // pressed. Mouse buttons are read from the pointer state, Control and Shift from the keyboard.
    bool KeyDown(int key, bool& down) override {
        if (key == VK_LBUTTON || key == VK_RBUTTON) {
            Window root = 0, child = 0;
            int rx = 0, ry = 0, x = 0, y = 0;
            unsigned mask = 0;
            if (!XQueryPointer(mDisplay, mRoot, &root, &child, &rx, &ry, &x, &y, &mask))
                return false;
            down = (mask & (key == VK_LBUTTON ? Button1Mask : Button3Mask)) != 0;
            return true;
        }
        std::vector<KeySym> syms;
        if (key == VK_CONTROL)
            syms = {XK_Control_L, XK_Control_R};
        else if (key == VK_SHIFT)
            syms = {XK_Shift_L, XK_Shift_R};
        else
            return false;
        // One bit for each of 256 key codes: code 37 is bit 5 of byte 4.
        char keys[32] = {};
        XQueryKeymap(mDisplay, keys);
        down = false;
        for (KeySym sym : syms) {
            KeyCode code = XKeysymToKeycode(mDisplay, sym);
            // Code 0 means the keyboard has no such key. Either the left or the right key being
            // held is enough.
            if (code && (keys[code / 8] & (1 << (code % 8))))
                down = true;
        }
        return true;
    }

    bool ScreenOrigin(const UserWindow& w, POINT& origin) override {
        if (!w.native)
            return false;
        if (auto known = mOrigins.find(w.native); known != mOrigins.end()) {
            origin = known->second;
            return true;
        }
        Window child = 0;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(mDisplay, w.native, mRoot, 0, 0, &x, &y, &child))
            return false;
        origin = POINT{x, y};
        mOrigins[w.native] = origin;
        return true;
    }

    bool ForeignClientRect(HWND foreign, RECT& rect) override {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(mDisplay, static_cast<Window>(reinterpret_cast<std::uintptr_t>(foreign)), &root, &x, &y,
                          &width, &height, &border, &depth))
            return false;
        rect = RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        return true;
    }

private:
    // An event's pointer position, on the screen and in the window: where the pointer is and where
    // the window and its parents of ours are.
    void NotePointer(HWND window, int rootX, int rootY, int x, int y) {
        mPointer = POINT{rootX, rootY};
        mPointerKnown = true;
        POINT origin{rootX - x, rootY - y};
        for (UserWindow* w = UserFind(window); w && w->native; w = w->foreignParent ? nullptr : UserFind(w->parent)) {
            mOrigins[w->native] = origin;
            origin.x -= w->rect.left;
            origin.y -= w->rect.top;
        }
    }

    void Forget(UserWindow& w) {
        mOrigins.erase(w.native);
        auto gc = mContexts.find(w.native);
        if (gc != mContexts.end()) {
            XFreeGC(mDisplay, gc->second);
            mContexts.erase(gc);
        }
        mWindows.erase(w.native);
        w.native = 0;
    }

    Display* mDisplay;
    int mScreen;
    Visual* mVisual;
    int mDepth;
    Window mRoot;
    std::map<Window, HWND> mWindows;
    std::map<Window, GC> mContexts;
    bool mPointerKnown = false;
    POINT mPointer{0, 0};
    std::map<Window, POINT> mOrigins; // screen position of each window's client origin
};

} // namespace

unsigned long long TestingUserPresentedPixels() { return gPresentedPixels; }

// An X11 backend when DISPLAY names a display that answers; otherwise windows stay headless.
std::unique_ptr<UserBackend> UserCreateX11Backend() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    // A null name makes Xlib read DISPLAY itself.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    return std::make_unique<X11Backend>(display);
}
