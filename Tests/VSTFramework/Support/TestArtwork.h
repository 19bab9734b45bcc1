#pragma once
// The framework tests' own bitmaps under the ids the framework's frames and the tests draw from:
// 2200 (about picture, 632 x 419), 5555 (editor skin, 720 x 515), 8000 and 8001 (error frame
// pictures, 260 x 100). Every pixel differs from its neighbours and is light, so that a picture
// drawn from a wrong place shows and dark text stands out; the skin's masks (the slider thumb's
// at (646, 50), the floating image's at (560, 480) and its over-range one at (560, 490)) are
// black and white checkerboards. The product's own artwork is tested with the product.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Win32/Linux/Win32Resources.h"

namespace TestArtwork {

struct Picture {
    unsigned id;
    int width;
    int height;
};

inline constexpr Picture kPictures[] = {{2200, 632, 419}, {5555, 720, 515}, {8000, 260, 100}, {8001, 260, 100}};

struct Box {
    int x, y, width, height;
};

inline constexpr Box kSkinMasks[] = {{646, 50, 12, 14}, {560, 480, 5, 9}, {560, 490, 5, 9}};

inline bool InSkinMask(int x, int y) {
    for (const Box& m : kSkinMasks)
        if (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height)
            return true;
    return false;
}

// Blue, green, red of a pixel (y downwards).
inline void Colour(unsigned id, int x, int y, unsigned char* bgr) {
    if (id == 5555 && InSkinMask(x, y)) {
        const unsigned char level = ((x / 3 + y / 3) & 1) ? 255 : 0;
        bgr[0] = bgr[1] = bgr[2] = level;
        return;
    }
    const int seed = int(id % 97);
    bgr[0] = static_cast<unsigned char>(160 + ((x ^ y) * 11 + seed) % 96);
    bgr[1] = static_cast<unsigned char>(160 + (x * 3 + y * 7 + seed) % 96);
    bgr[2] = static_cast<unsigned char>(160 + (x * 5 + y * 3) % 96);
}

// A Windows bitmap resource: BITMAPINFOHEADER, then 24-bit rows bottom-up, padded to 4 bytes.
inline std::vector<unsigned char> Bitmap(const Picture& picture) {
    const std::size_t stride = (std::size_t(picture.width) * 3 + 3) & ~std::size_t{3};
    std::vector<unsigned char> data(40 + stride * std::size_t(picture.height), 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b)
            data[at + std::size_t(b)] = static_cast<unsigned char>(v >> (8 * b));
    };
    put32(0, 40);
    put32(4, std::uint32_t(picture.width));
    put32(8, std::uint32_t(picture.height));
    data[12] = 1;  // planes
    data[14] = 24; // bits per pixel
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            Colour(picture.id, x, y, &data[40 + std::size_t(picture.height - 1 - y) * stride + std::size_t(x) * 3]);
    return data;
}

// Registers the pictures once; calling again changes nothing.
inline void Register() {
    static const std::vector<Win32ResourceEntry> kEntries = [] {
        static std::vector<unsigned char> bitmaps[std::size(kPictures)];
        std::vector<Win32ResourceEntry> entries;
        for (std::size_t i = 0; i < std::size(kPictures); ++i) {
            bitmaps[i] = Bitmap(kPictures[i]);
            entries.push_back({2, kPictures[i].id, bitmaps[i].data(), bitmaps[i].size()});
        }
        return entries;
    }();
    Win32RegisterResources(kEntries.data(), kEntries.size());
}

} // namespace TestArtwork
