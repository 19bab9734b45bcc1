#pragma once
// The library's plug-in view of one instance: carries the host's idle, draw and port calls to
// the editor root (each between the library's save and restore of the drawing port), opens and
// closes the editor in the port's window, passes the host's highlights in and the editor's
// touch and release of parameters out.
#include "Platform/PlugInLibrary/CPlugInView.h"
#include "Platform/Win32/Win32.h"
#include "RtasTdmSupport/Win/QRBPTPluginViewInterface.h"

class PluginCore;
class QRBPTProcess;
class QRBPTPluginView;

class QRBPTPluginViewBridge : public CPlugInView, public QRBPTPluginViewInterface::Client {
public:
    QRBPTPluginViewBridge(QRBPTProcess* process, PluginCore* core);
    ~QRBPTPluginViewBridge() override;

    // CPlugInView
    void Idle() override;
    void Draw(const PlugInViewRect& area) override;
    void SetPort(DrawingPort* port) override;

    void OpenView(HWND window);
    void CloseView();
    bool IsViewOpen();
    void SetControlHighlight(std::int32_t index, bool highlighted, std::int16_t colour);

    // Client
    void TouchParameter(std::int32_t index, bool touched) override;

    QRBPTPluginViewInterface* GetView() const;

private:
    QRBPTProcess* mProcess;
    POINT mOrigin{0, 0};
    POINT mPortOffset{0, 0};
    QRBPTPluginView* mView;
};
