/*
 * Draws the gain and meter part of the skin onto the shared canvas, on top of the panel that must
 * already be there. MeterRow and GainSliderRow turn decibels into pixel rows, so the printed
 * scales line up with moving bars and thumbs. Besides the visible controls, it lays down strips
 * and patches of plain colour that are read back pixel by pixel, as the preview composer does for
 * its bars, histograms and lamps.
 */
#include "Resources/Generator/MeterSectionPainter.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Resources/SkinLayout.h"
#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Skin;
using namespace Style;

namespace {

// Row of a level on the meters: floor -60 dB on a 0.1 log taper over 220 pixels, the scale the
// level meters, histograms and the gain-reduction meter share.
int MeterRow(double db) {
    // At 0 dB the result is kMeterTop. At -30 dB the fraction is 0.5, the taper gives (3.317 - 1)
    // / 10 = 0.232, and 50 of the 220 rows are filled. Levels above 0 dB stay at the top row.
    const double fraction = (db + 60.0) / 60.0;
    const double tapered = fraction >= 1.0 ? 1.0 : (std::pow(11.0, fraction) - 1.0) / 10.0;
    return kMeterTop + kMeterHeight - static_cast<int>(tapered * kMeterHeight);
}

// Centre row of a gain slider's thumb at a gain in dB (steps of 0.5 dB, -73..73).
int GainSliderRow(const Box& slider, double db) {
    // The thumb's top edge moves over the slider height less the thumb's own height. At 0 dB t is
    // 73, half of 146, which puts the thumb midway; +36.5 dB gives the top end and -36.5 dB the
    // bottom.
    const int travel = slider.h - kGainThumb.h;
    const double t = 2 * db + 73;
    const int top = static_cast<int>(slider.h - travel * t / 146.0 - kGainThumb.h);
    return slider.y + top + kGainThumb.h / 2;
}

// Only positive values need an explicit sign: 12 becomes "+12", 0 stays "0" and -12 brings its own
// minus.
std::string SignedDb(int db) {
    char text[8];
    std::snprintf(text, sizeof text, db > 0 ? "+%d" : "%d", db);
    return text;
}

} // namespace

void MeterSectionPainter::Paint(Widgets& w) {
    PaintGainSliders(w);
    PaintMeters(w);
    PaintColourSamples(w);
    PaintLimiter(w);
}

void MeterSectionPainter::PaintGainSliders(Widgets& w) {
    Canvas& c = w.Surface();
    for (const Box& s : {kInputGainSlider, kOutputGainSlider}) {
        w.VerticalTrack(s);
        // The input slider has its scale on the left and the output slider on the right, so the
        // labels face away from each other.
        const bool labelsLeft = s.x == kInputGainSlider.x;
        for (int db : {36, 24, 12, 0, -12, -24, -36}) {
            const int y = GainSliderRow(s, db);
            const Colour ink = db == 0 ? kLabel : kScaleText;
            if (labelsLeft) {
                w.Regular().DrawInBox(c, Box{s.x - 23, y - 4, 20, 9}, SignedDb(db), 8, ink, Align::Right);
            } else {
                w.Regular().DrawInBox(c, Box{s.Right() + 3, y - 4, 20, 9}, SignedDb(db), 8, ink, Align::Left);
            }
        }
    }
    // One thumb and one mask serve both sliders.
    w.VerticalKnob(kGainThumb);
    w.VerticalKnobMask(kGainThumbMask);
    w.ReadoutBox(kInputGainReadout, true);
    w.ReadoutBox(kOutputGainReadout, true);
    w.Label(Box{kInputGainReadout.x, 301, kInputGainReadout.w, 9}, "INPUT");
    w.Label(Box{kOutputGainReadout.x - 6, 301, kOutputGainReadout.w, 9}, "OUTPUT");
    w.Label(Box{kInputGainReadout.x - 14, 287, 13, 10}, "dB", Align::Right, kDimLabel);
    w.StateImages(kAutoGain, kAutoGain, kAutoGainStep.dx, kAutoGainStep.dy, 2,
                  [&](const Box& b, int s) { w.TextButton(b, s ? Look::On : Look::Off, "AUTO"); });
}

void MeterSectionPainter::PaintMeters(Widgets& w) {
    Canvas& c = w.Surface();
    w.Display(kMeterBed);
    // The bars and histograms fill their own rectangles; the bed shows in the gaps between them.
    for (int i = 0; i < 4; ++i) {
        c.Fill(Box{kStereoHistogramX[i], kMeterTop, kStereoMeterW, kMeterHeight}, Rgb(0x000000));
        c.Fill(Box{kStereoMeterX[i], kMeterTop, kStereoMeterW, kMeterHeight}, Rgb(0x000000));
    }
    c.Fill(kGainReductionMeter, Rgb(0x000000));
    const struct {
        int db;
        const char* text;
    } marks[] = {{0, "0"}, {-3, "3"}, {-6, "6"}, {-10, "10"}, {-20, "20"}, {-30, "30"}, {-40, "40"}, {-60, "60"}};
    const int gaps[][2] = {{519, 529}, {534, 543}};
    for (const auto& m : marks) {
        // MeterRow(-60) is kMeterTop + kMeterHeight, one row below the black bars, so the lowest
        // mark moves up by one to stay beside them.
        const int y = m.db == -60 ? MeterRow(m.db) - 1 : MeterRow(m.db);
        for (const auto& g : gaps)
            c.HLine(g[0] + 1, g[1] - 1, y, m.db == 0 ? Rgb(0xB8BEC6) : Rgb(0x4A5058));
        w.Regular().DrawInBox(c, Box{kMeterBed.x - 22, y - 4, 19, 9}, m.text, 8, m.db == 0 ? kLabel : kScaleText,
                              Align::Right);
    }
    w.Label(Box{499, 316, 20, 9}, "IN");
    w.Label(Box{524, 316, 16, 9}, "GR");
    w.Label(Box{544, 316, 20, 9}, "OUT");
    w.Regular().DrawInBox(c, Box{519, kLampY, 25, kLampHeight}, "CLIP", 7, kScaleText);
}

void MeterSectionPainter::PaintColourSamples(Widgets& w) {
    Canvas& c = w.Surface();
    // Overload lamp: unlit at the top of the column, full strength 100 rows lower.
    for (int k = 0; k <= 100; ++k) {
        // The first step jumps from 0 to about 0.28, so even the weakest lit state stands out from
        // the unlit one; row 100 reaches exactly 1.
        const double t = k == 0 ? 0.0 : 0.25 + 0.75 * std::pow(k / 100.0, 0.7);
        c.HLine(kLampColumnX - 1, kLampColumnX + 1, kLampColumnY + k, Mix(kLampUnlit, kLampLit, t));
    }
    // Histogram palette: colour 0 is the faded state, just above the meters' black.
    const Colour stops[] = {Rgb(0x050807), Rgb(0x10342B), Rgb(0x1F7A58), Rgb(0x7CCB6A), Rgb(0xF2F0B0)};
    for (int k = 0; k < kPaletteCount; ++k) {
        const double t = double(k) / (kPaletteCount - 1) * 4.0;
        // The last colour has t = 4, and the cap keeps it in segment 3 with a blend of 1, which
        // yields stops[4] without reading past the array.
        const int seg = std::min(3, static_cast<int>(t));
        c.HLine(kPaletteX - 1, kPaletteX + 1, kPaletteY + k, Mix(stops[seg], stops[seg + 1], t - seg));
    }
    const struct {
        int x, y;
        Colour colour;
    } samples[] = {{kMeterColourX, kMeterColourOffY, kMeterColour},
                   {kMeterColourX, kMeterColourAuditionY, kMeterAuditionColour},
                   {kReductionColourX, kReductionColourY, kReductionColour},
                   {kReductionColourX, kBoostColourY, kBoostColour}};
    // Each patch extends beyond the sampled point on every side, two pixels to the left and above.
    for (const auto& s : samples)
        c.Fill(Box{s.x - 2, s.y - 2, 5, 7}, s.colour);
}

void MeterSectionPainter::PaintLimiter(Widgets& w) {
    const char* names[] = {"OFF", "F", "M", "S"};
    for (int i = 0; i < 4; ++i) {
        w.StateImages(kLimiterButtons[i], kLimiterButtons[i], kLimiterStep.dx, kLimiterStep.dy, 2,
                      [&](const Box& b, int s) { w.TextButton(b, s ? Look::On : Look::Off, names[i]); });
    }
    w.Label(Box{470, kLimiterButtons[0].y, 50, kLimiterButtons[0].h}, "LIMITER", Align::Right);
}

} // namespace Artwork
