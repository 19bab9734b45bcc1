/*
 * Creates the skin canvas and passes it through the section painters, which share one Widgets
 * object holding the two fonts. The painters return nothing; their whole result is what they leave
 * on the canvas.
 */
#include "Resources/Generator/SkinArtist.h"

#include "Resources/Generator/ButtonBarPainter.h"
#include "Resources/Generator/KeySectionPainter.h"
#include "Resources/Generator/MeterSectionPainter.h"
#include "Resources/Generator/PanelPainter.h"
#include "Resources/SkinLayout.h"
#include "Resources/Generator/SkinStyle.h"
#include "Resources/Generator/TransferMapPainter.h"
#include "Resources/Generator/Widgets.h"
#include "Resources/Generator/ZoneRowsPainter.h"

namespace Artwork {

Canvas SkinArtist::Draw(const FontFace& regular, const FontFace& bold) {
    // Whatever no painter covers keeps the margin colour.
    Canvas canvas(Skin::kWidth, Skin::kHeight, Style::kMargin);
    Widgets w(canvas, regular, bold);
    // The panel first: every state image copies the background at its control's position.
    PanelPainter::Paint(w);
    KeySectionPainter::Paint(w);
    TransferMapPainter::Paint(w);
    MeterSectionPainter::Paint(w);
    ZoneRowsPainter::Paint(w);
    ButtonBarPainter::Paint(w);
    return canvas;
}

} // namespace Artwork
