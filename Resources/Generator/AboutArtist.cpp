/*
 * Paints the whole about picture in code and returns it as a canvas. Draw works from back to
 * front: the background gradients, then the texts, with PaintIllustration filling the box in the
 * middle. Positions are fixed pixels, except that centred texts are measured first, so a change of
 * wording keeps them centred.
 */
#include "Resources/Generator/AboutArtist.h"

#include <cmath>

#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Style;

namespace {

constexpr int kWidth = 632;
constexpr int kHeight = 419;
constexpr int kBandHeight = 15;

// A transfer map like the editor's: four zone bands between curved boundaries.
void PaintIllustration(Canvas& c, const Box& box) {
    // The rim is a box one pixel larger on each side; the fill that follows covers all but that
    // edge, so the order matters.
    c.Fill(box.Inset(-1), kDisplayRim);
    c.Fill(box, kDisplay);
    // Heights of the five boundaries at the left edge, and below them at the right edge, as
    // fractions from the bottom. Both lists fall from start to end, so the blended boundaries
    // cannot cross.
    const double inputs[5] = {0.95, 0.72, 0.5, 0.3, 0.02};
    const double outputs[5] = {0.95, 0.80, 0.66, 0.42, 0.02};
    // Blends from the left height to the right one with a smooth step that is level at both ends.
    // For b = 1 and t = 0.5, s is 0.5 and v is 0.76; in a box at y 160 with height 150 that gives
    // 166 + 0.24 * 138 = 199.12.
    const auto boundaryY = [&](int b, double t) {
        const double s = t * t * (3 - 2 * t);
        const double v = inputs[b] + (outputs[b] - inputs[b]) * s;
        return box.y + 6 + (1 - v) * (box.h - 12);
    };
    for (int x = box.x + 1; x < box.Right() - 1; ++x) {
        const double t = double(x - box.x) / (box.w - 1);
        // Boundaries are listed from the top; the band below boundary j is zone 3 - j.
        for (int j = 0; j < 4; ++j) {
            const double top = boundaryY(j, t);
            const double bottom = boundaryY(j + 1, t);
            // Rounding up the start and stopping below the end makes neighbouring bands meet
            // without a gap or overlap: at a boundary of 199.12 the upper band ends with row 199
            // and the lower starts at 200.
            for (int y = static_cast<int>(std::ceil(top)); y < bottom; ++y)
                c.Set(x, y, kZoneBand[3 - j]);
        }
    }
    // Drawn after the bands, so that the lines cover their stepped edges.
    for (int b = 0; b < 5; ++b) {
        std::vector<PointF> line;
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0;
            line.push_back({box.x + t * (box.w - 1), boundaryY(b, t)});
        }
        c.Polyline(line, Rgb(0x0A0B0D), 1.6);
    }
}

} // namespace

Canvas AboutArtist::Draw(const FontFace& regular, const FontFace& bold) {
    Canvas c(kWidth, kHeight, kPanelBottom);
    c.FillVerticalGradient(Box{0, kBandHeight, kWidth, kHeight - kBandHeight}, Rgb(0x2C3036), Rgb(0x141619));
    c.FillVerticalGradient(Box{0, 0, kWidth, kBandHeight}, Rgb(0xE3E7EB), Rgb(0xCDD3D9));
    c.HLine(0, kWidth - 1, kBandHeight, Rgb(0x0C0D0F));
    regular.Draw(c, 10, 11, "Quorbalix Audio Systems", 9, Rgb(0x3A3F46));
    const char* label = "VERSION";
    // Measured with the same size and spacing as it is drawn with, so the label ends 34 pixels
    // from the right edge whatever its width.
    regular.Draw(c, kWidth - 34 - regular.Measure(label, 8, 0.8), 10, label, 8, Rgb(0x5A616A), 0.8);

    const std::string title = "Thrumvane";
    bold.Draw(c, (kWidth - bold.Measure(title, 46, 0.5)) / 2.0, 108, title, 46, kTitle, 0.5);
    const std::string subtitle = "GRAPHIC DYNAMICS PROCESSOR";
    regular.Draw(c, (kWidth - regular.Measure(subtitle, 12, 2.5)) / 2.0, 134, subtitle, 12, kAccent, 2.5);

    PaintIllustration(c, Box{186, 160, 260, 150});
    const std::string roles = "COMPRESSOR   EXPANDER   LIMITER";
    regular.Draw(c, (kWidth - regular.Measure(roles, 10, 1.5)) / 2.0, 335, roles, 10, kLabel, 1.5);

    c.HLine(40, kWidth - 41, 362, Rgb(0x33373D));
    const std::string maker = "Quorbalix Audio Systems";
    bold.Draw(c, (kWidth - bold.Measure(maker, 13, 0.6)) / 2.0, 386, maker, 13, kTitle, 0.6);
    const std::string hint = "Click anywhere to return to the editor";
    regular.Draw(c, (kWidth - regular.Measure(hint, 9)) / 2.0, 406, hint, 9, kDimLabel);
    return c;
}

} // namespace Artwork
