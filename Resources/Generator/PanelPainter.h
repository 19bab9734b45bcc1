#pragma once
// The window's panel: background, the three upper sections and the bottom bar.
#include "Resources/Generator/Widgets.h"

namespace Artwork {

class PanelPainter {
public:
    static void Paint(Widgets& w);
};

} // namespace Artwork
