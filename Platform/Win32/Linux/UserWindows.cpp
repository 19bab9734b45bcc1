// Window classes, windows, window procedures and messages.
#include "Platform/Win32/Linux/UserWindows.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Platform/Win32/Linux/GdiWindowDC.h"
#include "Platform/Win32/Linux/UserEditState.h"
#include "Platform/Win32/Linux/UserModal.h"
#include "Platform/Win32/Linux/Win32Kernel.h"
#include "Platform/Win32/KeptToProcessEnd.h"

std::unique_ptr<UserBackend> UserCreateX11Backend(); // null without a display

namespace {

// Class names compare without regard to case; a null name counts as empty. The cast to unsigned
// char is needed because tolower is undefined for negative values.
std::string Lower(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// GDI asks here for a window's DC. A window has one DC for its whole life, so each request gets
// the same one.
HDC WindowDC(HWND window) {
    UserWindow* w = UserFind(window);
    return w ? w->dc : nullptr;
}

// Frees nothing: it just answers whether the DC belongs to the window. The DC goes in
// DestroyWindow.
int ReleaseWindowDC(HWND window, HDC dc) {
    UserWindow* w = UserFind(window);
    return w && w->dc == dc ? 1 : 0;
}

// Takes the state as an argument because it runs while TheUserState is still building its static;
// calling that function from here would enter the initialization again.
void RegisterSystemClasses(UserState& s) {
    auto edit = std::make_unique<UserClass>();
    edit->name = "EDIT";
    edit->system = true;
    edit->info.lpfnWndProc = UserEditProcedure;
    s.classes["edit"] = std::move(edit);
    GdiSetWindowDCProvider(WindowDC, ReleaseWindowDC);
}

// False when the pixels for the new size are refused (the old ones stay).
bool Resize(UserWindow& w) {
    // A window of zero width or height still gets a surface of at least one pixel each way.
    int width = std::max(1, w.Width());
    int height = std::max(1, w.Height());
    if (w.surface && w.surface->width == width && w.surface->height == height)
        return true;
    auto fresh = GdiSurface::Make(width, height);
    if (!fresh)
        return false;
    if (w.surface) {
        // The window DC keeps drawing into the same surface object.
        w.surface->width = fresh->width;
        w.surface->height = fresh->height;
        w.surface->storage = std::move(fresh->storage);
        // The move has replaced the old buffer, so the pixel pointer must be taken anew from the
        // storage now held.
        w.surface->pixels = w.surface->storage.data();
        w.surface->stride = width;
    } else {
        w.surface = fresh;
    }
    return true;
}

void RemoveChild(UserWindow& parent, HWND child) {
    parent.children.erase(std::remove(parent.children.begin(), parent.children.end(), child), parent.children.end());
}

} // namespace

UserWindow::~UserWindow() = default;

// Built at first use, with the system classes registered before a caller sees it.
UserState& TheUserState() {
    static UserState* state = [] {
        auto* s = KeptToProcessEnd(new UserState);
        RegisterSystemClasses(*s);
        return s;
    }();
    return *state;
}

// The pointer is good just until the window is destroyed. A window procedure may do that during
// any message, so code that sends one must look the handle up again before it touches the window.
UserWindow* UserFind(HWND window) {
    UserState& s = TheUserState();
    auto it = s.windows.find(window);
    return it == s.windows.end() || !it->second ? nullptr : it->second.get();
}

// Null means headless. backendChosen is kept apart from the pointer so that a failed attempt to
// reach a display is not repeated at each call.
UserBackend* UserTheBackend() {
    UserState& s = TheUserState();
    if (!s.backendChosen) {
        s.backendChosen = true;
        s.backend = UserCreateX11Backend();
    }
    return s.backend.get();
}

// Passing null forces headless operation, since the choice then counts as made and X11 is not
// tried.
void UserSetBackend(std::unique_ptr<UserBackend> backend) {
    UserState& s = TheUserState();
    s.backend = std::move(backend);
    s.backendChosen = true;
}

// ---- Classes ----

ATOM WINAPI RegisterClassA(const WNDCLASSA* info) {
    if (!info || !info->lpszClassName || !info->lpfnWndProc || IS_INTRESOURCE(info->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UserState& s = TheUserState();
    std::string key = Lower(info->lpszClassName);
    if (s.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<UserClass>();
    c->name = info->lpszClassName;
    c->info = *info;
    // The caller's strings need not outlive this call. The name is kept as a copy of its own, and
    // both pointers are cleared so that they cannot dangle.
    c->info.lpszClassName = nullptr;
    c->info.lpszMenuName = nullptr;
    s.classes[key] = std::move(c);
    // Next to the built-in edit class, the first class registered gives 0xC000 + 2 = 0xC002.
    // Classes are looked up by name here, so callers can take the result as a nonzero sign of
    // success.
    return static_cast<ATOM>(0xC000 + s.classes.size());
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
    UserState& s = TheUserState();
    auto it = s.classes.find(Lower(name));
    if (it == s.classes.end() || it->second->system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows hold a plain pointer to their class, so it must stay until the last of them is gone.
    if (it->second->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    s.classes.erase(it);
    return TRUE;
}

// Works for the built-in class too. For registered classes the name and menu pointers come back
// null, as they were cleared at registration.
BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR name, WNDCLASSA* info) {
    UserState& s = TheUserState();
    auto it = s.classes.find(Lower(name));
    if (it == s.classes.end() || !info) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *info = it->second->info;
    return TRUE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name) {
    // One arrow cursor stands for every system cursor.
    static int arrow;
    // The address of the static serves as a unique, non-null handle; a cursor named by a string
    // gives null.
    return IS_INTRESOURCE(name) ? reinterpret_cast<HCURSOR>(&arrow) : nullptr;
}

// ---- Windows ----

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    UserState& s = TheUserState();
    auto cls = s.classes.find(Lower(className));
    if (cls == s.classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto w = std::make_unique<UserWindow>();
    UserWindow& win = *w;
    // Handle numbers move on with each attempt and are not handed out again, so a stale handle
    // finds no window instead of a newer one.
    win.handle = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 0x10;
    win.windowClass = cls->second.get();
    win.text = name ? name : "";
    win.style = style;
    win.exStyle = exStyle;
    win.parent = parent;
    // A parent that is not in our table belongs to someone else, such as the host. Walks up the
    // parents stop at such a window.
    win.foreignParent = parent && !UserFind(parent);
    win.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    win.procedure = cls->second->info.lpfnWndProc;
    // For a child window the menu argument carries its control id.
    win.id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
    win.instance = instance;
    // Up to the insertion below, the window is known to no table here, so a failure just drops it.
    // The DC is the exception and is given back by hand.
    if (!Resize(win))
        return nullptr;
    win.dc = GdiCreateWindowDC(win.handle, win.surface);
    if (!win.dc)
        return nullptr;
    UserBackend* backend = UserTheBackend();
    if (backend && !backend->Create(win)) {
        GdiDestroyWindowDC(win.dc);
        return nullptr;
    }
    HWND handle = win.handle;
    // The window must be in the table before the first message, because SendMessageA finds it
    // there. From here on DestroyWindow undoes the work, including this count.
    ++cls->second->windows;
    s.windows[handle] = std::move(w);
    if (UserWindow* p = UserFind(parent))
        p->children.push_back(handle);

    // The structure lists height before width and y before x, the reverse of this function's
    // parameters.
    CREATESTRUCTA create{param, instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                         name,  className, exStyle};
    LPARAM cs = reinterpret_cast<LPARAM>(&create);
    // A zero answer to WM_NCCREATE or -1 to WM_CREATE refuses the window. The second message is
    // not sent when the first was refused.
    if (!SendMessageA(handle, WM_NCCREATE, 0, cs) || SendMessageA(handle, WM_CREATE, 0, cs) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may have destroyed the window while handling WM_CREATE, so it is looked up
    // again. It is shown just now, after creation succeeded, with its whole client area due for
    // erasing and painting.
    if (UserWindow* made = UserFind(handle); made && (style & WS_VISIBLE)) {
        made->visible = true;
        made->update.SetRect(RECT{0, 0, made->Width(), made->Height()});
        made->erase = true;
        if (backend)
            backend->Show(*made, true);
    }
    return UserFind(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window) {
    UserState& s = TheUserState();
    UserWindow* w = UserFind(window);
    // The flag stops re-entry: a procedure that calls DestroyWindow on its own window while
    // handling WM_DESTROY gets FALSE, and the outer call carries on.
    if (!w || w->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Dialogs the window owns end first, while it is whole.
    UserEndModalPrograms(window);
    // Ending the programs lets their waiting passes run on, and these may destroy this very
    // window. Then the caller's wish is already met, hence TRUE.
    if ((w = UserFind(window)) == nullptr || w->destroying)
        return TRUE;
    w->destroying = true;
    if (s.focus == window) {
        // Cleared before the message, so that the procedure no longer finds the window in focus
        // while it handles the loss.
        s.focus = nullptr;
        SendMessageA(window, WM_KILLFOCUS, 0, 0);
    }
    if (s.capture == window)
        ReleaseCapture();
    if (UserFind(window))
        SendMessageA(window, WM_DESTROY, 0, 0);
    // Children go first, as they are part of their parent.
    if (UserWindow* again = UserFind(window)) {
        // A copy, because each child removes itself from its parent's list as it goes, which would
        // upset a loop over the list itself.
        std::vector<HWND> children = again->children;
        for (HWND child : children)
            DestroyWindow(child);
    }
    if (UserFind(window))
        SendMessageA(window, WM_NCDESTROY, 0, 0);
    w = UserFind(window);
    if (!w)
        return TRUE;
    // Timers and posted messages are dropped after the last message has been sent, so those added
    // while handling WM_DESTROY or WM_NCDESTROY go too.
    s.timers.erase(
        std::remove_if(s.timers.begin(), s.timers.end(), [window](const UserTimer& t) { return t.window == window; }),
        s.timers.end());
    s.posted.erase(
        std::remove_if(s.posted.begin(), s.posted.end(), [window](const MSG& m) { return m.hwnd == window; }),
        s.posted.end());
    if (UserWindow* p = UserFind(w->parent))
        RemoveChild(*p, window);
    // The backend and the DC are released while the window object still exists; erasing the table
    // entry frees it, so nothing may use w after that.
    if (UserBackend* backend = UserTheBackend())
        backend->Destroy(*w);
    GdiDestroyWindowDC(w->dc);
    --w->windowClass->windows;
    s.windows.erase(window);
    // A module that closed its last window lets go of the display, so a host can unload it.
    if (s.windows.empty() && s.backend) {
        // Clearing the choice makes the next window pick a backend afresh. This also drops one
        // given through UserSetBackend, after which the X11 one is tried.
        s.backend.reset();
        s.backendChosen = false;
    }
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return UserFind(window) ? TRUE : FALSE; }

// Each window up the chain must be visible itself. The walk ends at a foreign parent, whose own
// state is not asked. The last line gives FALSE for an unknown handle, for which the loop does not
// run.
BOOL WINAPI IsWindowVisible(HWND window) {
    for (UserWindow* w = UserFind(window); w; w = UserFind(w->parent)) {
        if (!w->visible)
            return FALSE;
        if (w->foreignParent)
            break;
    }
    return UserFind(window) ? TRUE : FALSE;
}

BOOL WINAPI ShowWindow(HWND window, int command) {
    UserWindow* w = UserFind(window);
    if (!w)
        return FALSE;
    // The result is the visibility before the call, not success. Without a change, no message is
    // sent and nothing is repainted.
    bool was = w->visible;
    bool now = command != SW_HIDE;
    if (was != now) {
        w->visible = now;
        SendMessageA(window, WM_SHOWWINDOW, now ? TRUE : FALSE, 0);
        // WM_SHOWWINDOW may have destroyed the window, so the old pointer must not be used.
        if ((w = UserFind(window)) != nullptr) {
            if (now)
                InvalidateRect(window, nullptr, TRUE);
            if (UserBackend* backend = UserTheBackend())
                backend->Show(*w, now);
        }
    }
    return was ? TRUE : FALSE;
}

// A top-level window answers null even when it was created with an owner.
HWND WINAPI GetParent(HWND window) {
    UserWindow* w = UserFind(window);
    return w && (w->style & WS_CHILD) ? w->parent : nullptr;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    if (!rect)
        return FALSE;
    if (UserWindow* w = UserFind(window)) {
        *rect = RECT{0, 0, w->Width(), w->Height()};
        return TRUE;
    }
    // For a window not made here, such as the host's parent window, the backend is asked for the
    // size; headless, the call fails.
    UserBackend* backend = UserTheBackend();
    if (window && backend && backend->ForeignClientRect(window, *rect))
        return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    UserWindow* w = UserFind(window);
    if (!w || !point)
        return FALSE;
    POINT origin{0, 0};
    UserBackend* backend = UserTheBackend();
    if (!backend || !backend->ScreenOrigin(*w, origin)) {
        // Headless: a window's screen origin is the sum of its and its parents' positions.
        for (UserWindow* p = w; p; p = p->foreignParent ? nullptr : UserFind(p->parent)) {
            // A child at (10, 20) in a window at (100, 50) gets the origin (110, 70). A foreign
            // parent adds nothing.
            origin.x += p->rect.left;
            origin.y += p->rect.top;
        }
    }
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    POINT origin{0, 0};
    // Converting the point (0, 0) yields the window's origin, so both directions use the same
    // source and undo each other.
    if (!point || !ClientToScreen(window, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    UserWindow* w = UserFind(window);
    POINT origin{0, 0};
    if (!w || !rect || !ClientToScreen(window, &origin))
        return FALSE;
    *rect = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    UserWindow* w = UserFind(window);
    if (!w)
        return FALSE;
    RECT previous = w->rect;
    // Negative sizes count as zero, so the rectangle does not turn inside out.
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (!Resize(*w)) {
        // The old pixels are still in place, so the old rectangle must return for the two to
        // agree.
        w->rect = previous;
        return FALSE;
    }
    if (UserBackend* backend = UserTheBackend())
        backend->Move(*w);
    // Sent even when just the position changed. The procedure may destroy the window here, so what
    // follows uses the handle and not w.
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(width, height));
    if (repaint)
        InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
    UserWindow* w = UserFind(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    default:
        // The error tells an unknown index from a value that is really zero.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    UserWindow* w = UserFind(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before the change, as the previous value is the result. For an unknown index this call
    // also sets the last error.
    LONG_PTR previous = GetWindowLongPtrA(window, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is ignored and the old one stays in place.
        if (value)
            w->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWL_STYLE:
        // Changes the stored bits alone: visibility is kept in a field of its own, so setting
        // WS_VISIBLE here does not show the window.
        w->style = static_cast<DWORD>(value);
        break;
    default:
        return 0;
    }
    return previous;
}

// Text goes through the window procedure instead of straight to the field, so a class that keeps
// its text its own way can answer for itself.
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount) {
    if (!text || maxCount <= 0)
        return 0;
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND window) { return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }

// ---- Messages ----

LRESULT UserCopyText(const std::string& text, WPARAM capacity, LPARAM buffer) {
    if (capacity == 0 || !buffer)
        return 0;
    // The capacity includes the closing zero: "hello" with a capacity of 4 copies "hel" and
    // returns 3.
    std::size_t n = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UserWindow* w = UserFind(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        // Zero would make CreateWindowExA give up, so a procedure that forwards WM_NCCREATE here
        // lets creation go on. WM_CREATE may fall to the default, since just -1 refuses there.
        return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return UserCopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair is still needed: it marks the area as painted, without
        // which the window would stay due for painting.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // wParam carries the DC to fill. A result of 1 says the background is done; 0 means the
        // class has no brush and it is still to be erased.
        if (HBRUSH brush = w->windowClass->info.hbrBackground) {
            RECT all{0, 0, w->Width(), w->Height()};
            FillRect(reinterpret_cast<HDC>(wParam), &all, brush);
            return 1;
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// Runs the procedure at once on the caller's stack and does not touch the window afterwards, as it
// may be gone by then. An unknown window gives 0, which cannot be told from a procedure's own 0.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UserWindow* w = UserFind(window);
    if (!w || !w->procedure)
        return 0;
    return w->procedure(window, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed: the message is queued for no window in particular, and
    // DispatchMessageA drops it unless it is a timer with a callback.
    if (window && !UserFind(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    TheUserState().posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {0, 0}});
    return TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    UserState& s = TheUserState();
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        bool windowMatches = !window || it->hwnd == window;
        // Both limits at zero mean no filter; otherwise the range includes both ends. The list is
        // searched from the front, so the oldest match wins and the order of the others is kept.
        bool inRange = (filterMin == 0 && filterMax == 0) || (it->message >= filterMin && it->message <= filterMax);
        if (!windowMatches || !inRange)
            continue;
        if (msg)
            *msg = *it;
        // Without PM_REMOVE the message stays queued and the next call finds it again. Erasing
        // ends the iterator's use, which is fine as the function returns right after.
        if (remove & PM_REMOVE)
            s.posted.erase(it);
        return TRUE;
    }
    return FALSE;
}

// No character messages are made from key messages here.
BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    // A timer with a callback carries it in lParam. It is called directly, past the window
    // procedure, with the timer's id from wParam and the current tick count.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return msg->hwnd ? SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}
