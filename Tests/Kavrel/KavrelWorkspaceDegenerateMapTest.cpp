// Maps with levels piled onto the floor, and host sweeps of every map value to its ends with
// chunk round trips: the map stays finite and rising, the reported ratios within their range.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Tests/Kavrel/Support/ProductFixture.h"
#include "VSTFramework/Source/ParameterRecord.h"

// Puts the workspace of a plug-in instance under strain by two routes and inspects the transfer
// map afterwards. LoadMap takes the workspace's own saved text, overwrites the ten boundary levels
// in it and reads it back, so a test can start from levels of its choice. The other route is host
// parameter calls, one at a time or as a batch. ExpectSoundMap is the shared check, and its step
// text names the edit after which a failure appeared. State carries over between the steps of a
// test, so the order of edits matters.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

// Unpacks a four-character id from the top byte down, so 'rat1' reads "rat1" in failure messages.
std::string Name(std::uint32_t id) { return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)}; }

class KavrelWorkspaceDegenerateMapTest : public ProductFixture {
protected:
    std::string SaveWorkspace() {
        std::ostringstream out;
        Serialization::XMLArchive archive(out, "T", false);
        archive.BeginWrite();
        ws().WriteObject(archive, "data");
        archive.EndWrite();
        return out.str();
    }
    void LoadWorkspace(const std::string& text) {
        Serialization::XMLArchive archive(text.data(), text.size());
        archive.BeginRead();
        ws().ReadObject(archive, "data");
    }
    // A stored map as a chunk may hold it, spacing or not.
    void LoadMap(const std::vector<float>& in, const std::vector<float>& out) {
        std::string text = SaveWorkspace();
        for (const auto& [name, levels] :
             {std::pair{"mZoneInBoundaries", &in}, std::pair{"mZoneOutBoundaries", &out}}) {
            std::size_t at = text.find(name);
            ASSERT_NE(at, std::string::npos);
            for (int b = 0; b < 5; ++b) {
                const std::string key = "<att name=\"" + std::to_string(b) + "\" type=\"f\">";
                at = text.find(key, at) + key.size();
                const std::size_t end = text.find('<', at);
                text.replace(at, end - at, std::to_string((*levels)[std::size_t(b)]));
            }
        }
        LoadWorkspace(text);
    }

    // Every active level finite, and the map rising on both axes.
    void ExpectSoundMap(const std::string& step) {
        KavrelWorkspace& w = ws();
        // Levels below the first active zone are skipped: they may be left from an earlier map and
        // need not rise.
        for (std::int32_t b = w.GetFirstActiveZone(); b <= w.GetTopBoundary(); ++b) {
            ASSERT_TRUE(std::isfinite(w.GetZoneBoundary(b, false))) << step << ", input " << b;
            ASSERT_TRUE(std::isfinite(w.GetZoneBoundary(b, true))) << step << ", output " << b;
            if (b > w.GetFirstActiveZone()) {
                // Equal neighbours pass, since levels piled onto one another are legal here; a
                // falling pair fails.
                EXPECT_GE(w.GetZoneBoundary(b, false), w.GetZoneBoundary(b - 1, false)) << step << ", input " << b;
                EXPECT_GE(w.GetZoneBoundary(b, true), w.GetZoneBoundary(b - 1, true)) << step << ", output " << b;
            }
        }
        // The four ratios are read whatever the first active zone is, so inactive zones must
        // report a value within the record's range too.
        for (std::uint32_t id : {'rat1', 'rat2', 'rat3', 'rat4'}) {
            const float ratio = Value(id);
            EXPECT_GE(ratio, Record(id)->mMinimum) << step << ", reported ratio " << Name(id);
            EXPECT_LE(ratio, Record(id)->mMaximum) << step << ", reported ratio " << Name(id);
        }
    }
};

TEST_F(KavrelWorkspaceDegenerateMapTest, ThresholdMoveOnAMapPiledOntoTheFloorKeepsItFinite) {
    // Zone 0 has no input width (-80 to -80) and zone 2 no output span (-79.9 to -79.9), so a
    // plain input over output ratio would be 0 in one and a division by zero in the other.
    LoadMap({-80.0f, -80.0f, -79.95f, -79.9f, 0.0f}, {-80.0f, -79.95f, -79.9f, -79.9f, 0.0f});
    ASSERT_EQ(ws().GetFirstActiveZone(), 0);
    ASSERT_FLOAT_EQ(ws().GetZoneBoundary(1, false), -80.0f);
    ExpectSoundMap("loaded");

    // 'inz3' names boundary 1; the host path keeps the gain at the first boundary.
    HostSets('inz3', -60.0f);
    ExpectSoundMap("inz3 -60");
    EXPECT_NEAR(ws().GetGainBelowFirstZone(), 0.0f, 1e-3f);

    // The audio follows a finite curve: silence-free input gives finite output.
    core->SetSampleRate(44100.0f);
    core->SetBlockSize(512);
    std::vector<float> tone(4096);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.5 * std::sin(2.0 * M_PI * 1000.0 * double(i) / 44100.0));
    for (float sample : Run(*core, tone))
        ASSERT_TRUE(std::isfinite(sample));
}

TEST_F(KavrelWorkspaceDegenerateMapTest, EveryMapValueSweptToItsEndsWithChunkRoundTrips) {
    for (int first : {0, 2}) {
        HostSets('1stZ', float(first));
        for (std::uint32_t id : KavrelWorkspace::CurveParameterIds) {
            const ParameterRecord* record = Record(id);
            ASSERT_NE(record, nullptr);
            // The minimum comes twice so that the value is also brought down from its maximum, not
            // just raised to it.
            for (float value : {record->mMinimum, record->mMaximum, record->mMinimum}) {
                HostSets(id, value);
                // The next edit starts from the reloaded map, so damage done by saving or reading
                // would carry forward and show up.
                LoadWorkspace(SaveWorkspace());
                ExpectSoundMap("first zone " + std::to_string(first) + ", " + Name(id) + " = " + std::to_string(value));
            }
        }
    }
}

TEST_F(KavrelWorkspaceDegenerateMapTest, EveryParameterSweptToItsEndsInRecordOrder) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < metaClass->GetNumParameters(); ++i) {
            const ParameterRecord* record = metaClass->GetParameterByIndex(i);
            for (float value : {record->mMinimum, record->mMaximum}) {
                HostSets(record->mId, value);
                std::vector<char> chunk;
                void* data = nullptr;
                const int size = core->GetChunk(&data, false);
                chunk.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
                core->SetChunk(chunk.data(), size, false);
                ExpectSoundMap("pass " + std::to_string(pass) + ", " + Name(record->mId) + " = " +
                               std::to_string(value));
            }
        }
    }
}

TEST_F(KavrelWorkspaceDegenerateMapTest, RatiosOfInactiveZonesAreReportedWithinTheirRange) {
    // As written, the output falls through zones 0 and 1: 20 dB in over -10 dB out is a ratio of
    // -2, outside 0.2 to 40. The host numbers zones from the top, so these are 'rat4' and 'rat3'.
    LoadMap({-80.0f, -60.0f, -40.0f, -20.0f, 0.0f}, {-20.0f, -30.0f, -40.0f, -20.0f, 0.0f});
    HostSets('1stZ', 3.0f);
    for (std::uint32_t id : {'rat2', 'rat3', 'rat4'}) {
        EXPECT_GE(Value(id), 0.2f) << Name(id);
        EXPECT_LE(Value(id), 40.0f) << Name(id);
    }
}

TEST_F(KavrelWorkspaceDegenerateMapTest, BatchRatiosOutsideTheirRangeAreTakenAtItsEnds) {
    // Zone 4 (the lowest) over 20 dB at ratio 0 would have no output span left; zone 1 at 100
    // one of 0.1 dB.
    const std::vector<std::pair<std::uint32_t, float>> batch = {
        {'inz1', -10}, {'inz2', -20}, {'inz3', -40}, {'inz4', -60}, {'inz5', 0}, {'rat1', 100}, {'rat2', 1},
        {'rat3', 1},   {'rat4', 0},   {'mxOu', 0},   {'1stZ', 0},   {'outG', 0}, {'outA', 0}};
    core->BeginParameterBatch();
    for (const auto& [id, value] : batch)
        core->SetParameterValue(Record(id), value);
    ExpectSoundMap("batch");
    // Closed form from the top down: 10 dB at 40:1, then 10 and 20 dB at 1:1, 20 dB at 0.2:1.
    const double out3 = -10.0 / 40.0, out2 = out3 - 10.0, out1 = out2 - 20.0, out0 = out1 - 20.0 / 0.2;
    EXPECT_NEAR(ws().GetZoneBoundary(3, true), out3, 1e-4);
    EXPECT_NEAR(ws().GetZoneBoundary(1, true), out1, 1e-4);
    EXPECT_NEAR(ws().GetZoneBoundary(0, true), std::max(out0, -80.0), 1e-4);
}

TEST_F(KavrelWorkspaceDegenerateMapTest, AZoneOfNoSizeReactivatedGetsUnity) {
    // Zone 0 is (-60, -60) to itself; with room below it gets ratio 1 over 6 dB, on the floor
    // the boundary spacing, above the floor: no level leaves the range.
    for (float level : {-60.0f, -80.0f}) {
        LoadMap({level, level, level + 0.05f, -20.0f, 0.0f}, {level, level, level + 0.05f, -20.0f, 0.0f});
        HostSets('1stZ', 1.0f);
        HostSets('1stZ', 0.0f);
        ExpectSoundMap("zone 0 reactivated at " + std::to_string(level));
        EXPECT_NEAR(ws().GetZoneRatio(0), 1.0f, 1e-3f) << level;
        EXPECT_NEAR(ws().GetZoneBoundary(0, false), level == -60.0f ? -66.0f : -80.0f, 1e-4f) << level;
        EXPECT_NEAR(ws().GetZoneBoundary(1, false), level == -60.0f ? -60.0f : -79.95f, 1e-4f) << level;
    }
}

} // namespace
