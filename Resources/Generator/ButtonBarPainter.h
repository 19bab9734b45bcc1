#pragma once
// The bottom bar: logo, workspace and settings buttons, product picture.
#include "Resources/Generator/Widgets.h"

namespace Artwork {

class ButtonBarPainter {
public:
    static void Paint(Widgets& w);

private:
    static void PaintLogo(Widgets& w);
    static void PaintProductPicture(Widgets& w);
};

} // namespace Artwork
