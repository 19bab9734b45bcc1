/*
 * Paints the transfer map section: the empty map, the floating meters' backgrounds, the handles
 * and level pointers, and the buttons around the map. The curves themselves are not drawn here;
 * the map offers colour patches and separate images from which they and the moving parts are put
 * together. Handles and pointers are tested pixel by pixel against a geometric shape, and the same
 * test yields picture, outline and mask, so these fit each other exactly.
 */
#include "Resources/Generator/TransferMapPainter.h"

#include <cmath>
#include <string>

#include "Resources/SkinLayout.h"
#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Skin;
using namespace Style;

namespace {

constexpr Colour kMaskOpaque = Rgb(0x000000);
constexpr Colour kMaskClear = Rgb(0xFFFFFF);
// Four zones have five boundaries, counting the lowest and the highest.
constexpr int kBoundaries = 5;

// Shapes in the handle's own pixel grid (pixel centres at +0.5).
enum class Shape { TabRight, TabLeft, Diamond, PointerRight, PointerLeft };

// Tests the centre of a pixel for the tabs and the diamond, and whole pixel indices for the
// pointers. Coordinates outside the image are allowed, since the outline test also asks about
// neighbours.
bool InShape(Shape shape, int w, int h, int px, int py) {
    const double x = px + 0.5, y = py + 0.5;
    const double cy = h / 2.0;
    switch (shape) {
    case Shape::TabRight: // body on the left, tip towards the curve
        // The body stops 6 pixels before the right edge. The second condition adds the tip, which
        // narrows by 0.75 rows on each side per column.
        return (x >= 0.5 && x <= w - 6) || std::fabs(y - cy) <= (w - x) * 0.75;
    case Shape::TabLeft:
        return (x >= 6 && x <= w - 0.5) || std::fabs(y - cy) <= x * 0.75;
    case Shape::Diamond:
        return std::fabs(x - w / 2.0) + std::fabs(y - cy) <= w / 2.0;
    case Shape::PointerRight: // the level pointer's tip is on image row 5
        // The first two image rows stay empty, which leaves rows 2 to 8 symmetrical about the tip
        // on row 5.
        return std::fabs(py - 5) <= (w - px) * 0.75 && py >= 2;
    case Shape::PointerLeft:
        return std::fabs(py - 5) <= (px + 1) * 0.75 && py >= 2;
    }
    return false;
}

// A solid picture and its mask: black where the picture shows, white where the view shows through.
void PaintMaskedShape(Canvas& c, const Box& image, const Box* mask, Shape shape, Colour fill, Colour edge) {
    for (int y = 0; y < image.h; ++y) {
        for (int x = 0; x < image.w; ++x) {
            const bool in = InShape(shape, image.w, image.h, x, y);
            // A shape pixel belongs to the outline if one of its four neighbours is outside the
            // shape or if it touches the image edge, so a shape cut off by its box is still
            // closed.
            const bool border =
                in && (!InShape(shape, image.w, image.h, x - 1, y) || !InShape(shape, image.w, image.h, x + 1, y) ||
                       !InShape(shape, image.w, image.h, x, y - 1) || !InShape(shape, image.w, image.h, x, y + 1) ||
                       x == 0 || y == 0 || x == image.w - 1 || y == image.h - 1);
            c.Set(image.x + x, image.y + y, in ? (border ? edge : fill) : kDisplay);
            // Images that share a mask painted elsewhere pass null here.
            if (mask)
                c.Set(mask->x + x, mask->y + y, in ? kMaskOpaque : kMaskClear);
        }
    }
}

// The top boundary has no zone above it and gets a near-white of its own; kZoneLine has only four
// entries, so index 4 must not reach it.
Colour HandleColour(int boundary) {
    return boundary == kBoundaries - 1 ? Rgb(0xE6E9ED) : Mix(kZoneLine[boundary], Rgb(0xFFFFFF), 0.35);
}

// Tick marks of a floating meter's background, for one view scale (pixels per dB).
void PaintMeterScale(Canvas& c, int x, int top, int width, double pixelsPerDb, bool ticksOnLeft) {
    c.Fill(Box{x, top, width, kMapInputMeter.h}, Rgb(0x17191D));
    const int zeroRow = top + kFloatingBarTop;
    const int majorEvery = pixelsPerDb >= 10 ? 5 : 10;
    const int length = kMapInputMeter.h - kFloatingBarTop;
    // At 10 pixels per dB there is a tick for each dB and a long one every 5. At 5 and 3 pixels
    // the step is 5 dB with a long tick every 10, which keeps the ticks 25 and 15 rows apart.
    for (int db = 0; db * pixelsPerDb < length; db += majorEvery / (pixelsPerDb >= 10 ? 5 : 2)) {
        const int y = zeroRow + static_cast<int>(std::lround(db * pixelsPerDb));
        const bool major = db % majorEvery == 0;
        // Meters narrower than 10 pixels get shorter ticks.
        const int len = major ? (width >= 10 ? 5 : 2) : (width >= 10 ? 3 : 1);
        const Colour ink = db == 0 ? Rgb(0xC9CED4) : (major ? Rgb(0x6A717A) : Rgb(0x41464D));
        if (ticksOnLeft)
            c.HLine(x, x + len - 1, y, ink);
        else
            c.HLine(x + width - len, x + width - 1, y, ink);
    }
}

} // namespace

void TransferMapPainter::Paint(Widgets& w) {
    PaintMap(w);
    PaintFloatingMeters(w);
    PaintHandles(w);
    PaintControls(w);
}

void TransferMapPainter::PaintMap(Widgets& w) {
    Canvas& c = w.Surface();
    const Box& m = kTransferMap;
    w.Display(m);
    // Only the 0 dB row and the centre hold at every view scale.
    c.HLine(m.x + 11, m.Right() - 12, m.y + kMapZeroDbRow, Rgb(0x30363E));
    // A dotted line marks the centre column, one pixel in every four rows.
    for (int y = m.y + 12; y < m.Bottom() - 16; y += 4)
        c.Set(m.x + m.w / 2, y, kGridStrong);
    // Which edge is which, in the top band where no curve is drawn.
    w.Regular().Draw(c, m.x + 20, m.y + 7, "INPUT", 7, kDimLabel, 0.6);
    // Measured with the same size and letter spacing as it is drawn, so that the text ends 20
    // pixels from the right edge.
    w.Regular().Draw(c, m.Right() - 20 - w.Regular().Measure("OUTPUT", 7, 0.6), m.y + 7, "OUTPUT", 7, kDimLabel, 0.6);
    // The zone colours the map reads: band colour and second colour per zone.
    for (int z = 0; z < 4; ++z) {
        c.Fill(Box{kZoneColourX, kZoneColourY[z], 5, 10}, kZoneBand[z]);
        c.Fill(Box{kZoneSecondColourX, kZoneColourY[z], 5, 10}, kZoneLine[z]);
    }
}

void TransferMapPainter::PaintFloatingMeters(Widgets& w) {
    Canvas& c = w.Surface();
    const Box meters[3] = {kMapInputMeter, kMapLevelMeter1, kMapLevelMeter2};
    // The middle scale is painted directly at the meters' place in the map, so it is the one the
    // skin shows by itself. The other two are kept aside at kMarginMeterY as replacements.
    const double scales[3] = {10.0, 5.0, 3.0};
    for (int j = 0; j < 3; ++j) {
        const bool left = j == 0;
        PaintMeterScale(c, kScale0MeterX[j], kMarginMeterY, meters[j].w, scales[0], left);
        PaintMeterScale(c, meters[j].x, meters[j].y, meters[j].w, scales[1], left);
        PaintMeterScale(c, kScale2MeterX[j], kMarginMeterY, meters[j].w, scales[2], left);
    }

    // Level pointers and their masks; the over-range pair 10 rows lower is red.
    const Colour fills[3] = {Rgb(0xE6E9ED), kAccent, kMeterColour};
    for (int j = 0; j < 3; ++j) {
        const Shape shape = j == 0 ? Shape::PointerRight : Shape::PointerLeft;
        for (int over = 0; over < 2; ++over) {
            const Box image{kPointerX[j], kPointerY + over * kOverRangeDy, kPointerSize.w, kPointerSize.h};
            const Box mask = image.Moved(kPointerMaskDx, 0);
            // Edge and fill are the same colour, so the small pointers have no outline.
            PaintMaskedShape(c, image, &mask, shape, over ? kLampLit : fills[j], over ? kLampLit : fills[j]);
        }
    }
}

void TransferMapPainter::PaintHandles(Widgets& w) {
    Canvas& c = w.Surface();
    const Box inputMask = kInputHandleMask, middleMask = kMiddleHandleMask, outputMask = kOutputHandleMask;
    for (int b = 0; b < kBoundaries; ++b) {
        const int y = kHandleRow0 + kHandleRowStep * b;
        const Colour fill = HandleColour(b);
        const struct {
            int x, w;
            Shape shape;
            const Box* mask;
        } kinds[] = {{kInputHandleX, 17, Shape::TabRight, &inputMask},
                     {kMiddleHandleX, 9, Shape::Diamond, &middleMask},
                     {kOutputHandleX, 17, Shape::TabLeft, &outputMask}};
        for (const auto& k : kinds) {
            // The shape is the same for all boundaries and only the colour changes, so the first
            // row writes the mask for all five.
            PaintMaskedShape(c, Box{k.x, y, k.w, 9}, b == 0 ? k.mask : nullptr, k.shape, fill, Rgb(0x0B0C0E));
            // The affected look, white with an accent outline, has the same silhouette and
            // therefore needs no mask of its own.
            PaintMaskedShape(c, Box{k.x + kAffectedDx, y, k.w, 9}, nullptr, k.shape, Rgb(0xFFFFFF), kAccent);
        }
    }
    const Box maxOutMask = kMaxOutHandleMask;
    PaintMaskedShape(c, kMaxOutHandle, &maxOutMask, Shape::TabLeft, HandleColour(kBoundaries - 1), Rgb(0x0B0C0E));
    PaintMaskedShape(c, kMaxOutHandleAffected, nullptr, Shape::TabLeft, Rgb(0xFFFFFF), kAccent);
}

void TransferMapPainter::PaintControls(Widgets& w) {
    Canvas& c = w.Surface();
    // View scale: two images (unpressed, pressed) per scale, 10, 5 and 3 pixels per dB.
    const char* spans[] = {"25", "50", "85"};
    // The index combines scale and state: index / 2 selects the label and odd indices are pressed,
    // so 3 is the pressed "50". The label is the range in dB, which shrinks as the pixels per dB
    // grow.
    const auto paintScale = [&](const Box& b, int index) {
        w.Button(b, index % 2 ? Look::Pressed : Look::Off, [&](const Box& inner, Colour ink) {
            w.Bold().DrawInBox(c, Box{inner.x, inner.y, inner.w, 8}, spans[index / 2], 8, ink);
            w.Regular().DrawInBox(c, Box{inner.x, inner.y + 8, inner.w, 7}, "dB", 7, ink);
        });
    };
    w.StateImages(kViewScale, kViewScaleSource, kViewScaleStep.dx, kViewScaleStep.dy, 6, paintScale);
    // The control's own place shows image 2, the unpressed "50", matching the meter backgrounds
    // painted inside the map.
    paintScale(kViewScale, 2);

    // Link down and link up: off, on, and a dimmed look while the simple view disables them.
    const auto linkIcon = [&](bool up) {
        // The icon is called after linkIcon has returned, so up is captured by value; a reference
        // to the parameter would dangle.
        return [&c, up](const Box& inner, Colour ink) {
            const double cx = inner.x + inner.w / 2.0;
            const double top = inner.y + 2, bottom = inner.Bottom() - 2;
            const double barY = up ? bottom - 0.5 : top + 0.5;
            c.Line({cx - 4, barY - 0.5}, {cx + 3, barY - 0.5}, ink, 1.2);
            // An arrow from the bar towards the boundaries that follow the dragged one.
            const double tipY = up ? top : bottom;
            // Rows grow downwards, so the base of an upward arrowhead lies at larger y than its
            // tip and that of a downward one at smaller y.
            const double toward = up ? 1.0 : -1.0;
            c.Line({cx - 0.5, barY - 0.5}, {cx - 0.5, tipY + (up ? 2.0 : -3.0)}, ink, 1.2);
            c.FillPolygon({{cx, tipY}, {cx - 3.5, tipY + 4 * toward}, {cx + 3.5, tipY + 4 * toward}}, ink);
        };
    };
    const struct {
        Box button, disabled;
        bool up;
    } links[] = {{kLinkDown, kLinkDownDisabled, false}, {kLinkUp, kLinkUpDisabled, true}};
    for (const auto& l : links) {
        // The background must be copied before the button is painted, or the disabled image would
        // start from a finished button instead of the bare panel.
        w.CopyBackground(l.button, l.disabled);
        w.StateImages(l.button, l.button, kLinkStep.dx, kLinkStep.dy, 2,
                      [&](const Box& b, int s) { w.Button(b, s ? Look::On : Look::Off, linkIcon(l.up)); });
        w.Button(l.disabled, Look::Disabled, linkIcon(l.up));
    }

    // Zone count: "ZONES", the count, and the fewer / more arrows.
    w.Label(Box{296, kZoneCountLabel.y, 40, kZoneCountLabel.h}, "ZONES", Align::Right);
    w.ReadoutBox(kZoneCountLabel, false);
    // Buttons that act once show Pressed as their second image, while link and advanced view hold
    // a state and show On.
    w.StateImages(kZoneFewer, kZoneFewer, kZoneArrowStep.dx, kZoneArrowStep.dy, 2,
                  [&](const Box& b, int s) { w.ArrowButton(b, s ? Look::Pressed : Look::Off, Direction::Left); });
    w.StateImages(kZoneMore, kZoneMore, kZoneArrowStep.dx, kZoneArrowStep.dy, 2,
                  [&](const Box& b, int s) { w.ArrowButton(b, s ? Look::Pressed : Look::Off, Direction::Right); });

    // Reset curve: a circular arrow.
    w.StateImages(kResetCurve, kResetCurve, kResetCurveStep.dx, kResetCurveStep.dy, 2, [&](const Box& b, int s) {
        w.Button(b, s ? Look::Pressed : Look::Off, [&](const Box& inner, Colour ink) {
            const double cx = inner.x + inner.w / 2.0, cy = inner.y + inner.h / 2.0, r = 4.6;
            std::vector<PointF> arc;
            // The arc covers 270 degrees from the upper right over the left to the lower right,
            // leaving the gap on the right. Sine is subtracted because rows grow downwards.
            for (int a = 60; a <= 330; a += 15) {
                const double rad = a * 3.14159265358979 / 180;
                arc.push_back({cx - 0.5 + r * std::cos(rad), cy - 0.5 - r * std::sin(rad)});
            }
            c.Polyline(arc, ink, 1.4);
            // The arrowhead is attached to the last arc point, at 330 degrees, so it follows if
            // the radius or the end angle changes, but its direction is fixed.
            const PointF end = arc.back();
            c.FillPolygon({{end.x + 3.2, end.y - 0.8}, {end.x - 1.0, end.y - 3.2}, {end.x - 0.6, end.y + 2.6}}, ink);
        });
    });

    w.StateImages(kAdvancedView, kAdvancedView, kAdvancedViewStep.dx, kAdvancedViewStep.dy, 2,
                  [&](const Box& b, int s) { w.TextButton(b, s ? Look::On : Look::Off, "ADVANCED", 8); });
}

} // namespace Artwork
