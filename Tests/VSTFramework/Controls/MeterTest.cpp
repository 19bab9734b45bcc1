// Level meters, gain-reduction meters, floating-image meters and overload lamps: scale, fall
// and peak hold against hand-worked levels, the pixels they draw, and the lamps' fade in ticks.
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/VSTFramework/Support/ControlMessageLog.h"
#include "Tests/VSTFramework/Support/ControlsFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicatorClearGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/FloatingImageAudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0xFF & 0, 0xFF, 0);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);

class MeterTest : public ControlsTest {
protected:
    // A level set inside a drawing scope, as the metering timer sets it: the meter draws at once.
    void Show(AudioMeter* meter, float dB) {
        PluginUIRoot::DrawingScope scope(&root, true);
        meter->SetLevel(dB);
    }
    // A vertical meter 10 x 200 at (20, 20): floor -100 dB, linear, so 1 dB is 2 pixels.
    AudioMeter* MakeLinearMeter(float minimum = -100.0f) {
        auto* meter = new AudioMeter(content, 20, 20, 10, 200, 0, 'metr', minimum);
        meter->SetTaper(0.0f);
        return meter;
    }
    COLORREF At(int x, int y) { return Pixels().At(x, y); }
};

TEST_F(MeterTest, LevelToLengthFollowsTheScale) {
    const struct {
        float level, taper;
        std::int32_t length;
    } cases[] = {{-50.0f, 0.0f, 100}, {0.0f, 0.0f, 200}, {6.0f, 0.0f, 212}, {-101.0f, 0.0f, 1200}, {-100.0f, 0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AudioMeter::LevelToLength(c.level, -100.0f, c.taper, 200.0f), c.length) << c.level;
    // Tapered: 10^((log10(1.1) - log10(0.1)) x f + log10(0.1)) - 0.1 of the length, f = 0.5.
    const double logC = double(float(std::log10(0.1)));
    const double tapered = std::pow(10.0, (std::log10(1.1) - logC) * 0.5 + logC) - 0.1;
    EXPECT_EQ(AudioMeter::LevelToLength(-50.0f, -100.0f, 0.1f, 200.0f), std::int32_t(tapered * 200.0));
    EXPECT_EQ(AudioMeter::LevelToLength(-30.0f, -60.0f, 0.1f, 200.0f), std::int32_t(tapered * 200.0));
}

TEST_F(MeterTest, SetLevelKeepsLevelsBetweenTheMinimumAndSixtyDecibels) {
    AudioMeter* meter = MakeLinearMeter(-90.0f);
    meter->SetLevelOffset(10.0f);
    Show(meter, 75.0f);
    EXPECT_EQ(meter->GetLevel(), 60.0f);
    Show(meter, -95.0f);
    EXPECT_EQ(meter->GetLevel(), -90.0f);
    Show(meter, -20.0f);
    EXPECT_EQ(meter->GetLevel(), -30.0f) << "the offset is subtracted";
}

TEST_F(MeterTest, TheShownLevelFallsAtTheFallRate) {
    AudioMeter* meter = MakeLinearMeter();
    Show(meter, -10.0f);
    EXPECT_EQ(meter->GetShownLevel(), -10.0f);
    AdvanceTicks(30);
    Show(meter, -60.0f);
    EXPECT_FLOAT_EQ(meter->GetShownLevel(), -10.0f - 30 * 48.0f / 60.0f); // -34
    AdvanceTicks(50);
    Show(meter, -60.0f);
    EXPECT_EQ(meter->GetShownLevel(), -60.0f);
    AdvanceTicks(50);
    Show(meter, -60.0f);
    EXPECT_EQ(meter->GetShownLevel(), -60.0f);
    // A rise shows at once.
    Show(meter, -3.0f);
    EXPECT_EQ(meter->GetShownLevel(), -3.0f);
}

TEST_F(MeterTest, APeakIsHeldFor180TicksThenFallsAt18DecibelsPerSecondButNotBelowTheLevel) {
    AudioMeter* meter = MakeLinearMeter();
    Show(meter, -10.0f);
    EXPECT_EQ(meter->GetPeakLevel(), -10.0f);
    AdvanceTicks(100);
    Show(meter, -40.0f);
    EXPECT_EQ(meter->GetPeakLevel(), -10.0f);
    AdvanceTicks(79);
    Show(meter, -10.0f); // equal: still held
    EXPECT_EQ(meter->GetPeakLevel(), -10.0f);
    AdvanceTicks(1);
    Show(meter, -40.0f); // 180 ticks after the peak was taken
    EXPECT_FLOAT_EQ(meter->GetPeakLevel(), -10.0f - 1 * 18.0f / 60.0f);
    AdvanceTicks(60);
    Show(meter, -40.0f);
    EXPECT_FLOAT_EQ(meter->GetPeakLevel(), -10.3f - 18.0f);
    AdvanceTicks(60);
    Show(meter, -40.0f);
    EXPECT_EQ(meter->GetPeakLevel(), -40.0f);
    Show(meter, -5.0f); // a new maximum is taken at once
    EXPECT_EQ(meter->GetPeakLevel(), -5.0f);
}

TEST_F(MeterTest, TheBarIsDrawnInItsThreeZonesUpToTheLevelWithThePeakAbove) {
    // 128 pixels from -64 dB to 0 dB: 2 pixels a decibel, exactly.
    auto* meter = new AudioMeter(content, 20, 20, 10, 128, 0, 'metr', -100.0f);
    meter->SetTaper(0.0f);
    meter->SetScaleFloor(-64.0f);
    Show(meter, -3.0f); // bar and peak at 122 pixels
    // Low up to -15 dB less one pixel (97 rows from the bottom), middle up to -6 dB less one
    // (115), high up to the level (122); the peak row at 128 - 122 = 6 in the high colour.
    const TestingPixels p = Pixels();
    const int bottom = 20 + 128;
    const struct {
        int rowsUp;
        COLORREF colour;
    } rows[] = {{1, kGreen}, {97, kGreen}, {98, kYellow}, {115, kYellow}, {116, kRed}, {122, kRed}, {123, kBlack}};
    for (const auto& r : rows)
        EXPECT_EQ(p.At(25, bottom - r.rowsUp), r.colour) << r.rowsUp;
    EXPECT_EQ(p.At(25, 20 + 6), kRed) << "peak";
    EXPECT_EQ(p.At(25, 20 + 5), kBlack);
    // Above 0 dB the bar stops at the 0 dB position.
    Show(meter, 6.0f);
    EXPECT_EQ(At(25, 20), kRed);
    EXPECT_EQ(At(25, 19), RGB(128, 128, 128));
}

TEST_F(MeterTest, APeakOnlyMeterDrawsThePeakInTheColourOfItsZone) {
    AudioMeter* meter = MakeLinearMeter();
    meter->SetPeakOnly(true);
    meter->SetPeakThickness(2);
    Show(meter, -10.0f); // middle zone, 180 pixels: rows 20 .. 21 from the top of the bar
    const TestingPixels p = Pixels();
    for (int y = 20; y < 220; ++y)
        EXPECT_EQ(p.At(25, y), (y == 40 || y == 41) ? kYellow : kBlack) << y;
}

TEST_F(MeterTest, AGainReductionMeterShowsReductionAtOnceAndRecoversAtTheFallRate) {
    auto* meter = new GainReductionMeter(content, 60, 20, 4, 120, 0, 'grm ');
    meter->SetScaleFloor(-60.0f);
    meter->SetTaper(0.0f);
    meter->SetFallRate(12.0f);
    Show(meter, 3.0f);
    EXPECT_EQ(meter->GetLevel(), 0.0f);
    EXPECT_EQ(At(61, 21), kBlack) << "no reduction, no bar";
    Show(meter, -12.0f);
    EXPECT_EQ(meter->GetShownLevel(), -12.0f);
    // From the top down to the reduction: 120 - 96 = 24 rows.
    EXPECT_EQ(At(61, 20), kGreen);
    EXPECT_EQ(At(61, 20 + 23), kGreen);
    EXPECT_EQ(At(61, 20 + 24), kBlack);
    AdvanceTicks(30);
    Show(meter, 0.0f);
    EXPECT_FLOAT_EQ(meter->GetShownLevel(), -12.0f + 30 * 12.0f / 60.0f);
    Show(meter, -80.0f);
    EXPECT_EQ(meter->GetLevel(), -60.0f) << "not below the floor";
}

class LampTest : public MeterTest {
protected:
    void SetUp() override {
        MeterTest::SetUp();
        skin = root.AcquirePicture(5555);
        skinPixels = TestingReadPixels(skin->GetDC());
        for (int i = 0; i < 3; ++i)
            lamps[i] = new AudioOverloadIndicator(core.GetServices(), content, 100 + 20 * i, 10, 9, 9, skin, 638, 129,
                                                  0, 'lmp0' + i);
        root.PaintAll();
    }
    void TearDown() override {
        root.ReleasePicture(skin);
        MeterTest::TearDown();
    }
    void Trigger(AudioOverloadIndicator* lamp) {
        PluginUIRoot::DrawingScope scope(&root, true);
        lamp->Trigger();
    }
    COLORREF LampColour(int litCount) const { return skinPixels.At(638, 129 + litCount); }

    OGWorld* skin = nullptr;
    TestingPixels skinPixels;
    AudioOverloadIndicator* lamps[3] = {};
};

TEST_F(LampTest, ALampFadesOneStepPer15TicksAndStaysDimlyLitUntilCleared) {
    AudioOverloadIndicator* lamp = lamps[0];
    EXPECT_EQ(At(104, 14), LampColour(0));
    Trigger(lamp);
    EXPECT_EQ(lamp->GetLitCount(), 100);
    EXPECT_EQ(At(104, 14), LampColour(100));
    AdvanceTicks(14);
    EXPECT_EQ(lamp->GetLitCount(), 100);
    AdvanceTicks(1);
    EXPECT_EQ(lamp->GetLitCount(), 99);
    EXPECT_EQ(At(104, 14), LampColour(99));
    for (int period = 2; period <= 99; ++period)
        AdvanceTicks(15);
    EXPECT_EQ(lamp->GetLitCount(), 1);
    for (int period = 0; period < 5; ++period)
        AdvanceTicks(15);
    EXPECT_EQ(lamp->GetLitCount(), 1);
    EXPECT_EQ(At(104, 14), LampColour(1));
    // A trigger while lit restarts at full strength.
    Trigger(lamp);
    EXPECT_EQ(lamp->GetLitCount(), 100);
    Click(104, 14);
    EXPECT_EQ(lamp->GetLitCount(), 0);
    EXPECT_EQ(At(104, 14), LampColour(0));
    AdvanceTicks(100);
    EXPECT_EQ(lamp->GetLitCount(), 0) << "the fade timer is paused";
}

TEST_F(LampTest, PressingOneLampOfAGroupClearsThemAllAndAnnouncesOnce) {
    AudioOverloadIndicatorClearGroup group(core.GetServices());
    for (AudioOverloadIndicator* lamp : lamps) {
        group.AddIndicator(lamp);
        Trigger(lamp);
    }
    ControlMessageLog log(core.GetServices()->GetMessagingServer(),
                          group.GetMsgClassId(AudioOverloadIndicatorClearGroup::kMsgClass));
    Click(124, 14);
    for (AudioOverloadIndicator* lamp : lamps)
        EXPECT_EQ(lamp->GetLitCount(), 0);
    EXPECT_EQ(log.Codes(), std::vector<MsgCode>{AudioOverloadIndicatorClearGroup::kMsgClearedAll});
    // A deleted lamp leaves the group.
    delete lamps[1];
    EXPECT_EQ(group.GetIndicators().size(), 2u);
    Trigger(lamps[2]);
    group.ClearAll();
    EXPECT_EQ(lamps[2]->GetLitCount(), 0);
    EXPECT_EQ(log.Codes().size(), 2u);
}

TEST_F(LampTest, FloatingImagesMoveWithTheLevelAndShowTheirOverRangeImagesAtTheTop) {
    // The transfer map's input pointer: 5 x 9, mask beside it, over-range images 10 rows lower.
    auto* meter = new FloatingImageAudioMeter(content, 200, 20, 14, 110, skin, 554, 480, 560, 480, 5, 9, 0, 4, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 'flt ');
    meter->SetTaper(-1.0f);
    meter->SetScaleFloor(-50.0f);
    meter->SetOverRangeOffset(0, 10);
    meter->SetPeakOnly(true);
    meter->SetBarRect(Rect{0, 5, 14, 105}); // 100 pixels, room above for the image
    // The masked image as it must appear with its anchor (0, 4) on the position y.
    auto expectImage = [&](int y, int sourceY) {
        const TestingPixels p = Pixels();
        for (int j = 0; j < 9; ++j)
            for (int i = 0; i < 5; ++i) {
                const bool opaque = skinPixels.At(560 + i, sourceY + j) == kBlack;
                const COLORREF expected = opaque ? skinPixels.At(554 + i, sourceY + j) : kBlack;
                ASSERT_EQ(p.At(200 + i, 20 + 5 + y - 4 + j), expected) << i << "," << j;
            }
    };
    Show(meter, -25.0f); // half way: 50 pixels from the bottom
    expectImage(50, 480);
    Show(meter, 0.0f); // 0 dB: the normal image at the top
    expectImage(0, 480);
    Show(meter, 3.0f);
    expectImage(0, 490);
}

} // namespace
