#pragma once
// Draws bitmaps 8000 (information) and 8001 (warnings and errors), the pictures of the error
// frame (260 x 100). The frame writes title and message in black into (37, 29) .. (250, 99).
#include "Resources/Generator/Canvas.h"
#include "Resources/Generator/FontFace.h"

namespace Artwork {

class ErrorPictureArtist {
public:
    enum class Kind { Information, Warning };
    static Canvas Draw(const FontFace& regular, const FontFace& bold, Kind kind);
};

} // namespace Artwork
