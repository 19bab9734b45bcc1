// Painting, timers, the message pump, mouse capture, focus and key state.
#include <algorithm>

#include "Platform/Win32/Linux/UserModal.h"
#include "Platform/Win32/Linux/UserWindows.h"
#include "Platform/Win32/Linux/Win32Kernel.h"

namespace {

RECT ClientOf(const UserWindow& w) { return RECT{0, 0, w.Width(), w.Height()}; }

void DeliverTimers() {
    UserState& s = TheUserState();
    DWORD now = GetTickCount();
    // Each due timer fires once per pass, however late it is, as WM_TIMER is never queued twice.
    std::vector<UserTimer> due;
    for (UserTimer& t : s.timers)
        if (static_cast<LONG>(now - t.due) >= 0) {
            due.push_back(t);
            t.due = now + t.period;
        }
    for (const UserTimer& t : due) {
        if (UserPassCut())
            return;
        bool alive = std::any_of(s.timers.begin(), s.timers.end(),
                                 [&](const UserTimer& u) { return u.window == t.window && u.id == t.id; });
        if (alive)
            SendMessageA(t.window, WM_TIMER, t.id, 0);
    }
}

void DeliverPosted() {
    UserState& s = TheUserState();
    std::size_t n = s.posted.size();
    for (std::size_t i = 0; i < n && !s.posted.empty() && !UserPassCut(); ++i) {
        MSG m = s.posted.front();
        s.posted.pop_front();
        DispatchMessageA(&m);
    }
}

void DeliverPaints() {
    UserState& s = TheUserState();
    std::vector<HWND> pending;
    for (auto& [handle, w] : s.windows)
        if (w && !w->update.IsEmpty() && IsWindowVisible(handle))
            pending.push_back(handle);
    for (HWND h : pending)
        if (UserWindow* w = UserFind(h); w && !w->update.IsEmpty() && !UserPassCut()) {
            SendMessageA(h, WM_PAINT, 0, 0);
            if ((w = UserFind(h)) != nullptr)
                w->update.Clear(); // a window procedure that paints nothing is not asked again
        }
}

void PresentAll() {
    UserBackend* backend = UserTheBackend();
    for (auto& [handle, w] : TheUserState().windows)
        if (w && w->surface && w->surface->dirty) {
            if (backend)
                backend->Present(*w);
            w->surface->Clean();
        }
}

void PumpPass() {
    if (UserBackend* backend = UserTheBackend())
        backend->Pump();
    DeliverPosted();
    DeliverTimers();
    DeliverPaints();
    if (!UserPassCut())
        PresentAll();
}

} // namespace

void Win32PumpWindowMessages() {
    UserResumeEndedPasses();
    // On a display a dialog may open inside the pass; headless ones answer at once.
    if (UserTheBackend())
        UserRunPass(PumpPass);
    else
        PumpPass();
}

void Win32EndModalDialogs(HWND owner) { UserEndModalPrograms(owner); }

// ---- Painting ----

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    UserWindow* w = UserFind(window);
    if (!w || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = w->dc;
    // The bounds have to be read before the region is cleared below.
    paint->rcPaint = w->update.Bounds();
    bool erase = w->erase;
    w->update.Clear();
    w->erase = false;
    // fErase is TRUE when the window procedure returned 0, which leaves the erasing to the code
    // that paints.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT*) {
    UserWindow* w = UserFind(window);
    if (!w)
        return FALSE;
    if (UserBackend* backend = UserTheBackend(); backend && w->surface->dirty) {
        backend->Present(*w);
        w->surface->Clean();
    }
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    UserWindow* w = UserFind(window);
    if (!w)
        return FALSE;
    // A null rectangle means the whole client area. Anything outside the client is cut off: in a
    // 100 by 50 client, (90, 40, 120, 60) adds only (90, 40, 100, 50).
    GdiRegionData area(rect ? *rect : ClientOf(*w));
    GdiRegionData client(ClientOf(*w));
    GdiRegionData::Combine(area, area, client, RGN_AND);
    GdiRegionData::Combine(w->update, w->update, area, RGN_OR);
    // Once asked for, erasing stays pending until BeginPaint, even if later calls do not ask for
    // it.
    w->erase = w->erase || erase;
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rect) {
    UserWindow* w = UserFind(window);
    if (!w)
        return FALSE;
    if (!rect) {
        w->update.Clear();
        return TRUE;
    }
    GdiRegionData area(*rect);
    // Only the given area is taken out, so the rest of the region still gets painted.
    GdiRegionData::Combine(w->update, w->update, area, RGN_DIFF);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    UserWindow* w = UserFind(window);
    if (!w)
        return FALSE;
    // The bounding box may cover more than the region itself when that consists of separate parts.
    if (rect)
        *rect = w->update.Bounds();
    return w->update.IsEmpty() ? FALSE : TRUE;
}

BOOL WINAPI UpdateWindow(HWND window) {
    UserWindow* w = UserFind(window);
    if (!w)
        return FALSE;
    // Sent directly, so painting is finished when this returns and does not wait for the pump.
    if (!w->update.IsEmpty() && IsWindowVisible(window))
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

// ---- Timers ----

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC) {
    UserState& s = TheUserState();
    if (!UserFind(window))
        return 0;
    // Shorter periods, including 0, are raised to 10 ms.
    milliseconds = std::max<UINT>(milliseconds, 10);
    DWORD due = GetTickCount() + milliseconds;
    // Setting a timer with the same window and id restarts the existing one rather than adding a
    // second.
    for (UserTimer& t : s.timers)
        if (t.window == window && t.id == id) {
            t.period = milliseconds;
            t.due = due;
            // Since 0 means failure, id 0 is reported as 1; the stored timer keeps id 0.
            return id ? id : 1;
        }
    s.timers.push_back(UserTimer{window, id, milliseconds, due});
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
    UserState& s = TheUserState();
    auto it = std::find_if(s.timers.begin(), s.timers.end(),
                           [&](const UserTimer& t) { return t.window == window && t.id == id; });
    if (it == s.timers.end())
        return FALSE;
    s.timers.erase(it);
    return TRUE;
}

// ---- Capture and focus ----

HWND WINAPI SetCapture(HWND window) {
    UserState& s = TheUserState();
    HWND previous = s.capture;
    if (!UserFind(window))
        return previous;
    // Changed before the old window is told, so its handler already sees the new capture.
    s.capture = window;
    if (previous && previous != window)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL WINAPI ReleaseCapture() {
    UserState& s = TheUserState();
    HWND previous = s.capture;
    // Cleared first, so a handler that calls ReleaseCapture again does not cause a second message.
    s.capture = nullptr;
    if (previous)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture() { return TheUserState().capture; }

HWND WINAPI SetFocus(HWND window) {
    UserState& s = TheUserState();
    HWND previous = s.focus;
    if (window && !UserFind(window))
        return nullptr;
    // Focusing the window that already has the focus sends no messages.
    if (previous == window)
        return previous;
    s.focus = window;
    if (previous)
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; the new window is told only if
    // it still holds it.
    if (window && s.focus == window) {
        if (UserBackend* backend = UserTheBackend())
            backend->Focus(UserFind(window));
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND WINAPI GetFocus() { return TheUserState().focus; }

// ---- Cursor and keys ----

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    UserBackend* backend = UserTheBackend();
    // The stored position serves when there is no backend or it cannot tell.
    if (!backend || !backend->CursorPosition(*point))
        *point = TheUserState().cursor;
    return TRUE;
}

// Asks the backend first and falls back to the recorded key table, where a key never seen counts
// as up. A pressed key gives 0x8000, which is negative as a SHORT.
SHORT WINAPI GetAsyncKeyState(int key) {
    bool down = false;
    UserBackend* backend = UserTheBackend();
    if (!backend || !backend->KeyDown(key, down)) {
        auto& keys = TheUserState().keys;
        auto it = keys.find(key);
        down = it != keys.end() && it->second;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT WINAPI GetKeyState(int key) { return GetAsyncKeyState(key); }

void UserSetKeyState(int key, bool down) { TheUserState().keys[key] = down; }

// ---- Input routing ----

void UserDeliverMouse(HWND window, UINT message, POINT point) {
    UserState& s = TheUserState();
    HWND target = window;
    if (s.capture && s.capture != window && UserFind(s.capture)) {
        ClientToScreen(window, &point);
        ScreenToClient(s.capture, &point);
        target = s.capture;
    }
    // A window under a modal dialog takes no input.
    if (UserIsInputDisabled(target))
        return;
    POINT screen = point;
    ClientToScreen(target, &screen);
    s.cursor = screen;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        s.keys[VK_LBUTTON] = message == WM_LBUTTONDOWN;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP)
        s.keys[VK_RBUTTON] = message == WM_RBUTTONDOWN;
    WPARAM flags = 0;
    if (s.keys[VK_LBUTTON])
        flags |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON])
        flags |= MK_RBUTTON;
    if (s.keys[VK_SHIFT])
        flags |= MK_SHIFT;
    if (s.keys[VK_CONTROL])
        flags |= MK_CONTROL;
    SendMessageA(target, message, flags, MAKELPARAM(point.x, point.y));
}

void UserDeliverKey(int key, char character, bool down) {
    UserState& s = TheUserState();
    s.keys[key] = down;
    HWND focus = s.focus;
    if (!focus || UserIsInputDisabled(focus))
        return;
    SendMessageA(focus, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key), 1);
    // The character follows its key, unless the key took the window away.
    if (down && character && UserFind(focus))
        SendMessageA(focus, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), 1);
}
