#pragma once
// The editor root inside Pro Tools: opened in the host window that the port gives, painted,
// pressed and idled through the view bridge, showing the host's control highlights and telling
// the host when the user grabs and lets go of a parameter's control.
#include <functional>

#include "RtasTdmSupport/Win/QRBPTPluginViewInterface.h"
#include "VSTFramework/Source/PluginUIRoot.h"

class QRBPTPluginViewBridge;

class QRBPTPluginView : public PluginUIRoot, public QRBPTPluginViewInterface {
public:
    // redraw asks the host to redraw the whole view.
    QRBPTPluginView(PluginCore* core, Client* client, std::function<void()> redraw, QRBPTPluginViewBridge* bridge);
    ~QRBPTPluginView() override;

    // QRBPTPluginViewInterface
    bool OpenView(HWND window, std::int16_t x, std::int16_t y) override;
    bool IsViewOpen() override;
    void DrawView(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) override;
    void ViewMouseDown(std::int16_t x, std::int16_t y) override;
    void IdleView() override;
    void CloseView() override;
    // Colours 1 to 3 pass; any other shows no colour.
    void SetControlHighlight(std::int32_t index, bool highlighted, std::int16_t colour) override;
    void GetViewSize(std::int16_t* width, std::int16_t* height) override;
    void SetWindowOffset(std::int16_t x, std::int16_t y) override;

    // PluginUIRoot
    void GetWindowOrigin(Point& origin) override;
    bool DisablesOffscreenDrawing() override;
    OGWorld* CreatePicture(int resourceId) override;
    OGWorld* CreateOffscreen(const Rect& rect) override;
    void OnCaptureStarted(Frame* frame) override;
    void OnCaptureEnded(Frame* frame) override;
    DrawContext* CreateWindowContext() override;

    HWND GetHostWindow() const { return mHostWindow; }
    void RequestRedraw() const;

private:
    void TouchFrameParameters(Frame* frame, bool touched);
    HWND SurfaceWindow();

    HWND mHostWindow = nullptr;
    Point mOrigin{0, 0};
    Client* mClient;
    std::function<void()> mRedraw;
    QRBPTPluginViewBridge* mBridge;
};
