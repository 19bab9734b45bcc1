#pragma once
// The gain and meter section: gain sliders and read-outs, level, histogram and gain-reduction meters with their scale,
// overload lamps, the colours the meters sample, and the limiter.
#include "Resources/Generator/Widgets.h"

namespace Artwork {

class MeterSectionPainter {
public:
    static void Paint(Widgets& w);

private:
    static void PaintGainSliders(Widgets& w);
    static void PaintMeters(Widgets& w);
    static void PaintColourSamples(Widgets& w);
    static void PaintLimiter(Widgets& w);
};

} // namespace Artwork
