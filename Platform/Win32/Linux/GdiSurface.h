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

    std::uint32_t* Row(int y) const { return pixels + y * stride; }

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
