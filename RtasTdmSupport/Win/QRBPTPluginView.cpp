/*
 * Runs the shared editor root inside a window that the host provides. OpenView records that window
 * and the origin, from which CreateWindowContext and GetWindowOrigin later answer. Work that
 * belongs to the window is reached by casting the current window context to the type needed, and
 * is left out if the cast fails. Mouse capture travels the other way, out to the client, as touch
 * and release of the frame's parameters.
 */
#include "RtasTdmSupport/Win/QRBPTPluginView.h"

#include <utility>

#include "RtasTdmSupport/Win/PTWindowContext.h"
#include "RtasTdmSupport/Win/RTASWinWindowContext.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/Win/OGWorld.h"
#include "VSTFramework/Source/Win/WinWindowContext.h"

namespace {

// A null core gives an empty rectangle; a size of (600, 400) gives right 600 and bottom 400.
Rect EditorBounds(PluginCore* core) {
    const std::pair<int, int> size = core ? core->GetEditorSize() : std::pair<int, int>{0, 0};
    return Rect{0, 0, std::int16_t(size.first), std::int16_t(size.second)};
}

} // namespace

QRBPTPluginView::QRBPTPluginView(PluginCore* core, Client* client, std::function<void()> redraw,
                                 QRBPTPluginViewBridge* bridge)
    : PluginUIRoot(core, EditorBounds(core)), mClient(client), mRedraw(std::move(redraw)), mBridge(bridge) {}

QRBPTPluginView::~QRBPTPluginView() = default;

bool QRBPTPluginView::OpenView(HWND window, std::int16_t x, std::int16_t y) {
    // A new port replaces the window of an open editor.
    if (IsOpen())
        Close();
    // Both must be stored before Open, since CreateWindowContext builds on the host window.
    mHostWindow = window;
    mOrigin = Point{x, y};
    return Open();
}

bool QRBPTPluginView::IsViewOpen() { return IsOpen(); }

void QRBPTPluginView::DrawView(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
    // The scope is set up inside the try as well, so whatever it or the painting throws ends here
    // and the frame is simply not finished.
    try {
        DrawingScope scope(this, true);
        const Rect area{left, top, right, bottom};
        Paint(&area);
    } catch (...) {
    }
}

void QRBPTPluginView::ViewMouseDown(std::int16_t x, std::int16_t y) {
    DrawingScope scope(this, true);
    MouseDown(x, y);
}

void QRBPTPluginView::IdleView() {
    // Linux hosts run no message loop of ours: the editor window's messages come from here.
    WinWindowContext::DeliverWindowMessages();
    // Tested after the delivery, so that an editor closed by one of those messages is not idled.
    if (!IsOpen())
        return;
    DrawingScope scope(this, true);
    // In Win32 this reports a capture by any window of the calling thread. HostIdle is held back
    // as long as it lasts.
    if (GetCapture()) {
        if (auto* context = dynamic_cast<PTWindowContext*>(GetWindowContext()))
            context->IdleHook();
    } else {
        HostIdle();
    }
}

void QRBPTPluginView::CloseView() { Close(); }

void QRBPTPluginView::SetControlHighlight(std::int32_t index, bool highlighted, std::int16_t colour) {
    // A colour out of range does not cancel the highlight: 7 with highlighted true is passed on as
    // true with colour 0.
    const std::int32_t shown = colour >= 1 && colour <= 3 ? colour : 0;
    SetParameterHilite(index, highlighted, shown);
}

void QRBPTPluginView::GetViewSize(std::int16_t* width, std::int16_t* height) {
    const Rect bounds = GetBounds();
    if (width)
        *width = std::int16_t(bounds.right - bounds.left);
    if (height)
        *height = std::int16_t(bounds.bottom - bounds.top);
}

void QRBPTPluginView::SetWindowOffset(std::int16_t x, std::int16_t y) {
    // Without a fitting context the offset is dropped, not kept, so this has to follow OpenView.
    if (auto* context = dynamic_cast<PTWindowContext*>(GetWindowContext()))
        context->WindowOffsetHook(x, y);
}

void QRBPTPluginView::GetWindowOrigin(Point& origin) { origin = mOrigin; }

bool QRBPTPluginView::DisablesOffscreenDrawing() { return false; }

// Surfaces are made compatible with the editor's own window: the host's window may belong to
// another toolkit (an X11 window on Linux) whose device context cannot be had.
HWND QRBPTPluginView::SurfaceWindow() {
    auto* context = dynamic_cast<WinWindowContext*>(GetWindowContext());
    return context ? context->GetWindow() : nullptr;
}

OGWorld* QRBPTPluginView::CreatePicture(int resourceId) {
    return new OGWorld(static_cast<std::uint16_t>(resourceId), SurfaceWindow());
}

OGWorld* QRBPTPluginView::CreateOffscreen(const Rect& rect) { return new OGWorld(rect, SurfaceWindow()); }

void QRBPTPluginView::OnCaptureStarted(Frame* frame) {
    PluginUIRoot::OnCaptureStarted(frame);
    TouchFrameParameters(frame, true);
}

void QRBPTPluginView::OnCaptureEnded(Frame* frame) {
    PluginUIRoot::OnCaptureEnded(frame);
    TouchFrameParameters(frame, false);
}

void QRBPTPluginView::TouchFrameParameters(Frame* frame, bool touched) {
    // The client is optional; without one the capture stays within the editor.
    if (!mClient || !frame)
        return;
    // A copy: the host's answer may change the registrations.
    const std::vector<std::int32_t> indices = GetFrameParameters(frame);
    for (std::int32_t index : indices)
        mClient->TouchParameter(index, touched);
}

DrawContext* QRBPTPluginView::CreateWindowContext() { return new RTASWinWindowContext(mHostWindow, this, GetBounds()); }

void QRBPTPluginView::RequestRedraw() const {
    if (mRedraw)
        mRedraw();
}
