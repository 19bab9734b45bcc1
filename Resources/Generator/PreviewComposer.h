#pragma once
// A review picture of the editor window as a user sees it, composed from the skin the way the
// editor composes it: thumbs and fills at typical values, lit buttons, a transfer map with its
// handles, meters and read-out texts. It only serves to judge the artwork.
#include "Resources/Generator/Canvas.h"
#include "Resources/Generator/FontFace.h"

namespace Artwork {

class PreviewComposer {
public:
    static Canvas Draw(const Canvas& skin, const FontFace& regular);
};

} // namespace Artwork
