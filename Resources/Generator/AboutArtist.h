#pragma once
// Draws bitmap 2200, the about picture (632 x 419). The editor writes the version in black at
// the top right (baseline 10), so the top band stays light.
#include "Resources/Generator/Canvas.h"
#include "Resources/Generator/FontFace.h"

namespace Artwork {

class AboutArtist {
public:
    static Canvas Draw(const FontFace& regular, const FontFace& bold);
};

} // namespace Artwork
