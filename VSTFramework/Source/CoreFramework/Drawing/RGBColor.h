#pragma once
#include <cstdint>

// A colour of three 16-bit components; the drawing layer uses the low byte of each.
struct RGBColor {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;

    // The 24-bit value drawn: red in the lowest byte, then green, then blue.
    std::uint32_t ToColorValue() const {
        return static_cast<std::uint32_t>(red & 0xFF) | (static_cast<std::uint32_t>(green & 0xFF) << 8) |
               (static_cast<std::uint32_t>(blue & 0xFF) << 16);
    }
    bool operator==(const RGBColor& o) const { return red == o.red && green == o.green && blue == o.blue; }
};
