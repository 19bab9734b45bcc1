/*
 * Declares the window side of the API: message numbers, key codes, styles, the structures handed
 * to window procedures, and the functions that create, drive and paint windows. A class registered
 * with a WNDPROC gives its windows their behaviour; messages then reach that procedure either by a
 * direct send or through Win32PumpWindowMessages, which delivers posted messages, timers and
 * paints. Nothing queued arrives unless the pump is called regularly. The plain API names are
 * macros for the ANSI functions, whose text is char strings.
 */
#pragma once
// Windows USER subset on Linux: window classes, windows and child windows, window procedures and
// messages, painting, timers, mouse capture, focus, key state, the "EDIT" control, the common
// file dialogs and the registry. Windows live in memory (headless) or, when an X display is
// available, as X11 windows, possibly inside a foreign X11 window given as the parent.
#include "Platform/Win32/Linux/Win32CommonDialogs.h"
#include "Platform/Win32/Linux/Win32Gdi.h"
#include "Platform/Win32/Linux/Win32MessageBox.h"
#include "Platform/Win32/Linux/Win32Registry.h"
#include "Platform/Win32/Linux/Win32Types.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// The registration functions report success through this 16-bit number; 0 means that the class was
// not registered.
typedef WORD ATOM;

// ---- Messages ----
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_CHILDACTIVATE 0x0022
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_CAPTURECHANGED 0x0215
// The first number free for a window class's own messages; the values below it belong to the
// system.
#define WM_USER 0x0400

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_SETMARGINS 0x00D3
#define EM_LIMITTEXT 0x00C5
// Both names are one number, so a switch over messages can have a case for only one of them.
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002

#define DLGC_WANTALLKEYS 0x0004

// Bits that are combined in the wParam of mouse messages: a left drag with Shift held gives 0x0001
// | 0x0004 = 0x0005. Test them with &, not with ==.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// ---- Virtual keys ----
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_RIGHT 0x27
#define VK_DELETE 0x2E
// The keys below reach the code only through the X11 key translation.
#define VK_CLEAR 0x0C
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_UP 0x26
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
// The other digits of the keypad follow in order, so digit n is VK_NUMPAD0 + n: 7 is 0x67, and 9
// is 0x69, just below VK_MULTIPLY.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_8 0xDF
#define VK_OEM_102 0xE2

// ---- Styles ----
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

// Zero, so it cannot be tested with &; a window is of this kind when neither WS_POPUP nor WS_CHILD
// is set.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_BORDER 0x00800000L

#define ES_LEFT 0x0000L
#define ES_MULTILINE 0x0004L
#define ES_AUTOHSCROLL 0x0080L
#define ES_WANTRETURN 0x1000L

#define SW_HIDE 0
#define SW_SHOW 5

// The predefined slots have negative indexes, which leaves zero and up for byte offsets into the
// extra window memory that a class asks for in cbWndExtra.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)

// A number carried in a pointer, not a string. Code that receives a cursor name must check
// IS_INTRESOURCE before it reads any characters.
#define IDC_ARROW MAKEINTRESOURCE(32512)

#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CLASS_DOES_NOT_EXIST 1411u
#define ERROR_CLASS_HAS_WINDOWS 1412u
#define ERROR_INVALID_WINDOW_HANDLE 1400u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASSA WNDCLASS;

// BeginPaint fills this in and EndPaint takes the same structure back, so keep it unchanged
// between the two calls.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// The fields run in the reverse order of the CreateWindowEx parameters, with cy before cx and y
// before x. Fill them by name, since a positional initialiser in the usual order would swap them
// without an error.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    // Signed, unlike the DWORD passed to CreateWindowEx, so a style with WS_POPUP reads as
    // negative here. Bit tests still work, but comparisons by size do not.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// The step through DWORD stops sign extension into the upper half of a 64-bit LPARAM:
// MAKELPARAM(5, -3) is 0xFFFD0005, not 0xFFFFFFFFFFFD0005.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
// The cast to short brings back the sign, so a low word of 0xFFFD reads as -3 and not 65533.
// Coordinates do go negative, for instance when a captured mouse moves left of the window.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// ---- Classes ----
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* windowClass);
// These macros replace the name wherever it appears, including a method that happens to be called
// the same. Such a method is renamed in the files that include this header and not in others,
// which shows up as a link error.
#define RegisterClass RegisterClassA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
#define LoadCursor LoadCursorA

// ---- Windows ----
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#define CreateWindowEx CreateWindowExA
// A macro that supplies 0 for the extended style, so there is no function of this name whose
// address could be taken.
#define CreateWindowA(c, n, s, x, y, w, h, p, m, i, a) CreateWindowExA(0, c, n, s, x, y, w, h, p, m, i, a)
#define CreateWindow CreateWindowA
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI ShowWindow(HWND window, int command);
HWND WINAPI GetParent(HWND window);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
// The value is pointer-sized, so an object's address fits whole in GWLP_USERDATA; passing it
// through a LONG would cut it to 32 bits.
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
// The count includes the terminating zero, so a buffer for the whole text needs
// GetWindowTextLength plus one.
int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount);
int WINAPI GetWindowTextLengthA(HWND window);
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA

// ---- Messages ----
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Use this to pass a message on to the procedure that was in place before a window was subclassed
// through GWLP_WNDPROC.
LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The message waits for the pump, so a pointer in its parameters must still be valid then; the
// address of a local variable will not be. SendMessage has no such wait and returns the
// procedure's result.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA

// Delivers what is due now: window-system events, posted messages, timers and paints.
// Linux hosts have no message loop of ours to drive windows; the editor's idle calls this.
void Win32PumpWindowMessages();
// Ends the modal dialogs owned by the window or its children now, as cancelled; the code that
// waits on them runs on to its end before this returns. A window that closes calls it before it
// takes down what that code still uses.
void Win32EndModalDialogs(HWND owner);

// ---- Painting ----
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
// Only marks an area as needing paint; the WM_PAINT follows from a later pump, or sooner through
// UpdateWindow.
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
BOOL WINAPI UpdateWindow(HWND window);

// ---- Timers ----
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// Timers are delivered by the pump, so the interval is a lower limit: a 10 ms timer pumped each 50
// ms runs at the slower pace.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// ---- Mouse, keyboard, focus ----
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture();
HWND WINAPI GetCapture();
BOOL WINAPI GetCursorPos(LPPOINT point);
// The top bit says that the key is down, which makes the SHORT negative; test for < 0 or & 0x8000,
// since other bits may be set as well.
SHORT WINAPI GetAsyncKeyState(int key);
SHORT WINAPI GetKeyState(int key);
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus();
