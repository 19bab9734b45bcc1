// Peak histograms: commits, tails and decay against bins worked out here from the meters' level
// scale, and the rows drawn from the skin's palette strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kavrel/Source/AudioPeakHistogram.h"
#include "Tests/Kavrel/Support/KeySectionEditorFixture.h"
#include "VSTFramework/Source/PictureRef.h"
#include "VSTFramework/Source/Win/OGWorld.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

constexpr int kBins = 221; // a 4 x 220 histogram
constexpr int kPaletteCount = 400;

double LogTaper(double x, double c) {
    if (x == 1.0)
        return 1.0;
    return std::pow(10.0, (std::log10(c + 1.0) - std::log10(c)) * x + std::log10(c)) - c;
}

// The bin of a level on a floor-to-0 dB scale with a curvature of 0.1: 0 dB in bin 0.
int ReferenceBin(double level, double floor) {
    if (level < floor)
        return kBins - 1;
    const int p = int(LogTaper((level - floor) / -floor, 0.1) * (kBins - 1));
    return std::clamp(kBins - 1 - p, 0, kBins - 2);
}

// A level well inside a bin, so that single-precision rounding cannot move it to a neighbour.
double LevelInBin(int bin, double floor) {
    double first = 1.0, last = 1.0;
    for (double v = floor; v <= 0.0; v += 0.001) {
        if (ReferenceBin(v, floor) != bin)
            continue;
        if (first > 0.0)
            first = v;
        last = v;
    }
    return (first + last) / 2.0;
}

class PeakHistogramTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor.Open([this](Frame* content) {
            skin = PictureRef(editor.root.get(), 5555);
            histogram =
                new AudioPeakHistogram(content, 499, 91, 4, 220, skin.GetPicture(), 714, 78, kPaletteCount, 0, 0);
        });
        // As the main editor sets it up.
        histogram->mDecay = 0.985f;
        histogram->SetTail(0.95f);
        histogram->SetTaper(0.1f);
        histogram->SetFloor(-60.0f);
        histogram->SetOffset(0.0f);
        const RGBColor c{0x40, 0x40, 0x40};
        histogram->SetColours(RGBColor{0, 0, 0}, c, c, c);
        editor.Flush();
    }
    void TearDown() override { skin.Release(); }

    // The palette entry as the skin holds it.
    COLORREF Palette(int k) {
        RGBColor colour{};
        skin.GetPicture()->GetPixel(Point{714, 78 + k}, colour);
        return colour.ToColorValue();
    }
    COLORREF Row(int bin) { return editor.PixelAt(*histogram, 1, bin); }

    KeySectionEditor editor;
    PictureRef skin;
    AudioPeakHistogram* histogram = nullptr;
    int tick = 1000;
};

TEST_F(PeakHistogramTest, LevelsFallIntoTheBinsOfTheMeterScale) {
    EXPECT_EQ(histogram->GetBinCount(), kBins);
    for (double level : {0.0, 3.0, -0.5, -6.0, -20.0, -45.5, -59.99, -60.0, -61.0, -1000.0})
        EXPECT_EQ(histogram->BinOfLevel(float(level)), ReferenceBin(level, -60.0)) << level;
    EXPECT_EQ(histogram->BinOfLevel(-60.0f), kBins - 2);
}

TEST_F(PeakHistogramTest, CommitsAtMostEveryFourTicksWithTheHighestLevelSeen) {
    histogram->mDecay = 1.0f;
    histogram->SetTail(0.0f);
    const int loud = ReferenceBin(-10.0, -60.0), quiet = ReferenceBin(-30.0, -60.0);
    histogram->AddPeak(tick, -30.0f, false);
    histogram->AddPeak(tick + 3, -10.0f, false); // remembered, not committed
    histogram->AddPeak(tick + 3, -50.0f, false); // lower: the -10 stays
    EXPECT_FLOAT_EQ(histogram->GetBin(quiet), 1.0f);
    EXPECT_FLOAT_EQ(histogram->GetBin(loud), 0.0f);
    histogram->AddPeak(tick + 4, -50.0f, false);
    EXPECT_FLOAT_EQ(histogram->GetBin(loud), 1.0f);
    EXPECT_FLOAT_EQ(histogram->GetBin(ReferenceBin(-50.0, -60.0)), 0.0f);
    // The next commit counts only what came after.
    histogram->AddPeak(tick + 8, -30.0f, false);
    EXPECT_FLOAT_EQ(histogram->GetBin(quiet), 2.0f);
    EXPECT_FLOAT_EQ(histogram->GetMaxBin(), 2.0f);
}

TEST_F(PeakHistogramTest, TailSpreadsSquaredIncrementsIntoTheBinsBelow) {
    histogram->AddPeak(tick, float(LevelInBin(10, -60.0)), false);
    const float d = 0.985f;
    const float expected[] = {0.0f, 1.0f, 0.95f, 0.9025f, 0.81450625f, 0.663420431f};
    for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(histogram->GetBin(9 + j), expected[j] * d, 1e-6) << 9 + j;
    EXPECT_NEAR(histogram->GetMaxBin(), d, 1e-6);
}

TEST_F(PeakHistogramTest, LevelsBelowTheFloorLandInTheUndrawnLastBin) {
    histogram->AddPeak(tick, -75.0f, true);
    editor.Flush();
    EXPECT_NEAR(histogram->GetBin(kBins - 1), 0.985f, 1e-6);
    for (int b = 0; b < kBins - 1; ++b)
        ASSERT_FLOAT_EQ(histogram->GetBin(b), 0.0f) << b;
    for (int b : {0, 100, 219})
        EXPECT_EQ(Row(b), Palette(0)) << b;
}

TEST_F(PeakHistogramTest, RowsTakePaletteColoursByHowOftenTheirLevelWasHit) {
    const double smoothing = [] {
        const double k = 0.05 * 0.5 * (1.0 - 1.0 / std::numbers::e) / 0.95;
        return 1.0 - k / (1.0 / kBins + k);
    }();
    EXPECT_NEAR(histogram->GetSmoothing(), smoothing, 1e-6);
    histogram->SetTail(0.0f);
    const int b = 60;
    for (int n = 0; n < 20; ++n, tick += 4)
        histogram->AddPeak(tick, float(LevelInBin(b, -60.0)), true);
    editor.Flush();
    // Only bin b holds counts: the smoothed ratio jumps to `smoothing` there and fades below it.
    EXPECT_EQ(Row(b - 1), Palette(0));
    EXPECT_EQ(Row(b), Palette(int(kPaletteCount * smoothing)));
    EXPECT_EQ(Row(b + 1), Palette(int(kPaletteCount * smoothing * (1.0 - smoothing))));
    EXPECT_EQ(Row(b + 3), Palette(int(kPaletteCount * smoothing * std::pow(1.0 - smoothing, 3))));
    EXPECT_NE(Row(b), Palette(0));
    editor.WritePng("PeakHistogram.png");

    // Silence keeps committing into the last bin, which outgrows the others: the rows fade.
    for (int n = 0; n < 600; ++n, tick += 4)
        histogram->AddPeak(tick, -1000.0f, true);
    editor.Flush();
    EXPECT_EQ(Row(b), Palette(0));
}

TEST_F(PeakHistogramTest, SetFloorClearsTheDisplayAtOnce) {
    for (int n = 0; n < 10; ++n, tick += 4)
        histogram->AddPeak(tick, -12.0f, true);
    editor.Flush();
    const int b = ReferenceBin(-12.0, -60.0);
    EXPECT_NE(Row(b), Palette(0));
    histogram->SetFloor(-40.0f);
    editor.Flush();
    EXPECT_FLOAT_EQ(histogram->GetMaxBin(), 0.0f);
    for (int j = 0; j < kBins; ++j)
        ASSERT_FLOAT_EQ(histogram->GetBin(j), 0.0f) << j;
    EXPECT_EQ(Row(b), Palette(0));
    // The new floor sets the scale.
    EXPECT_EQ(histogram->BinOfLevel(-40.0f), kBins - 2);
    EXPECT_EQ(histogram->BinOfLevel(-41.0f), kBins - 1);
}

TEST_F(PeakHistogramTest, TheOffsetIsSubtractedFromEveryLevel) {
    histogram->mDecay = 1.0f;
    histogram->SetTail(0.0f);
    histogram->SetOffset(6.0f);
    histogram->AddPeak(tick, -6.0f, false);
    EXPECT_FLOAT_EQ(histogram->GetBin(ReferenceBin(-12.0, -60.0)), 1.0f);
}

} // namespace
