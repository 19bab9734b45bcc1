// What hosts throw at the engine: blocks of 0 and of the largest size, NaN, infinite, denormal
// and absurdly large samples, rates from 8 kHz to 384 kHz; and what the engine must never do on
// the audio thread: allocate or wait for a lock.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <limits>

#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/Kavrel/Support/EngineFixture.h"
#include "Tests/Process/ThreadAllocations.h"
#include "VSTOrvak/Source/Filters.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using namespace EngineSignals;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = 1e-40f;

// Every feature on: RMS, three key filters, look-ahead, limiter, a compressor whose gain below
// the map is +10 dB (a NaN stuck in the detector would leave that gain on for good).
void Representative(Engine& e) {
    e.SetMap({-60, -45, -30, -15, 0}, {-50, -38, -26, -14, -6});
    e.ws().GetRMSController()->SetValueSilently(1);
    e.ws().GetLimiterSpeedController()->SetValueSilently(1);
    e.ws().SetLookAheadTime(0.005f, true);
    for (int i = 0; i < 3; ++i)
        e.ws().SetKeyFilterEnabled(i, true, true);
    e.Refresh();
}

std::vector<float> Music(std::size_t frames) {
    std::vector<float> v = Sine(0.25, 440.0, 44100.0, frames);
    const std::vector<float> w = Sine(0.1, 2900.0, 44100.0, frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] += w[i];
    return v;
}

bool AllFinite(const std::vector<std::vector<float>>& out) {
    for (const auto& channel : out)
        for (float v : channel)
            if (!std::isfinite(v))
                return false;
    return true;
}

double MaxDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t from) {
    double d = 0.0;
    for (std::size_t i = from; i < a.size(); ++i)
        d = std::max(d, std::fabs(double(a[i]) - double(b[i])));
    return d;
}

TEST(Robustness, ABlockOfNoFramesChangesNothing) {
    const std::vector<float> music = Music(44100);
    Engine plain(2), interrupted(2);
    Representative(plain);
    Representative(interrupted);
    const auto expected = plain.RunAll(music);
    const std::vector<float> first(music.begin(), music.begin() + 22050), second(music.begin() + 22050, music.end());
    const auto a = interrupted.RunAll(first);
    std::vector<float*> none(2, nullptr);
    interrupted.processor->Process(none.data(), none.data(), nullptr, 0, false);
    interrupted.processor->Process(nullptr, nullptr, nullptr, 0, false);
    const auto b = interrupted.RunAll(second);
    for (std::size_t i = 0; i < second.size(); i += 3)
        ASSERT_NEAR(b[0][i], expected[0][i + 22050], 1e-6) << i;
}

TEST(Robustness, EveryBlockSizeGivesTheSameOutput) {
    // Loud enough in its second half for the limiter to work.
    std::vector<float> music = Music(3 * 65536);
    for (std::size_t i = music.size() / 2; i < music.size(); ++i)
        music[i] *= 5.0f;
    Engine reference(2);
    Representative(reference);
    const auto expected = reference.RunAll(music, 64);
    // Blocks shorter than a chunk, than its groups, and not a multiple of either; the largest.
    // Between blocks the key filters keep their input history in single precision, so blocks of
    // a frame or two round it at every sample (about -100 dB here).
    for (int block : {1, 3, 13, 63, 65, 333, 4096, 65536}) {
        Engine e(2);
        Representative(e);
        const auto out = e.RunAll(music, block);
        const double tolerance = block < 4 ? 2e-5 : 1e-6;
        EXPECT_LT(MaxDifference(out[0], expected[0], 0), tolerance) << block;
        EXPECT_LT(MaxDifference(out[1], expected[1], 0), tolerance) << block;
    }
}

struct BadSample {
    const char* name;
    float value;
};

class BadInput : public ::testing::TestWithParam<BadSample> {};

// A burst of bad samples on one channel and the side chain: the output stays finite, the burst
// counts as silence, and the gain returns to normal within the detector's time constants.
TEST_P(BadInput, NeverPoisonsTheRunningState) {
    const BadSample& bad = GetParam();
    const std::vector<float> music = Music(3 * 44100);
    std::vector<float> left = music, silenced = music;
    for (std::size_t i = 44100; i < 44100 + 300; ++i) {
        left[i] = (i % 7 == 0) ? bad.value : -bad.value;
        silenced[i] = 0.0f;
    }
    for (int keyInput : {-1, 2}) {
        Engine e(2), reference(2), clean(2);
        for (Engine* engine : {&e, &reference, &clean}) {
            Representative(*engine);
            engine->ws().GetKeyInputController()->SetValueSilently(keyInput);
        }
        const auto out = e.Run({left, music}, 512, &left);
        const auto ref = reference.Run({silenced, music}, 512, &silenced);
        const auto normal = clean.Run({music, music}, 512, &music);
        ASSERT_TRUE(AllFinite(out)) << bad.name;
        EXPECT_LT(MaxDifference(out[0], ref[0], 0), 1e-6) << bad.name;
        EXPECT_LT(MaxDifference(out[1], ref[1], 0), 1e-6) << bad.name;
        // A second after the burst the gain is the one of the clean run again.
        EXPECT_LT(MaxDifference(out[1], normal[1], 2 * 44100 + 300), 1e-4) << bad.name << " key " << keyInput;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadInput,
                         ::testing::Values(BadSample{"NaN", kNaN}, BadSample{"infinity", kInf},
                                           BadSample{"denormal", kDenormal}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Robustness, HugeSamplesAreClippedNotPropagated) {
    Engine e(2);
    Representative(e);
    e.ws().GetLimiterSpeedController()->SetValueSilently(0);
    e.ws().SetInputGain(36.0f, false);
    e.ws().SetKeyGain(20.0f, false);
    std::vector<float> signal = Music(88200);
    for (std::size_t i = 1000; i < 1100; ++i)
        signal[i] = (i % 2 ? 1.0f : -1.0f) * std::numeric_limits<float>::max();
    const auto out = e.RunAll(signal);
    EXPECT_TRUE(AllFinite(out));
    EXPECT_GT(Peak(out[0], 80000, 88200), 1e-3);
}

TEST(Robustness, RatesFromEightToThreeHundredEightyFourKilohertz) {
    for (float rate : {8000.0f, 22050.0f, 44100.0f, 88200.0f, 192000.0f, 384000.0f}) {
        Engine e(2, rate);
        Representative(e);
        EXPECT_EQ(e.processor->GetDelayLength(), KavrelProcessor::DelayLengthForRate(rate));
        EXPECT_EQ(e.processor->GetLookAheadDelay(), int(double(rate) * double(0.005f)));
        const auto out = e.RunAll(Sine(0.5, 100.0, rate, std::size_t(rate / 2)), 1024);
        EXPECT_TRUE(AllFinite(out)) << rate;
        EXPECT_GT(Peak(out[0], out[0].size() / 2, out[0].size()), 0.05) << rate;
    }
}

TEST(Robustness, ProcessAllocatesNothing) {
    Engine e(2);
    Representative(e);
    const std::vector<float> music = Music(4096);
    std::vector<std::vector<float>> out(2, std::vector<float>(4096));
    float* in[2] = {const_cast<float*>(music.data()), const_cast<float*>(music.data())};
    float* o[2] = {out[0].data(), out[1].data()};
    e.processor->Process(in, o, music.data(), 4096, false);
    const std::size_t before = ThreadAllocationCount();
    for (int audition = 0; audition < 4; ++audition) {
        e.common->GetKeyAuditionController()->SetValueSilently(audition);
        for (int key : {-1, 0, 2}) {
            e.ws().GetKeyInputController()->SetValueSilently(key);
            e.processor->Process(in, o, music.data(), 4096, audition == 2);
            e.processor->Process(in, o, nullptr, 1, false);
            e.processor->Process(in, o, nullptr, 0, false);
        }
    }
    EXPECT_EQ(ThreadAllocationCount(), before);
}

// Runs one block on another thread and tells whether it finished in time.
bool ProcessesWithoutWaiting(Engine& e) {
    auto done = std::async(std::launch::async, [&] {
        const std::vector<float> music = Music(2048);
        std::vector<std::vector<float>> out(2, std::vector<float>(2048));
        float* in[2] = {const_cast<float*>(music.data()), const_cast<float*>(music.data())};
        float* o[2] = {out[0].data(), out[1].data()};
        e.processor->Process(in, o, nullptr, 2048, false);
    });
    return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

TEST(Robustness, ProcessWaitsForNoEditor) {
    Engine e(2);
    Representative(e);
    {
        // The editor holds the workspace for a burst of curve edits.
        IOMapChangeGuard guard(e.ws());
        EXPECT_TRUE(ProcessesWithoutWaiting(e));
    }
    // An editor is in the middle of a key filter edit.
    Filter* filter = e.processor->GetKeyFilter(1, nullptr);
    BeginFilterEdit(filter);
    EXPECT_TRUE(ProcessesWithoutWaiting(e));
    EndFilterEdit(filter);
}

} // namespace
