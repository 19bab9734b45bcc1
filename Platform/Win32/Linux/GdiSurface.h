#pragma once
// The pixels behind a device context: a 32-bit buffer of 0x00RRGGBB values (the memory layout of a
// 32-bit Windows DIB), with a row stride that is negative for bottom-up buffers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct GdiSurface {
    int width = 0;
    int height = 0;
    std::uint32_t* pixels = nullptr; // row 0 (the top row)
    std::ptrdiff_t stride = 0;       // in pixels
    std::vector<std::uint32_t> storage;
    bool dirty = false; // drawn on since the window layer last showed it
    // The box drawn on since then (left, top, right, bottom); empty while clean.
    int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;

    std::uint32_t* Row(int y) const { return pixels + y * stride; }
    // Drawn on within the box.
    void Touch(int left, int top, int right, int bottom) {
        if (left >= right || top >= bottom)
            return;
        if (!dirty || dirtyLeft >= dirtyRight) {
            dirtyLeft = left, dirtyTop = top, dirtyRight = right, dirtyBottom = bottom;
        } else {
            dirtyLeft = left < dirtyLeft ? left : dirtyLeft;
            dirtyTop = top < dirtyTop ? top : dirtyTop;
            dirtyRight = right > dirtyRight ? right : dirtyRight;
            dirtyBottom = bottom > dirtyBottom ? bottom : dirtyBottom;
        }
        dirty = true;
    }
    void Clean() {
        dirty = false;
        dirtyLeft = dirtyTop = dirtyRight = dirtyBottom = 0;
    }

    // A top-down surface owning its zero-filled pixels; null when the memory is refused.
    static std::shared_ptr<GdiSurface> Make(int width, int height);
};

// Pixel value <-> COLORREF (0x00BBGGRR).
inline std::uint32_t GdiPixelFromColor(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
inline std::uint32_t GdiColorFromPixel(std::uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}
