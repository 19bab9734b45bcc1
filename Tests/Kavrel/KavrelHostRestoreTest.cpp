// The host's copies of the map values: they follow what a host change moves, and restored into a
// fresh instance as one batch they give back the map the audio ran on.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Tests/Kavrel/Support/ProductFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

class KavrelHostRestoreTest : public ProductFixture {
protected:
    static std::vector<float> Tone(std::size_t frames, double amplitude) {
        std::vector<float> tone(frames);
        for (std::size_t i = 0; i < frames; ++i)
            tone[i] = float(amplitude * std::sin(2.0 * M_PI * 1000.0 * double(i) / 44100.0));
        return tone;
    }
    static double Peak(const std::vector<float>& x, std::size_t from) {
        double peak = 0.0;
        for (std::size_t i = from; i < x.size(); ++i)
            peak = std::max(peak, std::fabs(double(x[i])));
        return peak;
    }

    static void ExpectSameMap(KavrelWorkspace& restored, KavrelWorkspace& saved) {
        EXPECT_EQ(restored.GetFirstActiveZone(), saved.GetFirstActiveZone());
        for (std::int32_t b = 0; b <= saved.GetTopBoundary(); ++b) {
            EXPECT_NEAR(restored.GetZoneBoundary(b, false), saved.GetZoneBoundary(b, false), 1e-3) << "in " << b;
            EXPECT_NEAR(restored.GetZoneBoundary(b, true), saved.GetZoneBoundary(b, true), 1e-3) << "out " << b;
        }
        for (std::int32_t z = 0; z < saved.GetTopBoundary(); ++z)
            EXPECT_NEAR(restored.GetZoneRatio(z), saved.GetZoneRatio(z), 1e-3) << "ratio " << z;
        EXPECT_NEAR(restored.GetOutputGainDb(), saved.GetOutputGainDb(), 1e-3);
    }

    using Edits = std::vector<std::pair<std::uint32_t, float>>;

    // The host's copies, kept as a host without live read-back keeps them: what it set and what
    // it was told. Restored into a fresh instance as one batch, as a saved document is.
    std::unique_ptr<Kavrel> ShapeAndRestore(const Edits& edits) {
        std::vector<float> copies = AllValues(*core);
        platform.onSend = [&](int index, float value) { copies[std::size_t(index)] = value; };
        for (const auto& [id, value] : edits) {
            copies[std::size_t(Record(id)->mIndex)] = value;
            HostSets(id, value, false);
        }
        platform.onSend = nullptr;
        std::unique_ptr<Kavrel> fresh = NewInstance();
        fresh->BeginParameterBatch();
        for (int i = 0; i < metaClass->GetNumParameters(); ++i)
            fresh->SetParameterValue(metaClass->GetParameterByIndex(i), copies[std::size_t(i)]);
        fresh->FinishParameterBatch();
        for (Kavrel* instance : {core.get(), fresh.get()}) {
            instance->SetSampleRate(44100.0f);
            instance->SetBlockSize(512);
        }
        return fresh;
    }
};

TEST_F(KavrelHostRestoreTest, HostCopiesRestoredAsOneBatchGiveTheSameMapAndSound) {
    std::unique_ptr<Kavrel> fresh = ShapeAndRestore(
        {{'inz4', -75}, {'inz3', -70}, {'inz2', -65}, {'inz1', -60}, {'rat1', 4}, {'rat2', 2}, {'inGn', 3}});
    ASSERT_LT(ws().GetZoneBoundary(ws().GetTopBoundary(), true), -40.0f) << "a map far from the default";
    ExpectSameMap(*fresh->GetCurrentWorkspace(), ws());

    const std::vector<float> tone = Tone(44100, 0.2);
    const double saved = Peak(Run(*core, tone), 30000);
    const double restored = Peak(Run(*fresh, tone), 30000);
    // 0.2 + 3 dB lands in zone 1: 4:1 from -60 dB, with Max Out -47.5 dB at 0 dB in.
    const double expected = std::pow(10.0, (-47.5 + (20.0 * std::log10(0.2) + 3.0) / 4.0) / 20.0);
    EXPECT_NEAR(saved, expected, expected * 0.05);
    EXPECT_NEAR(restored, saved, saved * 1e-3);
}

TEST_F(KavrelHostRestoreTest, ThresholdsHeldBackByTheirNeighboursAreRestoredWhereTheyStopped) {
    // From the top down each threshold stops just above the one below it.
    std::unique_ptr<Kavrel> fresh = ShapeAndRestore(
        {{'inz1', -60}, {'inz2', -65}, {'inz3', -70}, {'inz4', -75}, {'rat1', 4}, {'rat2', 2}, {'outA', 1}});
    ASSERT_GT(ws().GetZoneBoundary(3, false), -25.0f) << "zone 1's threshold was held back";
    ExpectSameMap(*fresh->GetCurrentWorkspace(), ws());
    const std::vector<float> tone = Tone(44100, 0.5);
    const double saved = Peak(Run(*core, tone), 30000);
    EXPECT_NEAR(Peak(Run(*fresh, tone), 30000), saved, saved * 1e-3);
}

TEST_F(KavrelHostRestoreTest, MapValuesMovedByAHostChangeAreToldToTheHost) {
    platform.sent.clear();
    HostSets('inz1', -16, false); // zone 1 at ratio 1 keeps its line: Max Out stays
    HostSets('rat1', 4, false);   // the levels above zone 1 come down
    const int maxOut = Record('mxOu')->mIndex;
    const int ratio = Record('rat1')->mIndex;
    ASSERT_FALSE(platform.sent.empty());
    EXPECT_EQ(platform.sent.back().index, maxOut);
    EXPECT_NEAR(platform.sent.back().value, -16.0f + 16.0f / 4.0f, 1e-3); // -12 dB
    for (const TestPlatform::Sent& sent : platform.sent)
        EXPECT_NE(sent.index, ratio) << "the host's own value is not echoed";
}

} // namespace
