/*
 * Assembles a picture of the working window from the finished skin. A Composer reads from the
 * untouched skin and writes to a copy of it, so state images and colour samples stay intact while
 * controls are placed. The map, the meters and the controls are composed in turn with fixed
 * example values, and Draw finally cuts the window rectangle out of the copy.
 */
#include "Resources/Generator/PreviewComposer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Resources/SkinLayout.h"

namespace Artwork {

using namespace Skin;

namespace {

// The composer works in skin coordinates on a copy of the skin; the window is cut out at the end.
struct Composer {
    // Source pixels come from here and never from out, so nothing already composed can leak into a
    // later copy.
    const Canvas& skin;
    Canvas out;
    const FontFace& font;

    void Copy(const Box& source, int x, int y) {
        for (int j = 0; j < source.h; ++j)
            for (int i = 0; i < source.w; ++i)
                out.Set(x + i, y + j, skin.Get(source.x + i, source.y + j));
    }
    // A pixel is copied only where the mask equals Colour{}; elsewhere the picture composed so far
    // shows through.
    void CopyMasked(const Box& source, int maskX, int maskY, int x, int y) {
        for (int j = 0; j < source.h; ++j)
            for (int i = 0; i < source.w; ++i)
                if (skin.Get(maskX + i, maskY + j) == Colour{})
                    out.Set(x + i, y + j, skin.Get(source.x + i, source.y + j));
    }
    // For right-aligned text dx is the inset from the right edge, and for centred text it is
    // ignored.
    void Text(const Box& box, const std::string& text, Colour colour, Align align, int dx, int dy) {
        // Font 1 (9 pixels) from the box's top-left plus the text offset, as the read-outs draw.
        const int width = font.Measure(text, 9);
        int x = box.x + dx;
        if (align == Align::Right)
            x = box.Right() - dx - width;
        else if (align == Align::Centre)
            x = box.x + (box.w - width) / 2;
        font.Draw(out, x, box.y + dy + 7, text, 9, colour);
    }
};

// Five rows per dB: -12 dB gives 60 rows below the 0 dB row. The 0.01 keeps a product that lands
// just under a whole number from being truncated to the row before.
int DbToMapRow(double db) { return static_cast<int>(std::trunc(-db * 5 + 0.01)) + kMapZeroDbRow; }

// Each of the five boundaries runs from its input level at the left to its output level at the
// right. Four zone bands fill the space between neighbouring boundaries, and the handles and level
// pointers go on top.
void ComposeMap(Composer& c) {
    const double in[5] = {-48, -36, -24, -12, 0};
    const double out[5] = {-48, -30, -20, -9, -2};
    const int width = kTransferMap.w - 22;
    // The second dimension bounds the curve width, so kTransferMap.w may be at most 154 (132
    // columns plus 11 on either side).
    int rows[5][132];
    for (int b = 0; b < 5; ++b) {
        // Control values of a fourth-degree Bezier curve. Doubling both ends makes the curve leave
        // and arrive level, and the middle value is their mean: the boundary from -24 to -20 dB
        // passes -22 dB halfway across.
        const double p[5] = {in[b], in[b], (in[b] + out[b]) / 2, out[b], out[b]};
        for (int col = 0; col < width; ++col) {
            const double t = double(col) / width;
            double v = 0;
            const double binom[5] = {1, 4, 6, 4, 1};
            for (int j = 0; j < 5; ++j)
                v += binom[j] * std::pow(t, j) * std::pow(1 - t, 4 - j) * p[j];
            // The map clips its curves 8 rows short of its top and bottom.
            const int row = static_cast<int>(std::trunc(-v * 5 + 0.01)) + kMapZeroDbRow;
            rows[b][col] = kTransferMap.y + std::clamp(row, 8, kTransferMap.h - 9);
        }
    }
    for (int z = 0; z < 4; ++z) {
        const Colour band = c.skin.Get(kZoneColourX, kZoneColourY[z]);
        const Colour line = c.skin.Get(kZoneSecondColourX, kZoneColourY[z]);
        for (int col = 0; col < width; ++col) {
            const int x = kTransferMap.x + 11 + col;
            // Boundary z + 1 is the louder one and lies higher on the map, so the band runs
            // downwards from it to boundary z.
            c.out.VLine(x, rows[z + 1][col], rows[z][col], band);
            c.out.Set(x, rows[z][col] + (rows[z + 1][col] - rows[z][col]) / 2, line);
        }
    }
    // The boundary curves follow after all the bands, because neighbouring bands meet on the same
    // row and would paint over them.
    for (int b = 0; b < 5; ++b)
        for (int col = 0; col < width; ++col)
            c.out.Set(kTransferMap.x + 11 + col, rows[b][col], Colour{});
    for (int b = 0; b < 5; ++b) {
        // The handle is 9 rows high, so moving it up by 4 centres it on the boundary. All five
        // handles use the same mask.
        const int y = kTransferMap.y + DbToMapRow(in[b]) - 4;
        c.CopyMasked(Box{kInputHandleX, kHandleRow0 + kHandleRowStep * b, 17, 9}, kInputHandleMask.x,
                     kInputHandleMask.y, kTransferMap.x, y);
    }
    const int y = kTransferMap.y + DbToMapRow(out[4]) - 4;
    c.CopyMasked(kMaxOutHandle, kMaxOutHandleMask.x, kMaxOutHandleMask.y, kTransferMap.Right() - 17, y);
    // Floating meters at -18 dB in, -14 dB on the curve, -16 dB out.
    const double levels[3] = {-18, -14, -16};
    const Box meters[3] = {kMapInputMeter, kMapLevelMeter1, kMapLevelMeter2};
    // The anchor is subtracted, so -7 shifts the input pointer 7 pixels to the right while the
    // other two start at their meter's left edge.
    const int anchors[3] = {-7, 0, 0};
    for (int j = 0; j < 3; ++j) {
        // 257 rows span 51.4 dB, again five rows per dB, so -18 dB lies about 90 rows below 0 dB.
        // The pointer's tip is on its row 5, which the 5 subtracted below accounts for.
        const int levelY = 257 - static_cast<int>((levels[j] + 51.4) / 51.4 * 257);
        c.CopyMasked(Box{kPointerX[j], kPointerY, 5, 9}, kPointerX[j] + kPointerMaskDx, kPointerY,
                     meters[j].x - anchors[j], meters[j].y + kFloatingBarTop + levelY - 5);
    }
}

void ComposeMeters(Composer& c) {
    const Colour colour = c.skin.Get(kMeterColourX, kMeterColourOffY);
    const double levels[4] = {-9, -13, -11, -15};
    for (int k = 0; k < 4; ++k) {
        const double fraction = (levels[k] + 60) / 60;
        // The same taper as the painted meter scale, so the bars agree with its marks: -9 dB gives
        // a fraction of 0.85 and 146 of 220 rows. The example levels are below 0 dB, so no limit
        // is needed.
        const int length = static_cast<int>((std::pow(11.0, fraction) - 1) / 10 * kMeterHeight);
        c.out.Fill(Box{kStereoMeterX[k], kMeterTop + kMeterHeight - length, 4, length}, colour);
        for (int b = 0; b < kMeterHeight; ++b) {
            // A bell-shaped distribution centred 6 rows below the top of the bar. At its centre
            // hit is 1, which would index one past the palette, hence the cap; far away it falls
            // to colour 0.
            const double hit = std::exp(-std::pow((b - (kMeterHeight - length) - 6) / 14.0, 2));
            const int index = std::min(kPaletteCount - 1, static_cast<int>(hit * kPaletteCount));
            c.out.HLine(kStereoHistogramX[k], kStereoHistogramX[k] + 3, kMeterTop + b,
                        c.skin.Get(kPaletteX, kPaletteY + index));
        }
        c.out.Fill(Box{kStereoMeterX[k], kLampY, 4, kLampHeight}, c.skin.Get(kLampColumnX, kLampColumnY));
    }
    const Colour reduction = c.skin.Get(kReductionColourX, kReductionColourY);
    // Gain reduction hangs from the 0 dB end; 38 rows are a little over 4 dB on the tapered scale.
    c.out.Fill(Box{kGainReductionMeter.x, kMeterTop, 4, 38}, reduction);
}

void ComposeControls(Composer& c) {
    // Zone sliders: attack, ratio and release at typical steps.
    const int values[4][3] = {{30, 45, 40}, {36, 39, 45}, {40, 29, 50}, {46, 60, 55}};
    const int xs[3] = {kAttackSliderX, kRatioSliderX, kReleaseSliderX};
    for (int i = 0; i < 4; ++i) {
        // Zone 0 is the bottom row, and higher zones stack upwards.
        const int y = kZoneRowY0 - kZoneRowPitch * i;
        for (int s = 0; s < 3; ++s) {
            // Values run from 0 to 99, and 99 puts the thumb at the far end of its travel. The
            // fill is exactly as wide as the thumb's offset, so the two meet without a gap.
            const int left = (kZoneSliderW - kZoneThumbW) * values[i][s] / 99;
            c.Copy(Box{kZoneFillX0 + kZoneStripPitch * i, kZoneFillY, left, kZoneSliderH}, xs[s], y);
            c.Copy(Box{kZoneThumbX0 + kZoneStripPitch * i, kZoneFillY, kZoneThumbW, kZoneSliderH}, xs[s] + left, y);
        }
        const Box attack{kAttackReadoutX, kTimeReadoutY0 - kZoneRowPitch * i, 53, 12};
        const Box release{kReleaseReadoutX, kTimeReadoutY0 - kZoneRowPitch * i, 53, 12};
        const Box ratio{kRatioReadoutX, y, 52, 12};
        const char* attacks[] = {"3.0 ms", "6.0 ms", "8.0 ms", "15 ms"};
        const char* releases[] = {"525 ms", "650 ms", "775 ms", "900 ms"};
        const char* ratios[] = {"2.5", "1.9", "1.0", "4.1"};
        c.Text(attack, attacks[i], Rgb(0xFFFFFF), Align::Right, 10, 2);
        c.Text(release, releases[i], Rgb(0xFFFFFF), Align::Right, 10, 2);
        c.Text(ratio, ratios[i], Rgb(0xFFFFFF), Align::Right, 19, 3);
    }
    for (const Box& s : {kInputGainSlider, kOutputGainSlider})
        c.CopyMasked(kGainThumb, kGainThumbMask.x, kGainThumbMask.y, s.x, s.y + 73);
    // Multiplying before dividing keeps the integer result from collapsing to zero: 81 * 10 / 50
    // is 16 pixels, and the key gain's 81 * 40 / 80 below is 40.
    c.Copy(kHorizontalThumb, kLookAheadSlider.x + 81 * 10 / 50, kLookAheadSlider.y);
    c.Copy(kHorizontalThumb, kKeyGainSlider.x + 81 * 40 / 80, kKeyGainSlider.y);
    // Lit buttons: workspace A, limiter off, audition off, filter 1 on, link on zone 2.
    c.Copy(Moved(kWorkspaceA, kWorkspaceStep), kWorkspaceA.x, kWorkspaceA.y);
    c.Copy(Moved(kLimiterButtons[0], kLimiterStep), kLimiterButtons[0].x, kLimiterButtons[0].y);
    c.Copy(Moved(kAuditionButtons[0], kAuditionStep), kAuditionButtons[0].x, kAuditionButtons[0].y);
    c.Copy(Box{kFilterEnableX + kFilterEnableStep.dx, kFilterEnableY0 + kFilterEnableStep.dy, 10, 12}, kFilterEnableX,
           kFilterEnableY0);
    // Image 2 is the unpressed "50" face, the scale with five pixels per dB on which the map above
    // was drawn.
    c.Copy(Box{kViewScaleSource.x + 2 * kViewScaleStep.dx, kViewScaleSource.y, 18, 18}, kViewScale.x, kViewScale.y);
    c.Copy(Box{kFilterTypeSource.x, kFilterTypeSource.y + 2 * kFilterTypeStep.dy, 21, 13}, kFilterRowX + 1,
           kFilterRowY0 + kFilterRowPitch + 1);
    c.Copy(Box{kFilterTypeSource.x, kFilterTypeSource.y + 3 * kFilterTypeStep.dy, 21, 13}, kFilterRowX + 1,
           kFilterRowY0 + 2 * kFilterRowPitch + 1);
    c.Copy(Box{kShapeLabelSource.x + 2 * kShapeLabelStep.dx, kShapeLabelSource.y, 12, 12}, kShapeLabel.x,
           kShapeLabel.y);

    c.Text(kKeyInputLabel, "Left + Right", Rgb(0xFFFFFF), Align::Centre, 0, 3);
    c.Text(kLookAheadReadout, "2.0 ms", Rgb(0xFFFFFF), Align::Centre, 0, 2);
    c.Text(kKeyGainReadout, "0.0 dB", Rgb(0xFFFFFF), Align::Centre, 0, 3);
    c.Text(kFreqReadout, "1250", Rgb(0x000000), Align::Right, 2, 2);
    c.Text(kGainReadout, "6.0", Rgb(0x000000), Align::Right, 2, 2);
    c.Text(kShapeReadout, "1.20", Rgb(0x000000), Align::Right, 2, 2);
    c.Text(kInputGainReadout, "0.0", Rgb(0x000000), Align::Right, 3, 2);
    c.Text(kOutputGainReadout, "0.0", Rgb(0x000000), Align::Left, 3, 2);
    c.Text(kZoneCountLabel, "4", Rgb(0xFFFFFF), Align::Centre, 0, 2);

    // Key filter curve: a 6 dB bell at the plot's middle with its marker.
    const Colour curve = c.skin.Get(kCurveColourX, kCurveColourY);
    const Colour marker = c.skin.Get(kMarkerColourX, kMarkerColourY[0]);
    std::vector<PointF> points;
    for (int x = 0; x < kKeyFilterPlot.w - 2; ++x) {
        const double g = 6 * std::exp(-std::pow((x - 95) / 14.0, 2));
        // Two rows per dB around row 47: the 6 dB peak comes out at row 35, where the marker is
        // drawn.
        points.push_back({double(kKeyFilterPlot.x + x + 1), kKeyFilterPlot.y + std::trunc(47 - 2 * g + 0.0001)});
    }
    c.out.Polyline(points, curve, 1.0);
    const int cx = kKeyFilterPlot.x + 95, cy = kKeyFilterPlot.y + 47 - 12;
    c.out.HLine(cx - 4, cx + 4, cy, marker);
    c.out.VLine(cx, cy - 4, cy + 4, marker);
}

} // namespace

Canvas PreviewComposer::Draw(const Canvas& skin, const FontFace& regular) {
    Composer c{skin, skin, regular};
    ComposeMap(c);
    ComposeMeters(c);
    ComposeControls(c);
    // The composed copy still has the whole skin's size and holds the state images too; only the
    // kWindow rectangle is kept.
    Canvas window(kWindow.w, kWindow.h, Colour{});
    for (int y = 0; y < kWindow.h; ++y)
        for (int x = 0; x < kWindow.w; ++x)
            window.Set(x, y, c.out.Get(kWindow.x + x, kWindow.y + y));
    return window;
}

} // namespace Artwork
