#pragma once
// Draws bitmap 5555, the editor skin, section by section.
#include "Resources/Generator/Canvas.h"
#include "Resources/Generator/FontFace.h"

namespace Artwork {

class SkinArtist {
public:
    static Canvas Draw(const FontFace& regular, const FontFace& bold);
};

} // namespace Artwork
