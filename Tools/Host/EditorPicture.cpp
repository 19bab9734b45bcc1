/*
 * Repacks captured pixels for the platform layer's PNG writer and turns its failure result into an
 * exception.
 */
#include "Tools/Host/EditorPicture.h"

#include "Platform/Win32/Testing.h"

#include <stdexcept>

void EditorPicture::WritePng(const EditorPixels& pixels, const std::string& path) {
    TestingPixels out;
    out.width = pixels.width;
    out.height = pixels.height;
    out.colours.reserve(pixels.rgb.size());
    // RGB puts red in the lowest byte: 0xFF8000 becomes 0x0080FF.
    for (std::uint32_t rgb : pixels.rgb)
        out.colours.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    if (!TestingWritePng(out, path))
        throw std::runtime_error("cannot write " + path);
}
