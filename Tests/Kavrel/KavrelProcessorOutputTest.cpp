// The engine's output stage: the look-ahead delay and its glide, the limiter at each speed,
// bypass, the unity curve's transparency and the meters of a block.
#include <gtest/gtest.h>

#include "Tests/Kavrel/Support/EngineFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using namespace EngineSignals;

// A programme-like signal: two sines and a slow swell.
std::vector<float> Programme(std::size_t frames, double rate, double amplitude = 0.3) {
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        v[i] =
            float(amplitude *
                  (0.6 * std::sin(2 * std::numbers::pi * 220 * t) + 0.4 * std::sin(2 * std::numbers::pi * 3150 * t)) *
                  (0.6 + 0.4 * std::sin(2 * std::numbers::pi * 1.3 * t)));
    }
    return v;
}

// The position of the largest magnitude.
std::size_t PeakIndex(const std::vector<float>& v) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[k]))
            k = i;
    return k;
}

TEST(LookAhead, DelayLinesHoldOneHundredthOfASecondInSinglePrecision) {
    EXPECT_EQ(KavrelProcessor::DelayLengthForRate(44100.0f), 440);
    EXPECT_EQ(KavrelProcessor::DelayLengthForRate(48000.0f), 479);
    EXPECT_EQ(KavrelProcessor::DelayLengthForRate(96000.0f), 959);
    Engine e(2, 48000.0f);
    EXPECT_EQ(e.processor->GetDelayLength(), 479);
    // Times far beyond the line (from a damaged text) give the longest delay, never an overflow.
    EXPECT_EQ(KavrelProcessor::LookAheadDelayForRate(48000.0f, 1e30f), 477);
    EXPECT_EQ(KavrelProcessor::LookAheadDelayForRate(48000.0f, -1e30f), 0);
}

struct DelayCase {
    float rate;
    float seconds;
    int samples;
};

class LookAheadDelay : public ::testing::TestWithParam<DelayCase> {};

// An impulse comes out that many samples later, with the unity curve; the longest look-ahead
// is two samples short of a whole delay line.
TEST_P(LookAheadDelay, ImpulseComesOutDelayedBySamples) {
    const DelayCase& c = GetParam();
    Engine e(2, c.rate);
    e.ws().SetLookAheadTime(c.seconds, true);
    EXPECT_EQ(e.processor->GetLookAheadDelay(), c.samples);
    EXPECT_EQ(KavrelProcessor::LookAheadDelayForRate(c.rate, c.seconds), c.samples);
    std::vector<float> signal(std::size_t(c.rate), 0.0f); // a second: gains and glide settle
    const std::size_t at = signal.size() - 2000;
    signal[at] = 0.5f;
    const auto out = e.RunAll(signal, 480);
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(PeakIndex(out[ch]), at + std::size_t(c.samples)) << ch;
        EXPECT_NEAR(out[ch][at + std::size_t(c.samples)], 0.5f, 1e-5f);
    }
    EXPECT_EQ(e.processor->GetCurrentLookAheadDelay(), c.samples);
}

INSTANTIATE_TEST_SUITE_P(Rates, LookAheadDelay,
                         ::testing::Values(DelayCase{44100.0f, 0.005f, 220}, DelayCase{48000.0f, 0.005f, 239},
                                           DelayCase{96000.0f, 0.005f, 479}, DelayCase{44100.0f, 0.01f, 438},
                                           DelayCase{48000.0f, 0.01f, 477}, DelayCase{96000.0f, 0.01f, 957},
                                           DelayCase{44100.0f, 0.0f, 0}, DelayCase{96000.0f, 0.001f, 96}));

TEST(LookAhead, AChangeGlidesOneSamplePerSample) {
    Engine e(1, 48000.0f);
    std::vector<float> ramp(96000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(double(i) * 1e-5);
    const std::vector<float> first(ramp.begin(), ramp.begin() + 48000);
    const std::vector<float> second(ramp.begin() + 48000, ramp.end());
    const auto before = e.RunAll(first);
    EXPECT_NEAR(before[0].back(), first.back(), 1e-6f);
    // 0 to 5 ms: the delay grows by one sample per output sample to 239, so the output holds
    // the last sample before the change meanwhile.
    e.ws().SetLookAheadTime(0.005f, true);
    const auto out = e.RunAll(second, 64)[0];
    const double last = first.back();
    for (std::size_t k = 0; k < 239; k += 17)
        EXPECT_NEAR(out[k], last, 1e-6) << k;
    for (std::size_t k = 239; k < 1000; k += 37)
        EXPECT_NEAR(out[k], second[k - 239], 1e-6) << k;

    // And back: the delay shrinks by one sample per sample.
    e.ws().SetLookAheadTime(0.0f, true);
    const std::vector<float> third(ramp.begin(), ramp.begin() + 1000);
    const auto back = e.RunAll(third, 64)[0];
    // Output sample k reads the input 238 - k samples back: from k = 119 on, that is `third`.
    EXPECT_NEAR(back[150], third[2 * 150 - 238], 1e-6);
    EXPECT_NEAR(back[200], third[2 * 200 - 238], 1e-6);
    EXPECT_NEAR(back[300], third[300], 1e-6);
}

TEST(UnityCurve, PassesTheInputDelayedByTheLookAhead) {
    Engine e(2);
    e.ws().SetLookAheadTime(0.003f, true); // 132 samples
    const std::vector<float> signal = Programme(88200, 44100.0, 0.5);
    const auto out = e.RunAll(signal);
    for (std::size_t i = 44100; i < signal.size(); i += 7)
        for (int c = 0; c < 2; ++c)
            ASSERT_NEAR(out[c][i], signal[i - 132], 2e-6) << i;
}

TEST(Bypass, OutputsTheInputGainedAndDelayed) {
    Engine e(2);
    e.SetMap({-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
    e.ws().SetInputGain(6.0f, false);
    e.ws().SetLookAheadTime(0.002f, true); // int(44100 x 0.002f) = 88 samples
    e.common->GetKeyAuditionController()->SetValueSilently(KavrelEditorCommon::kAuditionKeyIn);
    const std::vector<float> signal = Programme(44100, 44100.0, 0.5);
    const std::vector<std::vector<float>> input(2, signal);
    const auto out = e.Run(input, 512, nullptr, true);
    const double gain = std::pow(10.0, 6.0 / 20.0);
    for (std::size_t i = 22050; i < signal.size(); i += 5)
        ASSERT_NEAR(out[1][i], gain * signal[i - 88], 2e-6) << i;
}

struct LimiterCase {
    int speed;
    double ceiling;
};

class LimiterCeiling : public ::testing::TestWithParam<LimiterCase> {};

// Full scale driven 6 dB over: every speed holds the output at 1.0, off passes it at 2.0.
TEST_P(LimiterCeiling, SixDecibelsOverFullScale) {
    const LimiterCase& c = GetParam();
    Engine e(2);
    e.ws().GetLimiterSpeedController()->SetValueSilently(c.speed);
    auto out = e.RunAll(Constant(1.0, 44100));
    out = e.RunAll(Constant(2.0, 4410));
    EXPECT_NEAR(Peak(out[0], 0, out[0].size()), c.ceiling, 1e-5);
    EXPECT_NEAR(out[1].back(), c.ceiling, 1e-5);
    const auto sine = e.RunAll(Sine(2.0, 997.0, 44100.0, 44100));
    EXPECT_NEAR(Peak(sine[0], 0, sine[0].size()), c.ceiling, 1e-4);
    EXPECT_LE(Peak(sine[0], 0, sine[0].size()), c.ceiling == 1.0 ? 1.0 : 2.1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LimiterCeiling,
                         ::testing::Values(LimiterCase{0, 2.0}, LimiterCase{1, 1.0}, LimiterCase{2, 1.0},
                                           LimiterCase{3, 1.0}));

// Between the knee and the curve's end the envelope rises by the speed's attack step per sample
// and blends the soft curve 1 - (u - 1.5)^2 / 2 into the signal; the ceiling holds throughout.
TEST(Limiter, EnvelopeRisesByTheAttackStepOfItsSpeed) {
    for (int speed : {2, 3}) {
        Engine e(1);
        e.ws().GetLimiterSpeedController()->SetValueSilently(speed);
        e.RunAll(Constant(0.0, 44100));
        const double u = 1.2;
        const auto out = e.RunAll(Constant(u, 2000))[0];
        const double step = 1.0 / (44100.0 * (speed == 2 ? 0.001 : 0.005));
        const double soft = 1.0 - (u - 1.5) * (u - 1.5) * 0.5;
        for (std::size_t n : {0u, 10u, 40u, 150u, 200u, 300u, 1999u}) {
            const double e1 = std::min(1.0, double(n + 1) * step);
            const double expected = std::min(1.0, soft * e1 + (1.0 - e1) * u);
            EXPECT_NEAR(out[n], expected, 1e-5) << "speed " << speed << " sample " << n;
        }
    }
}

TEST(Meters, ABlockPostsPeaksLevelsAndGains) {
    Engine e(2);
    e.SetMap({-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
    e.ws().SetInputGain(-6.0f, false);
    e.RunAll(Constant(0.5, 44100));
    // Settled at 0.5 x -6 dB = -12.02 dB: zone 3 (15:6), gain -12.02 -> -27 + 2.98 / 2.5.
    const double in = 0.5 * std::pow(10.0, -6.0 / 20.0);
    const double level = Db(in);
    const double gain = -27.0 + (level + 15.0) / 2.5 - level;
    KavrelEditorCommon& c = *e.common;
    EXPECT_NEAR(c.GetInputMeter(0)->GetLastLevel(), in, 1e-5);
    EXPECT_NEAR(c.GetInputMeter(1)->GetLastLevel(), in, 1e-5);
    EXPECT_NEAR(Db(c.GetOutputMeter(0)->GetLastLevel()), level + gain, 0.05);
    EXPECT_NEAR(c.GetLevelMeter(0)->GetLastLevel(), level, 0.05);
    EXPECT_NEAR(Db(c.GetLevelMeter(1)->GetLastLevel()), level + gain, 0.05);
    EXPECT_NEAR(c.GetLevelMeter(2)->GetLastLevel(), level + gain, 0.05);
    EXPECT_NEAR(c.GetGainMeter(false)->GetLastLevel(), gain, 0.05); // the gain below the map is 0
    EXPECT_NEAR(c.GetGainMeter(true)->GetLastLevel(), 0.0, 1e-6);   // no boost anywhere
    EXPECT_LE(c.GetGainMeter(false)->GetLastLevel(), 0.0f);

    // Key audition and bypass put something else out, the output meters still see the processed
    // signal.
    c.GetKeyAuditionController()->SetValueSilently(KavrelEditorCommon::kAuditionKeyOut);
    const auto out = e.RunAll(Constant(0.5, 512));
    EXPECT_NEAR(out[0].back(), in, 1e-5);
    EXPECT_NEAR(Db(c.GetOutputMeter(1)->GetLastLevel()), level + gain, 0.05);

    // A block of no frames posts the starting values.
    std::vector<float*> none(2, nullptr);
    e.processor->Process(none.data(), none.data(), nullptr, 0, false);
    EXPECT_EQ(c.GetOutputMeter(0)->GetLastLevel(), 0.0f);
    EXPECT_EQ(c.GetInputMeter(1)->GetLastLevel(), 0.0f);
    EXPECT_EQ(c.GetLevelMeter(0)->GetLastLevel(), -1000.0f);
    EXPECT_EQ(c.GetLevelMeter(1)->GetLastLevel(), 0.0f);
    EXPECT_EQ(c.GetLevelMeter(2)->GetLastLevel(), -1000.0f);
    EXPECT_EQ(c.GetGainMeter(false)->GetLastLevel(), 0.0f);
    EXPECT_EQ(c.GetGainMeter(true)->GetLastLevel(), 0.0f);
}

TEST(Meters, GainsAreRelativeToTheGainBelowTheMap) {
    // First zone 2 with +10 dB below it.
    struct Case {
        std::vector<float> out;
        double reduction, boost; // the meters: at most 0 dB each
    };
    // Zone 2 at -25 dB: 15:8 lifts by 7.67 dB (2.33 less than below the map); 15:18 by 11.
    const Case cases[] = {{{-70, -50, -20, -12, -6}, -20.0 + 5.0 * 8.0 / 15.0 + 25.0 - 10.0, 0.0},
                          {{-70, -50, -20, -2, 0}, 0.0, -(-20.0 + 5.0 * 18.0 / 15.0 + 25.0 - 10.0)}};
    for (const Case& c : cases) {
        Engine e(1);
        e.SetMap({-70, -50, -30, -15, 0}, c.out);
        e.ws().SetFirstActiveZone(2, false);
        e.Refresh();
        e.RunAll(Constant(std::pow(10.0, -25.0 / 20.0), 44100));
        EXPECT_NEAR(e.common->GetGainMeter(false)->GetLastLevel(), c.reduction, 0.05);
        EXPECT_NEAR(e.common->GetGainMeter(true)->GetLastLevel(), c.boost, 0.05);
    }
}

TEST(OutputGain, ScalesTheOutputAfterItsSmoothing) {
    Engine e(1);
    e.ws().SetOutputGain(-6.0f, false);
    const std::vector<float> signal = Programme(44100, 44100.0);
    const auto out = e.RunAll(signal);
    const double gain = std::pow(10.0, -6.0 / 20.0);
    for (std::size_t i = 22050; i < signal.size(); i += 11)
        ASSERT_NEAR(out[0][i], gain * signal[i], 2e-6) << i;
    // From construction both gain states rise from 0 with the 0.1 s smoothing.
    EXPECT_LT(std::fabs(out[0][100]), std::fabs(signal[100]) * 0.5 + 1e-6);
}

} // namespace
