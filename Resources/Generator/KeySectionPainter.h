#pragma once
// The key section: key input and detector, look-ahead, key filters with their plot and parameters, key gain and key
// audition.
#include "Resources/Generator/Widgets.h"

namespace Artwork {

class KeySectionPainter {
public:
    static void Paint(Widgets& w);

private:
    static void PaintKeyInput(Widgets& w);
    static void PaintLookAheadAndKeyGain(Widgets& w);
    static void PaintFilterPlot(Widgets& w);
    static void PaintFilterRows(Widgets& w);
    static void PaintFilterParameters(Widgets& w);
    static void PaintAudition(Widgets& w);
};

} // namespace Artwork
