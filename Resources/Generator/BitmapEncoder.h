#pragma once
// Turns a canvas into the files the build needs: the payload of a Windows bitmap resource
// (BITMAPINFOHEADER, then bottom-up BGR(X) rows padded to 4 bytes) and a PNG for review.
#include <string>
#include <vector>

#include "Resources/Generator/Canvas.h"

namespace Artwork {

class BitmapEncoder {
public:
    // bitsPerPixel is 24 or 32; the fourth byte of a 32-bit pixel is 0, as BI_RGB leaves it unused.
    static std::vector<unsigned char> ResourcePayload(const Canvas& canvas, int bitsPerPixel);
    static void WritePng(const Canvas& canvas, const std::string& path);
};

} // namespace Artwork
