/*
 * Paints the headings once, then one pass per zone for its slots, fill strip, link buttons,
 * read-outs and name. Rows are stacked upwards from zone 0 at the bottom, while the fill strips
 * run left to right in a separate part of the skin. The panel must already be painted, because the
 * link buttons' second images start from a copy of it.
 */
#include "Resources/Generator/ZoneRowsPainter.h"

#include <string>

#include "Resources/SkinLayout.h"
#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Skin;
using namespace Style;

namespace {

constexpr int kZones = 4;
// Column headings sit under the rows, as the other labels sit under their controls.
constexpr int kHeadingBaseline = 435;

void PaintLinkIcon(Canvas& c, const Box& inner, Colour ink) {
    // Two chain links side by side.
    const double cy = inner.y + inner.h / 2.0 - 0.5;
    c.Line({inner.x + 1.0, cy - 1.5}, {inner.x + 4.0, cy - 1.5}, ink, 1.0);
    c.Line({inner.x + 1.0, cy + 1.5}, {inner.x + 4.0, cy + 1.5}, ink, 1.0);
    c.Line({inner.x + 0.5, cy - 1.0}, {inner.x + 0.5, cy + 1.0}, ink, 1.0);
    c.Line({inner.x + 5.0, cy - 1.5}, {inner.x + 8.0, cy - 1.5}, ink, 1.0);
    c.Line({inner.x + 5.0, cy + 1.5}, {inner.x + 8.0, cy + 1.5}, ink, 1.0);
    c.Line({inner.x + 8.5, cy - 1.0}, {inner.x + 8.5, cy + 1.0}, ink, 1.0);
    c.Line({inner.x + 3.0, cy}, {inner.x + 6.0, cy}, ink, 1.0);
}

} // namespace

void ZoneRowsPainter::Paint(Widgets& w) {
    Canvas& c = w.Surface();
    const struct {
        int x;
        const char* text;
    } headings[] = {{kAttackSliderX, "ATTACK"}, {kRatioSliderX, "RATIO"}, {kReleaseSliderX, "RELEASE"}};
    for (const auto& h : headings)
        w.Bold().DrawInBox(c, Box{h.x, kHeadingBaseline - 7, kZoneSliderW, 7}, h.text, 8, kLabel, Align::Centre, 0.8);
    // Six pixels to the left and 24 wide centres the word on the 12-pixel button above it.
    w.Regular().DrawInBox(c, Box{kAttackLinkX - 6, kHeadingBaseline - 7, 24, 7}, "LINK", 7, kDimLabel);
    w.Regular().DrawInBox(c, Box{kReleaseLinkX - 6, kHeadingBaseline - 7, 24, 7}, "LINK", 7, kDimLabel);

    for (int i = 0; i < kZones; ++i) {
        const int y = kZoneRowY0 - kZoneRowPitch * i;
        const Box slots[] = {{kAttackSliderX, y, kZoneSliderW, kZoneSliderH},
                             {kRatioSliderX, y, kZoneSliderW, kZoneSliderH},
                             {kReleaseSliderX, y, kZoneSliderW, kZoneSliderH}};
        for (const Box& s : slots)
            w.ZoneSlot(s);
        // Fill and thumb of zone i share one strip: the thumb is the strip's columns 99..106.
        const Box strip{kZoneFillX0 + kZoneStripPitch * i, kZoneFillY, kZoneSliderW, kZoneSliderH};
        // One strip serves all three sliders of the zone. The thumb goes on after the fill because
        // it covers part of it: for zone 3 the strip starts at x = 328 and the thumb at 427, which
        // is column 99.
        w.ZoneFill(strip, kZoneBand[i]);
        w.ZoneThumb(Box{kZoneThumbX0 + kZoneStripPitch * i, kZoneFillY, kZoneThumbW, kZoneSliderH}, kZoneLine[i]);

        const int linkY = kLinkRowY0 - kZoneRowPitch * i;
        const struct {
            int x;
            Step step;
        } links[] = {{kAttackLinkX, kAttackLinkStep}, {kReleaseLinkX, kReleaseLinkStep}};
        for (const auto& l : links) {
            const Box button{l.x, linkY, kZoneLinkSize, kZoneLinkSize};
            // The button's own place doubles as its Off image. Both steps lead to x = 634 (10 +
            // 624 and 438 + 196), so a zone's two links share one On image and the release pass
            // paints over the attack one; the two must keep the same look.
            w.StateImages(button, button, l.step.dx, l.step.dy, 2, [&](const Box& b, int s) {
                w.Button(b, s ? Look::On : Look::Off,
                         [&](const Box& inner, Colour ink) { PaintLinkIcon(c, inner, ink); });
            });
        }
        w.ReadoutBox(Box{kAttackReadoutX, kTimeReadoutY0 - kZoneRowPitch * i, kTimeReadoutW, kZoneReadoutH}, false);
        w.ReadoutBox(Box{kReleaseReadoutX, kTimeReadoutY0 - kZoneRowPitch * i, kTimeReadoutW, kZoneReadoutH}, false);
        w.ReadoutBox(Box{kRatioReadoutX, y, kRatioReadoutW, kZoneReadoutH}, false);

        // Host zone numbers run from the top: internal zone 3 is zone 1.
        const Box chip{197, y + 2, 3, 7};
        // The chip and name fill the gap between the attack read-out, which ends at x = 193, and
        // the ratio slider at 237.
        c.Fill(chip, kZoneBand[i]);
        w.Regular().DrawInBox(c, Box{chip.Right() + 3, y, 32, 10}, "ZONE " + std::to_string(kZones - i), 8, kLabel,
                              Align::Left, 0.2);
    }
}

} // namespace Artwork
