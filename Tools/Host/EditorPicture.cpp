/*
 * Writes captured pixels to a file by one of two paths chosen at build time. The Windows path
 * builds the complete BMP in memory and writes it in one call; the other repacks the colours and
 * leaves the encoding to TestingWritePng. Both report a failed write by throwing.
 */
#include "Tools/Host/EditorPicture.h"

#include <stdexcept>

#if defined(_WIN32)

#include <cstdio>

// Windows builds carry no PNG encoder: a 24-bit BMP file, whatever the name.
void EditorPicture::WritePng(const EditorPixels& pixels, const std::string& path) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives
    // 16.
    const unsigned long stride = (static_cast<unsigned long>(pixels.width) * 3 + 3) & ~3UL;
    const unsigned long imageSize = stride * static_cast<unsigned long>(pixels.height);
    std::string out = "BM";
    // Header fields are little-endian: put(54, 4) appends 36 00 00 00 in hex.
    auto put = [&out](unsigned long value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(14 + 40 + imageSize, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(static_cast<unsigned long>(pixels.width), 4);
    put(static_cast<unsigned long>(pixels.height), 4); // bottom-up rows
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(imageSize, 4);
    put(3780, 4);
    put(3780, 4);
    put(0, 4);
    put(0, 4);
    for (int y = pixels.height - 1; y >= 0; --y) {
        const std::size_t row = out.size();
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x];
            // BMP stores blue first, then green, then red.
            out.push_back(static_cast<char>(rgb & 0xFF));
            out.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            out.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        }
        out.resize(row + stride, '\0');
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok = file && std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Buffered data may reach the disk only at the close, so a failing fclose counts as a failed
    // write.
    if (file && std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

#else

#include "Platform/Win32/Testing.h"

void EditorPicture::WritePng(const EditorPixels& pixels, const std::string& path) {
    TestingPixels out;
    out.width = pixels.width;
    out.height = pixels.height;
    out.colours.reserve(pixels.rgb.size());
    for (std::uint32_t rgb : pixels.rgb)
        out.colours.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    if (!TestingWritePng(out, path))
        throw std::runtime_error("cannot write " + path);
}

#endif
