#pragma once
// The window manager behind the USER functions: classes, windows, posted messages, timers,
// capture, focus and key state, shared by the headless and the X11 backends.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/GdiRegionData.h"
#include "Platform/Win32/Linux/GdiSurface.h"
#include "Platform/Win32/Linux/Win32User.h"

struct UserClass {
    std::string name;
    WNDCLASSA info{};
    int windows = 0; // windows of the class that exist
    bool system = false;
};

struct UserEditState;

struct UserWindow {
    HWND handle = nullptr;
    UserClass* windowClass = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;      // one of ours, or a foreign window (see foreignParent)
    bool foreignParent = false; // the parent is a window of the host (an X11 window id)
    RECT rect{0, 0, 0, 0};      // in the parent's client coordinates (screen for top level)
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    bool visible = false;
    bool destroying = false;
    GdiRegionData update;
    bool erase = false;
    std::shared_ptr<GdiSurface> surface;
    HDC dc = nullptr;
    std::vector<HWND> children;
    std::unique_ptr<UserEditState> edit;
    unsigned long native = 0; // X11 window id

    ~UserWindow();
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

// The window-system side. Headless windows need none of it.
class UserBackend {
public:
    virtual ~UserBackend() = default;
    virtual bool Create(UserWindow& window) = 0;
    virtual void Destroy(UserWindow& window) = 0;
    virtual void Show(UserWindow& window, bool visible) = 0;
    virtual void Move(UserWindow& window) = 0;
    virtual void Present(UserWindow& window) = 0;
    virtual void Focus(UserWindow* window) = 0;
    // Window-system events turned into messages.
    virtual void Pump() = 0;
    virtual bool CursorPosition(POINT& screen) = 0;
    virtual bool KeyDown(int key, bool& down) = 0;
    // Screen position of a window's client origin.
    virtual bool ScreenOrigin(const UserWindow& window, POINT& origin) = 0;
    virtual bool ForeignClientRect(HWND foreign, RECT& rect) = 0;
};

struct UserTimer {
    HWND window;
    UINT_PTR id;
    UINT period;
    DWORD due;
};

struct UserState {
    std::map<std::string, std::unique_ptr<UserClass>> classes; // by lower-case name
    std::map<HWND, std::unique_ptr<UserWindow>> windows;
    std::deque<MSG> posted;
    std::vector<UserTimer> timers;
    HWND capture = nullptr;
    HWND focus = nullptr;
    std::map<int, bool> keys; // injected key state (headless)
    POINT cursor{0, 0};       // injected cursor position (headless), screen coordinates
    std::uintptr_t nextHandle = 0x20000;
    std::unique_ptr<UserBackend> backend; // null: headless
    bool backendChosen = false;
};

UserState& TheUserState();
UserWindow* UserFind(HWND window);
UserBackend* UserTheBackend();
// Installs (or with null removes) a backend; windows already made keep theirs.
void UserSetBackend(std::unique_ptr<UserBackend> backend);

// Routes a mouse message as the system does: to the capture window when there is one, with the
// point converted to its client coordinates. The point is in `window`'s client coordinates.
void UserDeliverMouse(HWND window, UINT message, POINT point);
// A key press or release to the focus window (WM_KEYDOWN then WM_CHAR, or WM_KEYUP).
void UserDeliverKey(int key, char character, bool down);
void UserSetKeyState(int key, bool down);

// WM_GETTEXT's answer: text copied into the buffer of lParam holding wParam characters.
LRESULT UserCopyText(const std::string& text, WPARAM capacity, LPARAM buffer);

LRESULT CALLBACK UserEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
