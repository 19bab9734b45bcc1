#pragma once
// The host window a plug-in view opens in, as an X11 window: the drawing port handed to the
// module carries the window's id as its native window (what Linux plug-in windows take as their
// parent); the host pumps its events, asks the view to draw what was exposed and idles it every
// 30 ms.
#include <memory>

#include "Tools/PtHost/DrawingPort.h"

class PtInstance;

class PtHostWindow {
public:
    // Throws PtHostError without an X display ($DISPLAY), a view or its size.
    explicit PtHostWindow(PtInstance& instance);
    // Takes the port back from the view, then closes the window.
    ~PtHostWindow();

    // Idles the view for the given time; false once the user closed the window.
    bool IdleFor(int milliseconds);
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    PtHostWindow(const PtHostWindow&) = delete;
    PtHostWindow& operator=(const PtHostWindow&) = delete;

private:
    struct X11;
    PtInstance& mInstance;
    std::unique_ptr<X11> mX;
    DrawingPort mPort;
    int mWidth = 0;
    int mHeight = 0;
    bool mViewOpen = false;
};
