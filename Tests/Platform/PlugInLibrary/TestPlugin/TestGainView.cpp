#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainView.h"

#include "Platform/PlugInLibrary/DigiExt.h"

TestGainView::TestGainView() { SetSize({0, 0, 100, 200}); }

void TestGainView::Idle() {
    if (mWindow)
        RequestRedraw(0, 0);
}

void TestGainView::Draw(const PlugInViewRect&) {}

void TestGainView::SetPort(DrawingPort* port) {
    CPlugInView::SetPort(port);
    POINT offset{};
    DigiExt::GetPortOffset(port, &offset);
    // Only a port in a window at the view's own offset counts as open.
    mWindow = port && offset.x == 0 && offset.y == 0 ? DigiExt::GetPortNativeWindow(port) : nullptr;
}
