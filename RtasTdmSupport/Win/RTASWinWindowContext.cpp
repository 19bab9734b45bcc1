#include "RtasTdmSupport/Win/RTASWinWindowContext.h"

RTASWinWindowContext::Placement RTASWinWindowContext::Place(const Rect& bounds, const RECT& hostClient) {
    const std::int32_t height = std::int16_t(bounds.bottom - bounds.top);
    const std::int32_t width = std::int16_t(bounds.right - bounds.left);
    const std::int32_t verticalOffset = hostClient.bottom - hostClient.top - height;
    const std::int32_t clientWidth = hostClient.right - hostClient.left;
    const std::int32_t x = width == clientWidth ? bounds.left : (clientWidth - width) / 2;
    return Placement{x, hostClient.top + verticalOffset, Point{x, verticalOffset}};
}

RTASWinWindowContext::RTASWinWindowContext(HWND hostWindow, PluginUIRoot* root, const Rect& bounds)
    : WinWindowContext(root, bounds), mHostWindow(hostWindow) {
    RECT client{0, 0, 0, 0};
    // A host window whose client area cannot be read is taken as the editor's own size.
    if (!GetClientRect(hostWindow, &client))
        client = RECT{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    const Placement place = Place(bounds, client);
    mVerticalOffset = place.drawingOrigin.y;
    mClientWidth = client.right - client.left;
    WinWindowContext::SetOrigin(place.drawingOrigin);
    mDrawingOrigin = place.drawingOrigin;
    CreateEditorWindow(WindowPlacement{hostWindow, place.x, place.y, std::int16_t(bounds.right - bounds.left),
                                       std::int16_t(bounds.bottom - bounds.top), "",
                                       CS_OWNDC | CS_HREDRAW | CS_VREDRAW});
}

RTASWinWindowContext::~RTASWinWindowContext() = default;

void RTASWinWindowContext::IdleHook() {}

void RTASWinWindowContext::WindowOffsetHook(std::int16_t x, std::int16_t y) {
    mDrawingOrigin = Point{x, y};
    SetOrigin(mDrawingOrigin);
}

bool RTASWinWindowContext::IsIgnoredMessage(UINT message) {
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_ERASEBKGND:
    case WM_SHOWWINDOW:
    case WM_KEYDOWN:
    case WM_CHAR:
        return true;
    default:
        return false;
    }
}

LRESULT RTASWinWindowContext::DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(mHostWindow ? mHostWindow : mWindow, message, wParam, lParam);
}

void RTASWinWindowContext::CaptureSystemMouse() {
    HWND previous = SetCapture(mWindow);
    if (previous != mWindow)
        mCaptureBeforePress = previous;
}

void RTASWinWindowContext::ReleaseSystemMouse() {
    if (GetCapture() != mWindow)
        return;
    ReleaseCapture();
    HWND previous = mCaptureBeforePress;
    mCaptureBeforePress = nullptr;
    if (previous)
        SetCapture(previous);
}

WinWindowContext::TextEditPlacement RTASWinWindowContext::PlaceTextEdit(const Rect& area) {
    const Rect entry{area.left - mDrawingOrigin.x - 1, area.top - mDrawingOrigin.y - 2, area.right - mDrawingOrigin.x,
                     area.bottom - mDrawingOrigin.y + 4};
    return TextEditPlacement{entry,
                             entry.left,
                             entry.top,
                             area.right - area.left + 1,
                             area.bottom - area.top + 6,
                             WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL};
}

void RTASWinWindowContext::OnTextEditOpened(HWND control) {
    ShowWindow(control, SW_SHOW);
    mFocusBeforeTextEdit = SetFocus(control);
    ::InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
}

void RTASWinWindowContext::OnTextEditEnded() {
    HWND previous = mFocusBeforeTextEdit;
    mFocusBeforeTextEdit = nullptr;
    if (previous)
        SetFocus(previous);
}
