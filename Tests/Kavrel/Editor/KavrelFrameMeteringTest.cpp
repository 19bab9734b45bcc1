// The main editor's live side: meters, histograms and floating meters following the levels the
// engine posts, the overload lamps and their link to the host's clip indicators, the
// gain-reduction meter's choice and colour, the floating meters' scale and key audition.
#include <gtest/gtest.h>

#include <cmath>

#include "Kavrel/Source/AudioPeakHistogram.h"
#include "Tests/Kavrel/Support/MainEditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicatorClearGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/FloatingImageAudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTFramework/Source/Win/OGWorld.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

float Linear(double dB) { return static_cast<float>(std::pow(10.0, dB / 20.0)); }

class KavrelFrameMeteringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(editor.Open());
        skin = editor.root->AcquirePicture(KavrelFrame::kEditorBitmap);
        skinPixels = TestingReadPixels(skin->GetDC());
        Silence();
        editor.AdvanceTicks(KavrelFrame::kMeteringTicks);
    }
    void TearDown() override { editor.root->ReleasePicture(skin); }
    KavrelFrame& frame() { return *editor.frame(); }
    KavrelEditorCommon& common() { return editor.common(); }

    // Levels as the engine posts them: input and output peaks linear, per channel.
    void PostPeaks(const std::vector<double>& dB) {
        for (int channel = 0; channel < 2; ++channel) {
            common().GetInputMeter(channel)->Post(Linear(dB[2 * channel]));
            common().GetOutputMeter(channel)->Post(Linear(dB[2 * channel + 1]));
        }
    }
    void Silence() {
        PostPeaks({-200, -200, -200, -200});
        common().GetLevelMeter(0)->Post(-200.0f);
        common().GetLevelMeter(1)->Post(0.0f);
        common().GetLevelMeter(2)->Post(-200.0f);
        common().GetGainMeter(false)->Post(0.0f);
        common().GetGainMeter(true)->Post(0.0f);
    }
    // Runs the metering timer once, within the taps' hold time of the last posts.
    void Tick() { editor.AdvanceTicks(int(KavrelFrame::kMeteringTicks)); }
    COLORREF SkinAt(int x, int y) const { return skinPixels.At(x, y); }
    // How many of a frame's window pixels have the colour.
    int CountColour(Frame& f, COLORREF colour) {
        const TestingPixels p = editor.Pixels();
        const Rect& r = f.GetWindowRect();
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += p.At(x, y) == colour;
        return count;
    }

    MainEditor editor;
    OGWorld* skin = nullptr;
    TestingPixels skinPixels;
};

TEST_F(KavrelFrameMeteringTest, MetersAndHistogramsFollowThePostedLevels) {
    const std::vector<double> levels = {-6, -12, -20, -3};
    PostPeaks(levels);
    common().GetLevelMeter(0)->Post(-30.0f);
    common().GetLevelMeter(2)->Post(-24.0f);
    common().GetLevelMeter(1)->Post(Linear(-9.0));
    Tick();
    // Meter order: input 0, output 0, input 1, output 1.
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(frame().GetLevelMeters()[k]->GetLevel(), levels[k], 1e-3) << k;
        const AudioPeakHistogram& histogram = *frame().GetHistograms()[k];
        EXPECT_GT(histogram.GetBin(histogram.BinOfLevel(float(levels[k]))), 0.0f) << k;
    }
    // Left of the map the detector level; right of it the point on the curve, then the output.
    EXPECT_NEAR(frame().GetFloatingMeters()[0]->GetLevel(), -30.0f, 1e-3);
    EXPECT_NEAR(frame().GetFloatingMeters()[1]->GetLevel(), -24.0f, 1e-3);
    EXPECT_NEAR(frame().GetFloatingMeters()[2]->GetLevel(), -9.0f, 1e-3);
    ASSERT_TRUE(editor.WritePng("kavrel-main-editor-metering.png"));
}

// The millisecond counter wraps after 49.7 days, and the ticks with it (from 0xFFFFFFFF / 17 to
// 0): meters, histograms, held arrows and double clicks go on across it as anywhere else.
TEST_F(KavrelFrameMeteringTest, TheTickCounterWrapChangesNothing) {
    const DWORD kTicksBeforeWrap = 30;
    Win32TestSetTickCount(0xFFFFFFFFu - 17u * kTicksBeforeWrap);
    PostPeaks({-6, -6, -6, -6});
    Tick();
    Tick();
    // A falling level across the wrap: the meter falls, the histogram keeps counting.
    AudioMeter& meter = *frame().GetLevelMeters()[0];
    const AudioPeakHistogram& histogram = *frame().GetHistograms()[0];
    const std::int32_t bin = histogram.BinOfLevel(-30.0f);
    float shownBefore = meter.GetShownLevel();
    for (DWORD t = 0; t < 2 * kTicksBeforeWrap; t += KavrelFrame::kMeteringTicks) {
        PostPeaks({-30, -30, -30, -30});
        const float binBefore = histogram.GetBin(bin);
        Tick();
        editor.Flush();
        EXPECT_LE(meter.GetShownLevel(), shownBefore) << "tick " << t;
        EXPECT_GE(meter.GetShownLevel(), -30.0f) << "tick " << t;
        EXPECT_LE(meter.GetPeakLevel(), -6.0f + 1e-3f) << "tick " << t;
        EXPECT_GT(histogram.GetBin(bin), binBefore) << "tick " << t;
        shownBefore = meter.GetShownLevel();
    }
    // With no more posts, the level falls back to silence one hold time later.
    Win32TestSetTickCount(0xFFFFFFFFu - 17u * 5u);
    PostPeaks({-6, -6, -6, -6});
    Tick();
    editor.AdvanceTicks(KavrelFrame::kMeterHoldTicks + 2 * KavrelFrame::kMeteringTicks);
    EXPECT_LT(meter.GetLevel(), -100.0f);

    // An arrow held across the wrap repeats at its usual pace: at once, after 20 ticks, then
    // every 6 (not yet every tick: that comes 120 ticks after the press).
    Win32TestSetTickCount(0xFFFFFFFFu - 17u * kTicksBeforeWrap);
    PixMapSlider& keyGain = *frame().GetKeyGainSlider();
    keyGain.SetValue(keyGain.GetMinimum());
    InstantActionButton& up = *frame().GetKeyGainArrow(true);
    editor.Press(up, up.GetWidth() / 2, up.GetHeight() / 2);
    for (int t = 0; t < 60; ++t)
        editor.AdvanceTicks(1);
    editor.Release(up, up.GetWidth() / 2, up.GetHeight() / 2);
    EXPECT_EQ(keyGain.GetValue(), keyGain.GetMinimum() + 2 + (60 - 20) / 6);

    // Two clicks 30 ticks apart across the wrap are no double click.
    Win32TestSetTickCount(0xFFFFFFFFu - 17u * 10u);
    StaticTextPMFrame& readout = *frame().GetInputGainReadout();
    editor.Click(readout);
    Win32TestAdvanceTickCount(17u * 30u);
    editor.Click(readout);
    EXPECT_FALSE(editor.root->context->IsTextEditOpen());
}

TEST_F(KavrelFrameMeteringTest, OverloadLampsLightAboveOneDecibel) {
    const struct {
        double dB;
        bool lit;
    } cases[] = {{0.5, false}, {0.99, false}, {1.01, true}, {1.5, true}};
    for (const auto& c : cases) {
        frame().GetClearGroup()->ClearAll();
        PostPeaks({c.dB, -20, -20, -20});
        Tick();
        EXPECT_EQ(frame().GetOverloadIndicators()[0]->GetLitCount() > 0, c.lit) << c.dB;
        for (std::size_t k = 1; k < 4; ++k)
            EXPECT_EQ(frame().GetOverloadIndicators()[k]->GetLitCount(), 0) << c.dB << " lamp " << k;
    }
}

TEST_F(KavrelFrameMeteringTest, LampsAndTheHostsClipIndicatorsClearEachOther) {
    PostPeaks({3, 3, 3, 3});
    Tick();
    for (AudioOverloadIndicator* lamp : frame().GetOverloadIndicators())
        ASSERT_GT(lamp->GetLitCount(), 0);
    // The host clears its indicators: the lamps go dark, nothing goes back to the host.
    const int clears = editor.platform.clipClears;
    editor.core->ResetMeters();
    for (AudioOverloadIndicator* lamp : frame().GetOverloadIndicators())
        EXPECT_EQ(lamp->GetLitCount(), 0);
    EXPECT_EQ(editor.platform.clipClears, clears);
    // A click on one lamp clears them all and the host's indicators once.
    PostPeaks({3, 3, 3, 3});
    Tick();
    editor.Click(*frame().GetOverloadIndicators()[2]);
    for (AudioOverloadIndicator* lamp : frame().GetOverloadIndicators())
        EXPECT_EQ(lamp->GetLitCount(), 0);
    EXPECT_EQ(editor.platform.clipClears, clears + 1);
}

TEST_F(KavrelFrameMeteringTest, GainReductionShowsTheLargerOfReductionAndBoost) {
    const struct {
        float reduction, boost;
        float shown;
        int colour;
    } cases[] = {{-3, -5, -5, 1}, {-5, -3, -5, 0}, {-80, -80, -60, 0}, {2, 2, 0, 0}};
    GainReductionMeter& meter = *frame().GetGainReductionMeter();
    for (const auto& c : cases) {
        common().GetGainMeter(false)->Post(c.reduction);
        common().GetGainMeter(true)->Post(c.boost);
        Tick();
        EXPECT_NEAR(meter.GetLevel(), c.shown, 1e-4) << c.reduction << "/" << c.boost;
        const COLORREF expected = frame().GetGainColour(c.colour).ToColorValue();
        const COLORREF other = frame().GetGainColour(1 - c.colour).ToColorValue();
        if (c.shown < 0) {
            EXPECT_GT(CountColour(meter, expected), 0) << c.reduction << "/" << c.boost;
            EXPECT_EQ(CountColour(meter, other), 0) << c.reduction << "/" << c.boost;
        }
    }
    EXPECT_EQ(frame().GetGainColour(0).ToColorValue(), SkinAt(641, 271));
    EXPECT_EQ(frame().GetGainColour(1).ToColorValue(), SkinAt(641, 282));
}

TEST_F(KavrelFrameMeteringTest, FloatingMetersFollowTheViewScale) {
    // Background columns per view scale: the meters' own place at scale 1, the margin otherwise.
    const struct {
        int scale;
        int sourceX[3];
        int sourceY;
    } cases[] = {{2, {682, 698, 705}, 80}, {0, {651, 667, 674}, 80}, {1, {222, 397, 404}, 83}};
    for (const auto& c : cases) {
        editor.ws().GetIOMapViewController()->SetValue(c.scale);
        editor.Flush();
        const TestingPixels p = editor.Pixels();
        for (int j = 0; j < 3; ++j) {
            FloatingImageAudioMeter& meter = *frame().GetFloatingMeters()[std::size_t(j)];
            const Rect& r = meter.GetWindowRect();
            int differing = 0;
            for (int y = 0; y < r.bottom - r.top; ++y)
                for (int x = 0; x < r.right - r.left; ++x)
                    differing += p.At(r.left + x, r.top + y) != SkinAt(c.sourceX[j] + x, c.sourceY + y);
            EXPECT_EQ(differing, 0) << "scale " << c.scale << " meter " << j;
        }
    }
    // The floor follows too: a level between the floors of scales 1 and 2 shows only at scale 2.
    common().GetLevelMeter(0)->Post(-70.0f);
    editor.ws().GetIOMapViewController()->SetValue(2);
    Tick();
    const Rect bar = frame().GetFloatingMeters()[0]->GetBarRect();
    EXPECT_LT(AudioMeter::LevelToLength(-70.0f, -257.0f / 3.0f, -1.0f, float(bar.bottom - bar.top)),
              bar.bottom - bar.top);
    EXPECT_GT(AudioMeter::LevelToLength(-70.0f, -51.4f, -1.0f, float(bar.bottom - bar.top)), bar.bottom - bar.top);
}

TEST_F(KavrelFrameMeteringTest, KeyAuditionBlinksTheSpeakerAndRecoloursTheMeters) {
    PostPeaks({-6, -6, -6, -6});
    Tick();
    const COLORREF off = SkinAt(642, 235);
    const COLORREF on = SkinAt(642, 244);
    ASSERT_NE(off, on);
    AudioMeter& meter = *frame().GetLevelMeters()[0];
    EXPECT_GT(CountColour(meter, off), 0);

    editor.Click(*frame().GetAuditionButtons()[1]);
    ASSERT_EQ(common().GetKeyAuditionController()->GetValue(), KavrelEditorCommon::kAuditionKeyIn);
    PostPeaks({-6, -6, -6, -6});
    Tick();
    EXPECT_GT(CountColour(meter, on), 0);
    EXPECT_EQ(CountColour(meter, off), 0);
    // The speaker changes every 30 ticks while audition is on.
    std::vector<int> speaker;
    for (int i = 0; i < 4; ++i) {
        speaker.push_back(frame().GetSpeaker()->GetValue());
        editor.AdvanceTicks(int(KavrelFrame::kBlinkTicks));
    }
    EXPECT_EQ(speaker, (std::vector<int>{speaker[0], 1 - speaker[0], speaker[0], 1 - speaker[0]}));

    // Off: no more blinking, the speaker dark, the meters in the off colour, every lamp and the
    // host's clip indicators cleared.
    PostPeaks({3, 3, 3, 3});
    Tick();
    const int clears = editor.platform.clipClears;
    editor.Click(*frame().GetAuditionButtons()[0]);
    EXPECT_EQ(frame().GetSpeaker()->GetValue(), 0);
    for (AudioOverloadIndicator* lamp : frame().GetOverloadIndicators())
        EXPECT_EQ(lamp->GetLitCount(), 0);
    EXPECT_EQ(editor.platform.clipClears, clears + 1);
    editor.AdvanceTicks(int(KavrelFrame::kBlinkTicks) * 3);
    EXPECT_EQ(frame().GetSpeaker()->GetValue(), 0);
    PostPeaks({-6, -6, -6, -6});
    Tick();
    EXPECT_GT(CountColour(meter, off), 0);
    EXPECT_EQ(CountColour(meter, on), 0);
}

} // namespace
