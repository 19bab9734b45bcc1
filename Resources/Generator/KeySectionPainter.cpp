/*
 * Paints the key section of the skin: controls, filter plot, filter rows and audition buttons.
 * Each control's states are drawn by a callback that receives a box and a state number, so one
 * piece of drawing code serves all its images. State 0 is the resting look; further states are the
 * pressed, lit or alternative pictures. Positions and steps come from the skin layout constants,
 * so the artwork follows the layout when these change.
 */
#include "Resources/Generator/KeySectionPainter.h"

#include <cmath>
#include <string>

#include "Resources/SkinLayout.h"
#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Skin;
using namespace Style;

namespace {

Look MomentaryLook(int state) { return state == 0 ? Look::Off : Look::Pressed; }

Look ToggleLook(int state) { return state == 0 ? Look::Off : Look::On; }

// Column of a frequency in the key-filter plot at rates of 40 kHz and above (10 Hz .. 20 kHz on
// the plot's 0.7 log taper), drawn one pixel right as the curve is.
int PlotColumn(double hz) {
    const double x = (std::log10(hz) - 1.0) / std::log10(2000.0);
    // The taper maps 0 to 0 and 1 to 1 but widens the upper range compared with a plain log
    // scale's lower end. For 1 kHz, x is about 0.606 and tapered about 0.498, so it lands almost
    // in the middle of the plot.
    const double tapered = 0.7 * std::pow(1.7 / 0.7, x) - 0.7;
    return static_cast<int>(tapered * (kKeyFilterPlot.w - 3)) + 1;
}

// The response shape of each filter type, y = 0 at the middle, positive upwards, x in 0..1.
double TypeResponse(int type, double x) {
    // A bell with height 1 at the centre, down to about 0.37 one width away.
    const auto bump = [](double x, double centre, double width) {
        return std::exp(-std::pow((x - centre) / width, 2));
    };
    // A soft step that is 0.5 at the given position; 0.2 before and after it, the value is about
    // 0.06 and 0.94.
    const auto step = [](double x, double at) { return 1.0 / (1.0 + std::exp(-(x - at) * 14)); };
    switch (type) {
    case 0:
        return 0.75 * bump(x, 0.5, 0.13) - 0.2; // parametric: a bell on a flat line
    case 1:
        return 0.55 - 0.9 * step(x, 0.45); // low shelf
    case 2:
        return -0.35 + 0.9 * step(x, 0.55); // high shelf
    case 3:
        // Flat at 0.4 up to x = 0.55, then falling to -1.2 at x = 1. The max keeps the base from
        // going negative, where pow with a fractional exponent gives NaN.
        return 0.4 - 1.6 * std::pow(std::max(0.0, x - 0.55) / 0.45, 1.6); // low pass
    case 4:
        return 0.4 - 1.6 * std::pow(std::max(0.0, 0.45 - x) / 0.45, 1.6); // high pass
    case 5:
        return -0.95 + 1.55 * bump(x, 0.5, 0.22); // band pass: both sides fall away
    default:
        return 0.35 - 1.3 * bump(x, 0.5, 0.06); // notch
    }
}

void PaintTypePicture(Canvas& c, const Box& box, int type) {
    c.Fill(box, Rgb(0x4A4F57));
    c.Fill(box.Inset(1), kReadoutDark);
    const Box inner = box.Inset(2);
    std::vector<PointF> line;
    // Two points for each pixel column, plus the end point, keep steep flanks smooth.
    for (int i = 0; i <= 2 * inner.w; ++i) {
        const double x = i / (2.0 * inner.w);
        double y = TypeResponse(type, x);
        // Polyline clips only at the canvas edge, so the clamp is what keeps the falling curves
        // inside the picture.
        y = std::clamp(y, -0.95, 0.95);
        // Maps y = 1 to the top row and y = -1 to the bottom row. With 11 rows, y = 0.4 lands 3
        // rows below the top.
        line.push_back({inner.x + x * (inner.w - 1), inner.y + (inner.h - 1) * (0.5 - y / 2)});
    }
    c.Polyline(line, Rgb(0x9FD3FF), 1.1);
}

} // namespace

// The plot has to come before the filter rows, because their enable buttons overlap its rim.
void KeySectionPainter::Paint(Widgets& w) {
    PaintKeyInput(w);
    PaintLookAheadAndKeyGain(w);
    PaintFilterPlot(w);
    PaintFilterRows(w);
    PaintFilterParameters(w);
    PaintAudition(w);
}

void KeySectionPainter::PaintKeyInput(Widgets& w) {
    w.Label(Box{kKeyInputLabel.x, 81, 60, 9}, "SOURCE", Align::Left);
    w.Label(Box{kRms.x, 81, kRms.w, 9}, "DETECT", Align::Centre);
    w.ReadoutBox(kKeyInputLabel, false);
    const struct {
        Box button;
        Box disabled;
        Direction direction;
    } arrows[] = {{kKeyInputLeft, kKeyInputLeftDisabled, Direction::Left},
                  {kKeyInputRight, kKeyInputRightDisabled, Direction::Right}};
    for (const auto& a : arrows) {
        // Done before either arrow is drawn, while the background is still bare.
        w.CopyBackground(a.button, a.disabled);
        w.StateImages(a.button, a.button, kKeyInputStep.dx, kKeyInputStep.dy, 2,
                      [&](const Box& b, int k) { w.ArrowButton(b, MomentaryLook(k), a.direction); });
        w.ArrowButton(a.disabled, Look::Disabled, a.direction);
    }
    // The two states differ in text as well as look: 0 reads PEAK, 1 reads RMS.
    w.StateImages(kRms, kRms, kRmsStep.dx, kRmsStep.dy, 2,
                  [&](const Box& b, int k) { w.TextButton(b, ToggleLook(k), k == 0 ? "PEAK" : "RMS", 8); });
}

void KeySectionPainter::PaintLookAheadAndKeyGain(Widgets& w) {
    const struct {
        const char* title;
        Box readout, down, up, slider;
        Step step;
    } rows[] = {{"LOOK-AHEAD", kLookAheadReadout, kLookAheadDown, kLookAheadUp, kLookAheadSlider, kLookAheadStep},
                {"KEY GAIN", kKeyGainReadout, kKeyGainDown, kKeyGainUp, kKeyGainSlider, kKeyGainStep}};
    for (const auto& r : rows) {
        // The title is 9 pixels high and starts 12 above the slider, which leaves a gap of 3.
        w.Label(Box{r.readout.x, r.slider.y - 12, 120, 9}, r.title, Align::Left);
        w.ReadoutBox(r.readout, false);
        w.StateImages(r.down, r.down, r.step.dx, r.step.dy, 2,
                      [&](const Box& b, int k) { w.ArrowButton(b, MomentaryLook(k), Direction::Left); });
        w.StateImages(r.up, r.up, r.step.dx, r.step.dy, 2,
                      [&](const Box& b, int k) { w.ArrowButton(b, MomentaryLook(k), Direction::Right); });
        w.HorizontalTrack(r.slider);
    }
    // Key gain is centred on 0 dB: mark the centre below the groove.
    const int centre = kKeyGainSlider.x + kHorizontalThumb.w / 2 + (kKeyGainSlider.w - kHorizontalThumb.w) / 2;
    // VLine draws both ends, so the mark is three pixels high and stops one row short of the
    // slider's last row.
    w.Surface().VLine(centre, kKeyGainSlider.Bottom() - 4, kKeyGainSlider.Bottom() - 2, kDimLabel);
    w.HorizontalThumb(kHorizontalThumb, kLookAheadSlider);
}

void KeySectionPainter::PaintFilterPlot(Widgets& w) {
    Canvas& c = w.Surface();
    const Box& p = kKeyFilterPlot;
    w.Display(p);
    const Box inner = p.Inset(1);
    for (int db : {-18, -12, -6, 6, 12, 18}) {
        // Two rows per dB, with y growing downwards: +12 dB lies 24 rows above the zero row. The
        // offsets of the +12 and -12 labels below use the same 24, so a change of scale must reach
        // them too.
        const int y = p.y + kPlotZeroDbRow - 2 * db;
        c.HLine(inner.x, inner.Right() - 1, y, std::abs(db) == 12 ? kGridStrong : kGrid);
    }
    for (double hz : {20.0, 50.0, 200.0, 500.0, 2000.0, 5000.0})
        c.VLine(p.x + PlotColumn(hz), inner.y, inner.Bottom() - 1, kGrid);
    for (double hz : {100.0, 1000.0, 10000.0})
        c.VLine(p.x + PlotColumn(hz), inner.y, inner.Bottom() - 1, kGridStrong);
    // Drawn after the vertical lines, so the 0 dB line runs through them unbroken.
    c.HLine(inner.x, inner.Right() - 1, p.y + kPlotZeroDbRow, Rgb(0x3A4049));
    const struct {
        double hz;
        const char* text;
    } marks[] = {{100.0, "100"}, {1000.0, "1k"}, {10000.0, "10k"}};
    for (const auto& m : marks)
        w.Regular().Draw(c, p.x + PlotColumn(m.hz) + 2, inner.Bottom() - 2, m.text, 8, kDimLabel);
    w.Regular().Draw(c, inner.x + 2, p.y + kPlotZeroDbRow - 24 + 3, "+12", 8, kDimLabel);
    // The colours the plot draws with: curve, drag guides and the three filters' markers.
    c.Fill(Box{kCurveColourX - 2, kCurveColourY - 2, 5, 7}, kPlotCurve);
    c.Fill(Box{kCurveColourX - 2, kGuideColourY - 2, 5, 7}, kPlotGuide);
    for (int k = 0; k < 3; ++k)
        c.Fill(Box{kMarkerColourX - 2, kMarkerColourY[k] - 2, 5, 7}, kMarkers[k]);
    w.Regular().Draw(c, inner.x + 2, p.y + kPlotZeroDbRow + 24 + 3, "-12", 8, kDimLabel);
}

void KeySectionPainter::PaintFilterRows(Widgets& w) {
    Canvas& c = w.Surface();
    w.Label(Box{kFilterRowX, 156, 100, 9}, "KEY FILTERS", Align::Left);
    for (int k = 0; k < 3; ++k) {
        const int rowY = kFilterRowY0 + kFilterRowPitch * k;
        const Box row{kFilterRowX, rowY, kFilterRowSize.w, kFilterRowSize.h};
        c.FillRoundRect(row, 2, Rgb(0x1B1D21));
        const Box type = kFilterTypeInRow.Moved(row.x, row.y);
        // The pictures of the filter types are drawn once, with the first row, and not repeated
        // for the other two.
        if (k == 0) {
            w.StateImages(type, kFilterTypeSource, kFilterTypeStep.dx, kFilterTypeStep.dy, kFilterTypeCount,
                          [&](const Box& b, int t) { PaintTypePicture(c, b, t); });
        }
        // Every row shows type 0 in its own box, the first row included.
        PaintTypePicture(c, type, 0);
        const struct {
            Box box;
            Direction direction;
        } arrows[] = {{kTypeDownInRow.Moved(row.x, row.y), Direction::Left},
                      {kTypeUpInRow.Moved(row.x, row.y), Direction::Right}};
        for (const auto& a : arrows) {
            // Only the first row's pressed images lie inside the bitmap; the others share its look.
            const int states = k == 0 ? 2 : 1;
            w.StateImages(a.box, a.box, kTypeArrowStep.dx, kTypeArrowStep.dy, states,
                          [&](const Box& b, int s) { w.ArrowButton(b, MomentaryLook(s), a.direction); });
        }
        const Box enable{kFilterEnableX, kFilterEnableY0 + kFilterRowPitch * k, kFilterEnableSize.w,
                         kFilterEnableSize.h};
        // The button acts as a lamp in the colour of its filter's marker: dark in state 0, lit in
        // state 1.
        w.StateImages(enable, enable, kFilterEnableStep.dx, kFilterEnableStep.dy, 2, [&](const Box& b, int s) {
            // The last two columns stay the plot's rim, which the button overlaps.
            const Box face{b.x, b.y, b.w - 2, b.h};
            c.FillRoundRect(face, 2, kButtonEdge);
            c.FillRoundRect(face.Inset(1), 1.5, Rgb(0x2B2F34));
            const PointF centre{face.x + face.w / 2.0, face.y + face.h / 2.0};
            if (s == 0) {
                c.FillCircle(centre, 2.4, Rgb(0x15171A));
            } else {
                // The wider, dimmed disc goes first and stays visible as a glow around the core.
                // Mix at 0.55 leaves 45 percent of the marker colour.
                c.FillCircle(centre, 3.4, Mix(kMarkers[k], Rgb(0x2B2F34), 0.55));
                c.FillCircle(centre, 2.4, kMarkers[k]);
            }
        });
    }
}

void KeySectionPainter::PaintFilterParameters(Widgets& w) {
    Canvas& c = w.Surface();
    for (const Box& r : {kFreqReadout, kGainReadout, kShapeReadout})
        w.ReadoutBox(r, true);
    const int stepXs[] = {kStepUp.x, kGainStepX, kShapeStepX};
    for (int x : stepXs) {
        // Both arrows are shifted by the distance from their own default x, so up and down end in
        // the same column x. For the first pair the up arrow's shift is 0.
        const Box up = kStepUp.Moved(x - kStepUp.x, 0);
        const Box down = kStepDown.Moved(x - kStepDown.x, 0);
        const int states = x == kStepUp.x ? 2 : 1; // the others show the first pair's images
        w.StateImages(up, up, kStepArrowStep.dx, kStepArrowStep.dy, states,
                      [&](const Box& b, int s) { w.Button(b, MomentaryLook(s), w.ArrowContent(Direction::Up, 5), 1); });
        w.StateImages(down, down, kStepArrowStep.dx, kStepArrowStep.dy, states, [&](const Box& b, int s) {
            w.Button(b, MomentaryLook(s), w.ArrowContent(Direction::Down, 5), 1);
        });
    }
    const char* letters[] = {"Q", "S", "B"};
    // The letter's position in the array is its state number, so reordering the array would change
    // which letter a state shows.
    w.StateImages(kShapeLabel, kShapeLabelSource, kShapeLabelStep.dx, kShapeLabelStep.dy, 3,
                  [&](const Box& b, int s) { w.Bold().DrawInBox(c, b, letters[s], 9, kTitle); });
    // The label's own place starts out with the letter of state 0.
    w.Bold().DrawInBox(c, kShapeLabel, "Q", 9, kTitle);
    w.Label(Box{kFreqReadout.x, 285, 49, 9}, "FREQ  Hz", Align::Centre);
    w.Label(Box{kGainReadout.x, 285, 44, 9}, "GAIN  dB", Align::Centre);
    w.Label(Box{kShapeLabel.x, 285, 56, 9}, "SHAPE", Align::Centre);
}

void KeySectionPainter::PaintAudition(Widgets& w) {
    Canvas& c = w.Surface();
    w.StateImages(kSpeaker, kSpeaker, kSpeakerStep.dx, kSpeakerStep.dy, 2, [&](const Box& b, int s) {
        const Colour ink = s == 0 ? Rgb(0x7A818A) : kMeterAuditionColour;
        const double cx = b.x + 9, cy = b.y + b.h / 2.0;
        // FillPolygon closes the outline, so the six points suffice: a body 6 pixels high that
        // opens into a cone 16 high.
        c.FillPolygon({{cx - 6, cy - 3},
                       {cx - 2, cy - 3},
                       {cx + 3, cy - 8},
                       {cx + 3, cy + 8},
                       {cx - 2, cy + 3},
                       {cx - 6, cy + 3}},
                      ink);
        if (s == 1) {
            // Two sound waves, only in the lit state, as arcs around the middle of the cone's wide
            // edge. Steps of 10 degrees from -40 to 40 give nine points each, and the outer arc
            // reaches x = b.x + 21.
            for (int r : {5, 9}) {
                std::vector<PointF> arc;
                for (int a = -40; a <= 40; a += 10) {
                    const double rad = a * 3.14159265358979 / 180;
                    arc.push_back({cx + 3 + r * std::cos(rad), cy + r * std::sin(rad)});
                }
                c.Polyline(arc, ink, 1.3);
            }
        }
    });
    const char* names[] = {"OFF", "IN", "OUT", "PROC"};
    for (int i = 0; i < 4; ++i) {
        // Names and buttons are paired by index, so both arrays must keep the same order.
        w.StateImages(kAuditionButtons[i], kAuditionButtons[i], kAuditionStep.dx, kAuditionStep.dy, 2,
                      [&](const Box& b, int s) { w.TextButton(b, ToggleLook(s), names[i]); });
    }
    w.Label(Box{kAuditionButtons[0].x, 325, 80, 9}, "KEY AUDITION", Align::Left);
}

} // namespace Artwork
