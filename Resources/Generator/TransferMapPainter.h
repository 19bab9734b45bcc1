#pragma once
// The transfer map: its display, the floating level meters and their scales, the handles, the zone colours and the
// controls under the map.
#include "Resources/Generator/Widgets.h"

namespace Artwork {

class TransferMapPainter {
public:
    static void Paint(Widgets& w);

private:
    static void PaintMap(Widgets& w);
    static void PaintFloatingMeters(Widgets& w);
    static void PaintHandles(Widgets& w);
    static void PaintControls(Widgets& w);
};

} // namespace Artwork
