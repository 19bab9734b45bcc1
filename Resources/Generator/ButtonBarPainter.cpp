/*
 * Draws the button bar onto the surface of the shared Widgets object: six buttons in their two
 * states, captions under the two groups, the logo and the small product picture. Paint is the
 * entry point and calls the two private-looking helpers last. Places come from the skin layout and
 * most colours from the style header.
 */
#include "Resources/Generator/ButtonBarPainter.h"

#include <cmath>

#include "Resources/SkinLayout.h"
#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Skin;
using namespace Style;

void ButtonBarPainter::Paint(Widgets& w) {
    // One row for each button. The radio flag picks the look of the second image and the larger
    // text size, which suits the single letters.
    const struct {
        Box box;
        Step step;
        const char* text;
        bool radio;
    } buttons[] = {{kClear, kWorkspaceStep, "CLR", false},   {kWorkspaceA, kWorkspaceStep, "A", true},
                   {kWorkspaceB, kWorkspaceStep, "B", true}, {kCopy, kWorkspaceStep, "CPY", false},
                   {kLoad, kFileStep, "LOAD", false},        {kSave, kFileStep, "SAVE", false}};
    for (const auto& b : buttons) {
        // The callback paints one image at the box it is given: state 0 is Off, state 1 is On for
        // a radio button and Pressed for the others.
        w.StateImages(b.box, b.box, b.step.dx, b.step.dy, 2, [&](const Box& at, int s) {
            const Look look = s == 0 ? Look::Off : (b.radio ? Look::On : Look::Pressed);
            w.TextButton(at, look, b.text, b.radio ? 11 : 9);
        });
    }
    // The caption spans from the left of the first button to the right of the last, so it follows
    // them sideways; its height of 440 is fixed and has to be changed by hand.
    w.Regular().DrawInBox(w.Surface(), Box{kClear.x, 440, kCopy.Right() - kClear.x, 7}, "WORKSPACE", 7, kDimLabel,
                          Align::Centre, 1.0);
    w.Regular().DrawInBox(w.Surface(), Box{kLoad.x, 440, kSave.Right() - kLoad.x, 7}, "SETTINGS", 7, kDimLabel,
                          Align::Centre, 1.0);
    PaintLogo(w);
    PaintProductPicture(w);
}

void ButtonBarPainter::PaintLogo(Widgets& w) {
    Canvas& c = w.Surface();
    const Box& l = kLogo;
    // A ring crossed by a rising curve: the maker's mark.
    const PointF centre{l.x + 14.0, l.y + l.h / 2.0};
    c.FillCircle(centre, 11, kAccent);
    // The smaller dark disc leaves a ring 11 - 8.6 = 2.4 pixels wide, so it must come second.
    c.FillCircle(centre, 8.6, Rgb(0x1C1E21));
    std::vector<PointF> wave;
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        // Since y grows downwards, the curve climbs from 5 below the centre to 5 above it. Its
        // ends lie about 10.3 from the centre, on the ring itself.
        wave.push_back({centre.x - 9 + 18 * t, centre.y + 5 - 10 * t * t});
    }
    c.Polyline(wave, Rgb(0xFFFFFF), 1.6);
    w.Bold().Draw(c, l.x + 30, l.y + 15, "QUORBALIX", 12, kTitle, 0.6);
    w.Regular().Draw(c, l.x + 31, l.y + 25, "AUDIO SYSTEMS", 8, kLabel, 1.35);
}

void ButtonBarPainter::PaintProductPicture(Widgets& w) {
    Canvas& c = w.Surface();
    const Box& p = kProductPicture;
    // A small transfer curve beside the product's name.
    const Box icon{p.x + 2, p.y + 3, 18, 18};
    c.FillRoundRect(icon, 3, Rgb(0x111316));
    // Fills the part below the curve. The two pieces meet at t = 0.5, where both give 0.75, or 9
    // of the 12 pixels of height; the flatter second piece reaches 12 at t = 1.
    c.FillShape(icon.Inset(2), kZoneBand[1], [&](double x, double y) {
        const double t = (x - icon.x - 2) / (icon.w - 4);
        return y > icon.Bottom() - 3 - (icon.h - 6) * (t < 0.5 ? t * 1.5 : 0.75 + (t - 0.5) * 0.5);
    });
    std::vector<PointF> curve;
    // With 14 steps the bend at t = 0.5 falls exactly on point 7, so the line keeps its corner.
    // The height formula repeats the one in the fill; change both together.
    for (int i = 0; i <= 14; ++i) {
        const double t = i / 14.0;
        curve.push_back({icon.x + 2 + t * (icon.w - 5),
                         icon.Bottom() - 3 - (icon.h - 6) * (t < 0.5 ? t * 1.5 : 0.75 + (t - 0.5) * 0.5)});
    }
    c.Polyline(curve, Rgb(0xFFFFFF), 1.2);
    w.Bold().Draw(c, p.x + 25, p.y + 17, "Thrumvane", 16, kTitle, 0.2);
}

} // namespace Artwork
