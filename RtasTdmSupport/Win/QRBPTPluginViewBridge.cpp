/*
 * Joins the library's plug-in view to the editor root, which it creates and deletes. Host calls
 * that paint, idle or change the editor go inward under a PortScope, while touches go outward to
 * the process as control numbers. SetPort notes the port's offset and OpenView hands it on, so the
 * port has to be set first.
 */
#include "RtasTdmSupport/Win/QRBPTPluginViewBridge.h"

#include "Platform/PlugInLibrary/DigiExt.h"
#include "RtasTdmSupport/Win/PTControlIds.h"
#include "RtasTdmSupport/Win/QRBPTPluginView.h"
#include "RtasTdmSupport/Win/QRBPTProcess.h"

namespace {

// The view's port is the current drawing port while the editor runs.
class PortScope {
public:
    // Restoring in the destructor covers the path on which the editor throws.
    explicit PortScope(CPlugInView* view) : mView(view) { mView->SavePort(); }
    ~PortScope() { mView->RestorePort(); }
    PortScope(const PortScope&) = delete;
    PortScope& operator=(const PortScope&) = delete;

private:
    CPlugInView* mView;
};

} // namespace

QRBPTPluginViewBridge::QRBPTPluginViewBridge(QRBPTProcess* process, PluginCore* core)
    : mProcess(process), mView(new QRBPTPluginView(
                             core, this, [this] { RequestRedraw(0, 0); }, this)) {
    // The view's rectangle takes height before width: an editor 600 wide and 400 high gives {0, 0,
    // 400, 600}.
    std::int16_t width = 0, height = 0;
    mView->GetViewSize(&width, &height);
    SetSize(PlugInViewRect{0, 0, height, width});
}

QRBPTPluginViewBridge::~QRBPTPluginViewBridge() {
    PortScope port(this);
    delete mView;
}

QRBPTPluginViewInterface* QRBPTPluginViewBridge::GetView() const { return mView; }

void QRBPTPluginViewBridge::Idle() {
    PortScope port(this);
    mView->IdleView();
}

void QRBPTPluginViewBridge::Draw(const PlugInViewRect& area) {
    PortScope port(this);
    mView->DrawView(area.left, area.top, area.right, area.bottom);
}

void QRBPTPluginViewBridge::SetPort(DrawingPort* port) {
    // A null port leaves the last offset in place.
    if (port)
        DigiExt::GetPortOffset(port, &mPortOffset);
    CPlugInView::SetPort(port);
}

void QRBPTPluginViewBridge::OpenView(HWND window) {
    PortScope port(this);
    mView->OpenView(window, std::int16_t(mOrigin.x), std::int16_t(mOrigin.y));
    // Comes after the opening, because the root passes the offset straight to its window context.
    mView->SetWindowOffset(std::int16_t(mPortOffset.x), std::int16_t(mPortOffset.y));
}

void QRBPTPluginViewBridge::CloseView() {
    PortScope port(this);
    mView->CloseView();
}

bool QRBPTPluginViewBridge::IsViewOpen() { return mView->IsViewOpen(); }

void QRBPTPluginViewBridge::SetControlHighlight(std::int32_t index, bool highlighted, std::int16_t colour) {
    PortScope port(this);
    mView->SetControlHighlight(index, highlighted, colour);
}

void QRBPTPluginViewBridge::TouchParameter(std::int32_t index, bool touched) {
    // Index 5 reaches the host as control 7.
    const std::int32_t control = index + PTControlIds::kFirstParameterControl;
    if (touched)
        mProcess->TouchControl(control);
    else
        mProcess->ReleaseControl(control);
}
