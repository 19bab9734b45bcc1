#pragma once
// The test module's view: 200 x 100, asks for a redraw on each idle while it sits in a host
// window, and counts what it draws.
#include "Platform/PlugInLibrary/CPlugInView.h"

class TestGainView : public CPlugInView {
public:
    TestGainView();

    void Idle() override;
    void Draw(const PlugInViewRect& area) override;
    void SetPort(DrawingPort* port) override;

private:
    void* mWindow = nullptr;
};
