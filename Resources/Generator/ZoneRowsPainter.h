#pragma once
// The zone rows: attack, ratio and release sliders with fills, thumbs, link buttons and read-outs per zone.
#include "Resources/Generator/Widgets.h"

namespace Artwork {

class ZoneRowsPainter {
public:
    static void Paint(Widgets& w);
};

} // namespace Artwork
