// The editor window: class registration, the window and its timer, the window procedure and the
// routing of paint, timer and mouse messages.
#include "VSTFramework/Source/Win/WinWindowContext.h"

#include <algorithm>
#include <new>
#include <optional>

#include "Platform/Win32/KeptToProcessEnd.h"
#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/RegistryKeyBase.h"

namespace {

// Built at first use; never destroyed, so a window closed during unload still finds it.
std::vector<WinWindowContext*>& Contexts() {
    static auto* contexts = KeptToProcessEnd(new std::vector<WinWindowContext*>);
    return *contexts;
}

// The top bit tells whether the key is down now; the low bit, about earlier presses, is masked
// out.
bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A drawing scope when there is a root to open it on.
class OptionalScope {
public:
    // With no root the scope stays empty and the message handling goes on without it.
    OptionalScope(PluginUIRoot* root, bool flush) {
        if (root)
            mScope.emplace(root, flush);
    }

private:
    std::optional<PluginUIRoot::DrawingScope> mScope;
};

} // namespace

WinWindowContext::WinWindowContext(PluginUIRoot* root, const Rect& bounds)
    : mRecentDirectoriesKey(RegistryKeyBase() + "Recent Directories\\"), mRoot(root), mBounds(bounds) {}

WinWindowContext::~WinWindowContext() {
    if (mTextEditControl) {
        // The client is told nothing: the frames have gone before the window.
        HWND control = mTextEditControl;
        // Clearing the member and the user data and restoring the control's own procedure come
        // before DestroyWindow, so that its last messages, such as a focus loss, do not reach this
        // half-destroyed context.
        mTextEditControl = nullptr;
        SetWindowLongPtr(control, GWLP_USERDATA, 0);
        if (mTextEditProcedure)
            SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mTextEditProcedure));
        DestroyWindow(control);
    }
    delete mTextEditUser;
    mTextEditUser = nullptr;
    // Has to happen here and not later: ~WinContext deletes the pens, brushes and fonts, which
    // must be out of the window's device context by then.
    DestroyEditorWindow();
}

const std::vector<WinWindowContext*>& WinWindowContext::GetOpenContexts() { return Contexts(); }

void WinWindowContext::DeliverWindowMessages() {
#if !defined(_WIN32)
    // Delivering can run code that calls in here again; the flag stops that, and Done clears it
    // even when the delivery throws.
    static bool delivering = false;
    if (delivering || Contexts().empty())
        return;
    delivering = true;
    struct Done {
        ~Done() { delivering = false; }
    } done;
    Win32PumpWindowMessages();
#endif
}

// Compares addresses only and does not read through context, so a pointer to a destroyed context
// may be asked about.
bool WinWindowContext::IsOpenContext(const WinWindowContext* context) {
    const auto& list = Contexts();
    return std::find(list.begin(), list.end(), context) != list.end();
}

// ---- the window ----

void WinWindowContext::CreateEditorWindow(const WindowPlacement& placement) {
    if (mWindow)
        return;
    HINSTANCE instance = GetModuleInstance();
    // An empty list means that no context has a window of the class, so this call registers it
    // and, on failure, undo unregisters it again.
    const bool registers = Contexts().empty();
    if (registers) {
        WNDCLASS wc{};
        wc.style = placement.classStyle;
        wc.lpfnWndProc = WindowProcedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kWindowClassName;
        if (!RegisterClass(&wc))
            throw AppFrame::ResAlloc();
    }
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    auto undo = [&](HWND window) {
        if (window)
            DestroyWindow(window);
        if (registers)
            UnregisterClass(kWindowClassName, instance);
    };
    // Messages sent during creation find no context in the user data yet and get the default
    // handling.
    HWND window = CreateWindowEx(0, kWindowClassName, placement.title ? placement.title : "", WS_CHILD | WS_VISIBLE,
                                 placement.x, placement.y, ToInt16(placement.width), ToInt16(placement.height),
                                 placement.parent, nullptr, instance, nullptr);
    if (!window) {
        undo(nullptr);
        throw AppFrame::ResAlloc();
    }
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    HDC dc = ::GetDC(window);
    if (!dc) {
        undo(window);
        throw AppFrame::ResAlloc();
    }
    // The context's address serves as the timer id; the WM_TIMER handling compares it with wParam.
    if (!SetTimer(window, reinterpret_cast<UINT_PTR>(this), kTimerPeriod, nullptr)) {
        ReleaseDC(window, dc);
        undo(window);
        throw AppFrame::ResAlloc();
    }
    try {
        Contexts().push_back(this);
    } catch (...) {
        KillTimer(window, reinterpret_cast<UINT_PTR>(this));
        ReleaseDC(window, dc);
        undo(window);
        throw;
    }
    // Members are set only once nothing can fail any more, so after a throw mWindow is null and
    // DestroyEditorWindow has nothing to undo.
    mTimerRunning = true;
    mWindow = window;
    mDC = dc;
}

void WinWindowContext::DestroyEditorWindow() noexcept {
    if (!mWindow)
        return;
    HWND window = mWindow;
    if (mDC) {
        // Our pens, brushes and fonts must not stay selected when WinContext deletes them.
        SelectObject(mDC, GetStockObject(BLACK_PEN));
        SelectObject(mDC, GetStockObject(NULL_BRUSH));
        SelectObject(mDC, GetStockObject(SYSTEM_FONT));
        ReleaseDC(window, mDC);
        mDC = nullptr;
    }
    if (mTimerRunning)
        KillTimer(window, reinterpret_cast<UINT_PTR>(this));
    mTimerRunning = false;
    // Nothing reaches this context from the window's last messages.
    SetWindowLongPtr(window, GWLP_USERDATA, 0);
    if (GetCapture() == window)
        ReleaseCapture();
    DestroyWindow(window);
    mWindow = nullptr;
    // The context leaves the list after its window is gone; when the list becomes empty no window
    // uses the class any more, and the next CreateEditorWindow registers it anew.
    auto& list = Contexts();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty())
        UnregisterClass(kWindowClassName, GetModuleInstance());
}

LRESULT CALLBACK WinWindowContext::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* context = reinterpret_cast<WinWindowContext*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (!context)
        return DefWindowProc(window, message, wParam, lParam);
    // An exception must not travel through the system's calling code, so it ends here: it is
    // reported and the message is answered 0.
    try {
        return context->WindowMessage(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        context->ReportWindowError(true);
    } catch (...) {
        context->ReportWindowError(false);
    }
    return 0;
}

LRESULT WinWindowContext::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    BeforeWindowMessage();
    if (IsIgnoredMessage(message))
        return 0;
    switch (message) {
    case WM_PAINT:
    case WM_TIMER:
    case WM_MOUSEMOVE:
        HandleMessage(message, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Captured before the press is handled, so moves and the release still arrive when the
        // pointer leaves the window during a drag.
        CaptureSystemMouse();
        HandleMessage(message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        // The system capture goes also when the editor's release handling throws.
        struct Release {
            WinWindowContext* context;
            ~Release() { context->ReleaseSystemMouse(); }
        } release{this};
        HandleMessage(message, wParam, lParam);
        return 0;
    }
    default:
        return DefaultMessage(message, wParam, lParam);
    }
}

// Only mouse messages carry a position in lParam; paint and timer ignore it. A low word of 0xFFFB,
// for instance, becomes x = -5.
void WinWindowContext::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Client coordinates as signed 16 bits: captured moves may lie left of or above the window.
    const Point where{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint marks the update region as painted, which stops further WM_PAINT messages for
        // it, and End closes the paint even if painting throws. The whole of mBounds is painted,
        // not just the update rectangle.
        BeginPaint(mWindow, &ps);
        struct End {
            HWND window;
            PAINTSTRUCT* ps;
            ~End() { EndPaint(window, ps); }
        } end{mWindow, &ps};
        PaintEditor(mBounds);
        break;
    }
    case WM_TIMER:
        // A timer with another id, or one for a context that has left the list, is dropped.
        if (!IsOpenContext(this) || wParam != reinterpret_cast<WPARAM>(this))
            break;
        if (mCapturer)
            mCapturer->CaptureIdle();
        else
            EditorTimer();
        break;
    case WM_MOUSEMOVE: {
        OptionalScope scope(mRoot, false);
        if (MouseCapturer* target = mCapturer ? mCapturer : mRoot)
            target->CaptureMouseMoved(where);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        OptionalScope scope(mRoot, false);
        // Set before the press is passed on, so that IsControlDown already counts the right button
        // in the editor's handling.
        if (message == WM_RBUTTONDOWN)
            mControlLatch = true;
        if (mTextEditControl) {
            // The open entry keeps presses inside it; any other press only ends it.
            if (!IsInTextEditRect(where.x, where.y))
                EndTextEdit(false);
            break;
        }
        EditorMouseDown(where.x, where.y);
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        OptionalScope scope(mRoot, false);
        if (message == WM_RBUTTONUP)
            mControlLatch = false;
        // The release ends the capture.
        MouseCapturer* target = mCapturer ? mCapturer : mRoot;
        // Cleared before the call: a capturer set during CaptureMouseUp stays in place.
        mCapturer = nullptr;
        if (target)
            target->CaptureMouseUp(where);
        break;
    }
    default:
        break;
    }
}

// These messages do not reach DefaultMessage either. For WM_ERASEBKGND that means nothing is
// erased and the painting itself has to cover the window.
bool WinWindowContext::IsIgnoredMessage(UINT message) {
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_ERASEBKGND:
    case WM_SHOWWINDOW:
    case WM_CHILDACTIVATE:
    case WM_NCACTIVATE:
        return true;
    default:
        return false;
    }
}

LRESULT WinWindowContext::DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(mWindow, message, wParam, lParam);
}

void WinWindowContext::CaptureSystemMouse() { SetCapture(mWindow); }

void WinWindowContext::ReleaseSystemMouse() {
    // Another window may hold the capture by now; it is left alone.
    if (GetCapture() == mWindow)
        ReleaseCapture();
}

void WinWindowContext::PaintEditor(const Rect& area) {
    if (!mRoot)
        return;
    // Frames draw only inside a scope.
    PluginUIRoot::DrawingScope scope(mRoot, false);
    mRoot->Paint(&area);
}

void WinWindowContext::EditorMouseDown(int x, int y) {
    if (mRoot)
        mRoot->MouseDown(x, y);
}

void WinWindowContext::EditorTimer() {
    if (mRoot)
        mRoot->CaptureIdle();
}

// The root may be null, in which case the error is reported without a core.
void WinWindowContext::ReportWindowError(bool outOfMemory) noexcept {
    PluginUIRoot::ReportError(mRoot ? mRoot->GetCore() : nullptr, "An unknown error occurred.",
                              outOfMemory ? "There is insufficient memory available." : "", 0, 2);
}

// ---- DrawContext ----

void WinWindowContext::GetMousePosition(Point& where) {
    // GetCursorPos gives screen coordinates; they stay so without a window.
    POINT p{0, 0};
    GetCursorPos(&p);
    if (mWindow)
        ScreenToClient(mWindow, &p);
    where = Point{ToInt16(p.x), ToInt16(p.y)};
}

// The latch does not enter IsControlShiftDown: right button plus Shift, without the Ctrl key,
// reads as Ctrl true, Shift true and the pair false.
bool WinWindowContext::IsControlDown() {
    if (IsControlShiftDown())
        return false;
    return KeyDown(VK_CONTROL) || mControlLatch;
}

bool WinWindowContext::IsShiftDown() {
    if (IsControlShiftDown())
        return false;
    return KeyDown(VK_SHIFT);
}

bool WinWindowContext::IsControlShiftDown() { return KeyDown(VK_CONTROL) && KeyDown(VK_SHIFT); }

void WinWindowContext::ValidateRect(const Rect& rect) {
    if (!mWindow)
        return;
    const RECT r = ToRECT(rect);
    ::ValidateRect(mWindow, &r);
}

// The final FALSE asks for no erasing before the repaint, in line with the ignored WM_ERASEBKGND.
void WinWindowContext::InvalidateRect(const Rect& rect) {
    if (!mWindow)
        return;
    const RECT r = ToRECT(rect);
    ::InvalidateRect(mWindow, &r, FALSE);
}
