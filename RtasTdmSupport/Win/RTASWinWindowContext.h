#pragma once
// The editor's child window inside the Pro Tools host window: centred horizontally unless it
// fills the host's width, at the bottom of the host's client area, untitled. The system mouse
// capture goes back to the window that had it before a press, messages the editor does not
// handle go to the host window's default procedure, and the in-place text entry sits over the
// read-out in window coordinates and gives the keyboard focus back when it ends.
#include "RtasTdmSupport/Win/PTWindowContext.h"
#include "VSTFramework/Source/Win/WinWindowContext.h"

class RTASWinWindowContext : public WinWindowContext, public PTWindowContext {
public:
    // Throws AppFrame::ResAlloc when the window cannot be made.
    RTASWinWindowContext(HWND hostWindow, PluginUIRoot* root, const Rect& bounds);
    ~RTASWinWindowContext() override;

    // PTWindowContext
    void IdleHook() override;
    void WindowOffsetHook(std::int16_t x, std::int16_t y) override;

    const Point& GetDrawingOrigin() const { return mDrawingOrigin; }
    HWND GetHostWindow() const { return mHostWindow; }

    struct Placement {
        int x;
        int y; // in the host's client area
        Point drawingOrigin;
    };
    // Where an editor of the bounds goes in a host client rectangle.
    static Placement Place(const Rect& bounds, const RECT& hostClient);

protected:
    bool IsIgnoredMessage(UINT message) override;
    LRESULT DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CaptureSystemMouse() override;
    void ReleaseSystemMouse() override;
    TextEditPlacement PlaceTextEdit(const Rect& area) override;
    void OnTextEditOpened(HWND control) override;
    void OnTextEditEnded() override;

private:
    HWND mHostWindow;
    std::int32_t mVerticalOffset = 0;
    std::int32_t mClientWidth = 0;
    HWND mFocusBeforeTextEdit = nullptr;
    HWND mCaptureBeforePress = nullptr;
    Point mDrawingOrigin{0, 0};
};
