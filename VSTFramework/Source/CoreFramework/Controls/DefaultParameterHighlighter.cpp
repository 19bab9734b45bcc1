/*
 * Paints the corner marks of a highlighted frame. Draw asks the virtual GetColour for the colour,
 * so a subclass can change that alone, then turns the style number into a set of corner bits and
 * strokes one L-shaped mark for each bit set. No geometry is kept between calls: it is worked out
 * from the frame's current bounds, so a resized frame needs no update here.
 */
#include "VSTFramework/Source/CoreFramework/Controls/DefaultParameterHighlighter.h"

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteColour.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"

namespace {
// Separate bits, so that one style can select several corners at once.
enum Corner : unsigned { kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8 };

// Style 1 and unknown numbers reach the default and give an empty set, so Draw strokes nothing for
// them.
unsigned CornersOf(std::int32_t style) {
    switch (style) {
    case 0:
        return kTopLeft | kTopRight | kBottomLeft | kBottomRight;
    case 2:
        return kTopLeft;
    case 3:
        return kTopRight;
    case 4:
        return kBottomLeft;
    case 5:
        return kBottomRight;
    case 6:
        return kTopLeft | kBottomLeft;
    case 7:
        return kTopRight | kBottomRight;
    case 8:
        return kTopLeft | kTopRight;
    case 9:
        return kBottomLeft | kBottomRight;
    default:
        return 0;
    }
}

// Two strokes meeting at the middle point.
void Mark(DrawContext& context, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
          std::int32_t y2) {
    context.MoveTo(Point{ToInt16(x0), ToInt16(y0)});
    context.LineTo(Point{ToInt16(x1), ToInt16(y1)});
    context.LineTo(Point{ToInt16(x2), ToInt16(y2)});
}
} // namespace

void DefaultParameterHighlighter::GetColour(RGBColor& colour) { colour = ParameterHiliteColour(mColourIndex); }

void DefaultParameterHighlighter::Draw(Frame& frame, DrawContext& context, const Rect&) {
    const Rect& bounds = frame.GetLocalBounds();
    // The bounds end one past the last pixel, hence the minus one. In a frame 100 wide, right is
    // 99 and the top-right mark runs from (96, 0) over (99, 0) to (99, 3).
    const std::int32_t right = bounds.right - 1;
    const std::int32_t bottom = bounds.bottom - 1;
    RGBColor colour{0, 0, 0};
    GetColour(colour);
    context.SetForeColor(colour);
    const unsigned corners = CornersOf(mStyle);
    if (corners & kTopLeft)
        Mark(context, 3, 0, 0, 0, 0, 3);
    if (corners & kTopRight)
        Mark(context, right - 3, 0, right, 0, right, 3);
    if (corners & kBottomLeft)
        Mark(context, 0, bottom - 3, 0, bottom, 3, bottom);
    if (corners & kBottomRight)
        Mark(context, right, bottom - 3, right, bottom, right - 3, bottom);
}
