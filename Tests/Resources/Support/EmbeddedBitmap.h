/*
 * Finds a bitmap resource by id, decodes its header once and then computes each pixel's address on
 * demand, without copying the picture. Every pixel read combines header size, stride and row
 * order, so the header must be decoded before At or Stride is used. Coordinates are not checked;
 * callers keep them inside the picture.
 */
#pragma once
// Reads an embedded bitmap resource straight from its payload (BITMAPINFOHEADER, bottom-up rows
// padded to 4 bytes), without the GDI layer, so tests can look at every pixel.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/Win32Resources.h"
#include "Resources/ThrumvaneResources.h"

namespace ResourceTesting {

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Pixel&) const = default;
    // The weights add up to 1, so the result runs from 0 to 255; pure red gives about 54.
    double Luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

struct BitmapHeader {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    // Taken from the resource entry, not from the header bytes.
    std::size_t payloadSize = 0;
};

class EmbeddedBitmap {
public:
    explicit EmbeddedBitmap(unsigned id) {
        RegisterThrumvaneResources();
        // Type 2 is RT_BITMAP. Registration comes first so that the lookup can find the entry, and
        // 40 bytes is the size of a BITMAPINFOHEADER.
        const Win32ResourceEntry* entry = Win32FindResourceEntry(2, id);
        if (!entry || !entry->data || entry->size < 40)
            throw std::runtime_error("no bitmap resource " + std::to_string(id));
        mData = entry->data;
        mHeader.headerSize = U32(0);
        mHeader.width = static_cast<std::int32_t>(U32(4));
        mHeader.height = static_cast<std::int32_t>(U32(8));
        mHeader.planes = U16(12);
        mHeader.bitCount = U16(14);
        mHeader.compression = U32(16);
        mHeader.payloadSize = entry->size;
    }

    const BitmapHeader& Header() const { return mHeader; }
    int Width() const { return mHeader.width; }
    int Height() const { return mHeader.height; }
    std::size_t Stride() const {
        // Rounds up to a multiple of 4: 5 pixels of 24 bits take 15 bytes and give a stride of 16.
        return (static_cast<std::size_t>(mHeader.width) * (mHeader.bitCount / 8) + 3) & ~std::size_t{3};
    }

    // (x, y) with y downwards, as the editor addresses the picture.
    Pixel At(int x, int y) const {
        // The last stored row is the top one, so y 0 maps to height - 1.
        const std::size_t row = static_cast<std::size_t>(mHeader.height - 1 - y);
        const unsigned char* p =
            mData + mHeader.headerSize + row * Stride() + static_cast<std::size_t>(x) * (mHeader.bitCount / 8);
        // Pixels are stored blue, green, red.
        return Pixel{p[2], p[1], p[0]};
    }

private:
    std::uint32_t U32(std::size_t at) const {
        return mData[at] | (mData[at + 1] << 8) | (mData[at + 2] << 16) |
               (static_cast<std::uint32_t>(mData[at + 3]) << 24);
    }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(mData[at] | (mData[at + 1] << 8)); }

    const unsigned char* mData = nullptr;
    BitmapHeader mHeader;
};

// Mean luminance of a rectangle.
inline double MeanLuminance(const EmbeddedBitmap& bitmap, int x, int y, int w, int h) {
    double sum = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            sum += bitmap.At(i, j).Luminance();
    // The rectangle must not be empty, as its area is the divisor.
    return sum / (static_cast<double>(w) * h);
}

} // namespace ResourceTesting
