// The fast kernel against its plain twin (Support/ProcessorReference.h): the whole per-sample
// path written out plainly in double precision, run on programme material with moving levels,
// for a range of settings. They differ only by single-precision rounding.
#include <gtest/gtest.h>

#include "Tests/Kavrel/Support/EngineFixture.h"
#include "Tests/Kavrel/Support/ProcessorReference.h"
#include "VSTOrvak/Source/Filters.h"

// Runs the engine and a plain double-precision model on the same signals and settings and compares
// them sample by sample. Material makes the input; for each case the test sets up the workspace,
// copies the finished settings and filter coefficients into the model, runs both and allows only a
// small difference. The order matters: a setting changed after the copy would reach the engine
// alone.
QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using namespace EngineSignals;

// Bursts of two tones with a level that jumps and swells, so that every zone, the attack, the
// hold and the release all take part.
std::vector<float> Material(std::size_t frames, double rate, double scale, unsigned salt) {
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const std::size_t section = std::size_t(t * 5.0);
        // Each fifth of a second has its own level. For salt 1 the remainders run 1, 3, 0, 2, 4,
        // which gives 0.265, 0.755, 0.02, 0.51 and 1.0 times scale; since 7 and 5 share no factor,
        // five sections in a row visit all five levels.
        const double level = scale * (0.02 + 0.98 * double((section * 7 + salt) % 5) / 4.0);
        const double swell = 0.7 + 0.3 * std::sin(2 * std::numbers::pi * 0.9 * t);
        // The tone weights add up to 1, so the signal stays within scale. The salt also moves the
        // lower tone, so the channels differ in pitch.
        v[i] = float(level * swell *
                     (0.7 * std::sin(2 * std::numbers::pi * (180.0 + 20 * salt) * t) +
                      0.3 * std::sin(2 * std::numbers::pi * 2300.0 * t)));
    }
    return v;
}

struct TwinCase {
    const char* name;
    int channels;
    bool rms;
    int limiter;
    float lookAhead;
    int keyInput; // 2 or 1 (the side chain's index) picks the side chain
    int audition;
    bool filters;
    bool bypass;
    double scale;
};

class Twin : public ::testing::TestWithParam<TwinCase> {};

TEST_P(Twin, FastKernelFollowsThePlainPath) {
    const TwinCase& c = GetParam();
    Engine e(c.channels);
    e.SetMap({-60, -42, -30, -18, -3}, {-54, -42, -34, -26, -20});
    e.ws().GetRMSController()->SetValueSilently(c.rms ? 1 : 0);
    e.ws().GetLimiterSpeedController()->SetValueSilently(c.limiter);
    e.ws().GetKeyInputController()->SetValueSilently(c.keyInput);
    e.ws().SetLookAheadTime(c.lookAhead, false);
    e.ws().SetInputGain(3.0f, false);
    e.ws().SetOutputGain(4.0f, false);
    e.ws().SetKeyGain(-2.0f, false);
    for (int z = 0; z < 5; ++z) {
        e.ws().GetZoneAttackLinkController(z)->SetValueSilently(0);
        e.ws().GetZoneReleaseLinkController(z)->SetValueSilently(0);
    }
    const float attacks[5] = {0.003f, 0.0005f, 0.008f, 0.002f, 0.002f};
    const float releases[5] = {0.08f, 0.3f, 0.15f, 0.6f, 0.05f};
    for (int z = 0; z < 5; ++z) {
        e.ws().SetZoneAttack(z, attacks[z], false);
        e.ws().SetZoneRelease(z, releases[z], false);
    }
    e.common->GetKeyAuditionController()->SetValueSilently(c.audition);
    if (c.filters) {
        e.ws().SetKeyFilterGain(0, 6.0f, true);
        e.ws().SetKeyFilterEnabled(0, true, true);
        // Type before frequency and shape, because choosing a type brings back that type's stored
        // settings.
        e.ws().GetKeyFilterTypeController(1)->SetValue(kKeyFilterHighPass);
        e.ws().SetKeyFilterFreq(1, 150.0f, true);
        e.ws().SetKeyFilterShape(1, 0.07f, true);
        e.ws().SetKeyFilterEnabled(1, true, true);
        e.ws().SetKeyFilterGain(2, -4.0f, true);
        e.ws().SetKeyFilterEnabled(2, true, true);
    }
    e.Refresh();

    // Copied after the last workspace change. Audition and bypass are added by hand, since one is
    // set on the common part and the other is an argument of Run.
    ProcessorReference::Settings s = ProcessorReference::Settings::Of(e.ws(), e.rate(), c.channels);
    s.audition = c.audition;
    s.bypass = c.bypass;
    if (c.filters) {
        for (int i = 0; i < 3; ++i) {
            // The coefficients of each enabled filter, as its settings design them.
            Filter* filter = e.processor->GetKeyFilter(i, nullptr);
            // Takes the edits made above before the coefficients are read, so that the model
            // filters with the same numbers as the engine.
            TakeFilterEdits(filter);
            const FilterCoefficients& k = filter->processingCoefficients;
            s.filters.push_back({k.b0, k.b1, k.b2, k.a1, k.a2});
        }
    }

    // Three seconds hold 15 sections, so each level comes round three times.
    const std::size_t frames = std::size_t(3 * e.rate());
    std::vector<std::vector<float>> input;
    for (int ch = 0; ch < c.channels; ++ch)
        input.push_back(Material(frames, e.rate(), c.scale, unsigned(ch * 3 + 1)));
    const std::vector<float> side = Material(frames, e.rate(), c.scale * 0.8, 9);
    // The side chain is passed in all cases, though only some key inputs pick it.
    const auto out = e.Run(input, 333, &side, c.bypass);
    ProcessorReference::Model model(s);
    const auto ref = model.Run(input, &side);

    double peak = 0.0;
    for (int ch = 0; ch < c.channels; ++ch)
        for (std::size_t i = 0; i < frames; ++i) {
            peak = std::max(peak, std::fabs(ref[ch][i]));
            // Relative to the signal, with a floor for quiet samples: 1.1e-4 is allowed at 0.5,
            // and 1e-5 where the reference is zero.
            const double tolerance = 2e-4 * std::fabs(ref[ch][i]) + 1e-5;
            const double d = std::fabs(double(out[ch][i]) - ref[ch][i]);
            ASSERT_LE(d, tolerance) << c.name << " channel " << ch << " sample " << i << " reference " << ref[ch][i]
                                    << " engine " << out[ch][i];
        }
    // Two silent outputs would agree as well, so the reference must have produced a signal.
    EXPECT_GT(peak, 0.01) << c.name;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, Twin,
    ::testing::Values(TwinCase{"peak_stereo", 2, false, 0, 0.0f, -1, 0, false, false, 0.9},
                      TwinCase{"rms_stereo_filters", 2, true, 0, 0.0f, -1, 0, true, false, 0.9},
                      TwinCase{"lookahead_limiter_fast", 2, false, 1, 0.005f, -1, 0, false, false, 1.4},
                      TwinCase{"limiter_slow_rms", 2, true, 3, 0.002f, 0, 0, true, false, 1.6},
                      TwinCase{"limiter_med_mono", 1, false, 2, 0.004f, 0, 0, false, false, 1.5},
                      TwinCase{"side_chain", 2, false, 0, 0.001f, 2, 0, true, false, 0.9},
                      TwinCase{"side_chain_mono", 1, true, 1, 0.0f, 1, 0, false, false, 0.9},
                      TwinCase{"right_channel", 2, false, 0, 0.0f, 1, 0, false, false, 0.9},
                      TwinCase{"audition_in", 2, false, 0, 0.0f, -1, 1, true, false, 0.9},
                      TwinCase{"audition_out", 2, false, 0, 0.0f, -1, 2, true, false, 0.9},
                      TwinCase{"audition_processed_key", 2, true, 1, 0.003f, -1, 3, true, false, 0.9},
                      TwinCase{"bypass", 2, false, 1, 0.005f, -1, 0, false, true, 1.2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
