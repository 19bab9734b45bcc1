#pragma once
// An offscreen surface: a WinContext over a memory DC holding a bitmap, either empty or one of
// the module's bitmap resources.
#include <cstdint>

#include "VSTFramework/Source/Win/WinContext.h"

class OGWorld : public WinContext {
public:
    // Both throw AppFrame::ResAlloc when the DC or bitmap cannot be had, leaving nothing behind.
    OGWorld(const Rect& rect, HWND window);
    OGWorld(std::uint16_t bitmapId, HWND window);
    ~OGWorld() override;

    void GetBounds(Rect& bounds) override { bounds = mRect; }
    // A new, blank surface of the rectangle's size unless the size stays the same.
    void Resize(const Rect& rect);
    HBITMAP GetBitmap() const { return mBitmap; }

private:
    HWND mWindow;
    HBITMAP mBitmap = nullptr;
    Rect mRect;
};
