/*
 * Paints the background on which the other painters work: a gradient over the whole window, three
 * titled sections, then the bottom bar. The gradient has to come first because it covers
 * everything inside the window.
 */
#include "Resources/Generator/PanelPainter.h"

#include "Resources/SkinLayout.h"
#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Skin;
using namespace Style;

namespace {

// The upper sections end just above the zone rows' column headings.
constexpr Box kKeySection{4, 64, 212, 301};
// The sections are two pixels apart: the key section ends at 216, this one at 415.
constexpr Box kMapSection{218, 64, 197, 301};
constexpr Box kMeterSection{417, 64, 211, 301};
constexpr Box kBottomBar{0, 437, 632, 42};

} // namespace

void PanelPainter::Paint(Widgets& w) {
    Canvas& c = w.Surface();
    c.FillVerticalGradient(kWindow, kPanelTop, kPanelBottom);
    w.Section(kKeySection, "KEY");
    w.Section(kMapSection, "TRANSFER MAP");
    w.Section(kMeterSection, "GAIN");

    c.FillVerticalGradient(kBottomBar, Rgb(0x1F2125), Rgb(0x191A1D));
    // A dark row above a lighter one makes the bar's upper edge look engraved.
    c.HLine(kBottomBar.x, kBottomBar.Right() - 1, kBottomBar.y, Rgb(0x111214));
    c.HLine(kBottomBar.x, kBottomBar.Right() - 1, kBottomBar.y + 1, Rgb(0x3A3E45));
}

} // namespace Artwork
