// What the host sets is what the user hears, with no editor ever open: an instance changed only by
// the host sounds like a fresh one restored from its chunk, and like one restored control by
// control from the host's own copies of the values, as a saved document is.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Kavrel/Source/KavrelProcessor.h"
#include "Tests/Kavrel/Support/ProductFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

using Edits = std::vector<std::pair<std::uint32_t, float>>;

std::string IdText(std::uint32_t id) { return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)}; }

std::string Describe(const Edits& edits) {
    std::string text;
    for (const auto& [id, value] : edits)
        text += IdText(id) + "=" + std::to_string(value) + " ";
    return text;
}

class KavrelHostChangeSoundTest : public ProductFixture {
protected:
    static constexpr float kRate = 44100.0f;

    KavrelHostChangeSoundTest() {
        Prepare(*core);
        copies = AllValues(*core);
        platform.onSend = [this](int index, float value) { copies[std::size_t(index)] = value; };
    }

    static void Prepare(Kavrel& instance) {
        instance.SetSampleRate(kRate);
        instance.SetBlockSize(512);
    }

    // A host change, remembered as a host keeps its copy: what it set, then what it was told.
    void HostChanges(const Edits& edits) {
        for (const auto& [id, value] : edits) {
            copies[std::size_t(Record(id)->mIndex)] = value;
            core->SetParameterValue(Record(id), value);
        }
    }

    std::unique_ptr<Kavrel> RestoredFromChunk() {
        void* data = nullptr;
        const int size = core->GetChunk(&data, true);
        std::unique_ptr<Kavrel> fresh = NewInstance();
        Prepare(*fresh);
        fresh->SetChunk(static_cast<const char*>(data), size, true);
        return fresh;
    }

    // As Pro Tools restores a document: every control, one by one in record order, as one batch.
    std::unique_ptr<Kavrel> RestoredControlByControl() {
        std::unique_ptr<Kavrel> fresh = NewInstance();
        Prepare(*fresh);
        fresh->BeginParameterBatch();
        for (int i = 0; i < metaClass->GetNumParameters(); ++i)
            fresh->SetParameterValue(metaClass->GetParameterByIndex(i), copies[std::size_t(i)]);
        fresh->FinishParameterBatch();
        return fresh;
    }

    // A tone stepping through levels from above full scale to far below every threshold, each
    // held long enough for attack, hold and release to show.
    static std::vector<float> SteppedTone() {
        std::vector<float> x;
        const double steps[] = {-3, -45, -12, -70, -25, 3, -55, -8, -35};
        for (double dB : steps)
            for (int i = 0; i < 2205; ++i)
                x.push_back(float(std::pow(10.0, dB / 20.0) * std::sin(0.0712 * double(x.size()))));
        return x;
    }

    static double LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
        double largest = 0.0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            largest = std::max(largest, std::fabs(double(a[i]) - double(b[i])));
        return largest;
    }

    // The host-only instance, the chunk-restored one and the control-by-control one render the
    // same; the chunk gives back the same values.
    void ExpectRestoresSoundTheSame(const std::string& what) {
        std::unique_ptr<Kavrel> chunk = RestoredFromChunk();
        std::unique_ptr<Kavrel> controls = RestoredControlByControl();
        EXPECT_EQ(AllValues(*chunk, false), AllValues(*core, false)) << what;
        const std::vector<float> tone = SteppedTone();
        const std::vector<float> saved = Run(*core, tone);
        EXPECT_LT(LargestDifference(Run(*chunk, tone), saved), 1e-5) << "chunk: " << what;
        EXPECT_LT(LargestDifference(Run(*controls, tone), saved), 1e-5) << "controls: " << what;
    }

    std::vector<float> copies;
};

TEST_F(KavrelHostChangeSoundTest, EachHostChangeReachesTheSoundWholeWithNoEditor) {
    const struct {
        const char* what;
        Edits edits;
    } cases[] = {
        // One zone's time moves the linked zones' times: all their envelopes follow.
        {"linked attack", {{'rat1', 4}, {'rat2', 3}, {'rat3', 2}, {'atz3', 0.2f}}},
        {"linked release", {{'rat1', 4}, {'rat2', 3}, {'rat3', 2}, {'rez2', 2.5f}}},
        // Times set with the links off, restored before the links are.
        {"unlinked times", {{'aLk1', 0},    {'aLk2', 0},     {'aLk3', 0},      {'aLk4', 0},     {'rLk1', 0},
                            {'rLk2', 0},    {'rLk3', 0},     {'rLk4', 0},      {'rat1', 4},     {'rat2', 3},
                            {'rat3', 2},    {'rat4', 1.5f},  {'atz1', 0.001f}, {'atz2', 0.02f}, {'atz3', 0.1f},
                            {'atz4', 0.3f}, {'rez1', 0.01f}, {'rez2', 0.2f},   {'rez3', 1.0f},  {'rez4', 3.0f}}},
        // A zone joining the link takes the linked zones' time.
        {"joining a link", {{'aLk2', 0}, {'atz2', 0.3f}, {'rat2', 4}, {'aLk2', 1}}},
        // The key filter's type reaches the processor, not only its controller.
        {"key filter type", {{'rat1', 6}, {'rat2', 6}, {'rat3', 6}, {'kfT1', 4}, {'kfF1', 2000}, {'kfE1', 1}}},
        // The release below the map follows the first active zone.
        {"release below the map",
         {{'rLk3', 0}, {'rez3', 4.0f}, {'rLk2', 0}, {'rez2', 0.01f}, {'1stZ', 1}, {'rat2', 3}, {'1stZ', 2}}},
        {"rms with automatic gain", {{'mxOu', -12}, {'outA', 1}, {'krms', 1}}},
        {"look-ahead", {{'rat1', 5}, {'look', 0.006f}}},
    };
    for (const auto& c : cases) {
        core = NewInstance();
        Prepare(*core);
        copies = AllValues(*core);
        HostChanges(c.edits);
        ExpectRestoresSoundTheSame(c.what);
    }
}

TEST_F(KavrelHostChangeSoundTest, LinkedTimesThatAHostChangeMovedAreToldToTheHost) {
    platform.sent.clear();
    HostChanges({{'atz2', 0.05f}});
    std::vector<int> told;
    for (const TestPlatform::Sent& sent : platform.sent)
        if (sent.value == 0.05f)
            told.push_back(sent.index);
    EXPECT_EQ(told, (std::vector<int>{Record('atz1')->mIndex, Record('atz3')->mIndex, Record('atz4')->mIndex}));
}

TEST_F(KavrelHostChangeSoundTest, RmsFromTheHostRecomputesTheAutomaticGain) {
    HostChanges({{'mxOu', -12}, {'outA', 1}});
    EXPECT_NEAR(Value('outG'), 12.0f, 1e-4);
    HostChanges({{'krms', 1}});
    EXPECT_NEAR(Value('outG'), 12.0f / std::sqrt(2.0f), 1e-3);
}

TEST_F(KavrelHostChangeSoundTest, KeyFilterTypeChosenAgainKeepsItsFrequencyInHzAcrossARateChange) {
    // Key filter 2 (index 1) is Parametric: 200 Hz set at 44.1 kHz; then Low Pass at 5 kHz. Each
    // with the editor's pass as well, which has always reached the processor.
    for (const auto& [id, value] : Edits{{'kfF2', 200}, {'kfT2', 3}, {'kfF2', 5000}})
        HostSets(id, value);
    core->SetSampleRate(96000.0f);
    HostSets('kfT2', 0);
    EXPECT_NEAR(Value('kfF2'), 200.0f, 0.01f);
    HostSets('kfT2', 3);
    EXPECT_NEAR(Value('kfF2'), 5000.0f, 0.1f);
}

// Random host states over all parameters: each sequence changes a few of them at random, as
// automation does, and the restores must sound and read the same.
TEST_F(KavrelHostChangeSoundTest, RandomHostChangesSoundTheSameRestored) {
    std::mt19937 random(20270102);
    std::vector<const ParameterRecord*> records;
    for (int i = 0; i < metaClass->GetNumParameters(); ++i) {
        const ParameterRecord* record = metaClass->GetParameterByIndex(i);
        // Key audition is a way of listening that no settings hold. The zone just below Max In
        // keeps its links: the top zone's times have no control of their own, and only then does
        // a document's record of the others say what they are.
        if (record->mId != 'kAud' && record->mId != 'aLk1' && record->mId != 'rLk1')
            records.push_back(record);
    }
    for (int sequence = 0; sequence < 400; ++sequence) {
        core = NewInstance();
        Prepare(*core);
        copies = AllValues(*core);
        Edits edits;
        const int length = 1 + int(random() % 24);
        for (int k = 0; k < length; ++k) {
            const ParameterRecord* record = records[random() % records.size()];
            std::uniform_real_distribution<float> range(record->mMinimum, record->mMaximum);
            const float value = range(random);
            edits.emplace_back(record->mId, record->mStep >= 1.0f ? std::round(value) : value);
        }
        HostChanges(edits);
        ExpectRestoresSoundTheSame(Describe(edits));
    }
}

// The values alone, over many more random states: every level stays within -80..0 dB, and what
// the chunk gives back is what was saved.
TEST_F(KavrelHostChangeSoundTest, HostStatesGiveBackTheirValuesThroughAChunk) {
    std::vector<Edits> states = {
        // A zone made active below a boundary at the floor.
        {{'rat1', 27.948294f},
         {'1stZ', 1},
         {'inz3', -80},
         {'mxOu', -34.900227f},
         {'1stZ', 1},
         {'inz4', -65.472382f},
         {'rat2', 40},
         {'rat2', 12.863855f},
         {'1stZ', 0},
         {'inz1', -37.496067f},
         {'1stZ', 3}},
        // A ratio pressing the levels below it against the floor.
        {{'1stZ', 3}, {'mxOu', -80}, {'1stZ', 0}, {'rat4', 9.012851f}, {'rat3', 30.563177f}},
        // The outputs shifted while levels left from an earlier map lie below the first one.
        {{'1stZ', 3},
         {'rat3', 23.232189f},
         {'inz4', -78.045937f},
         {'inz1', -80},
         {'1stZ', 1},
         {'1stZ', 0},
         {'rat1', 34.552536f},
         {'inz2', -15.935814f},
         {'rat1', 0.2f},
         {'inz4', -80}},
    };
    std::mt19937 random(1103);
    std::vector<const ParameterRecord*> records;
    for (int i = 0; i < metaClass->GetNumParameters(); ++i)
        if (metaClass->GetParameterByIndex(i)->mId != 'kAud')
            records.push_back(metaClass->GetParameterByIndex(i));
    for (int sequence = 0; sequence < 1000; ++sequence) {
        Edits edits;
        const int length = 1 + int(random() % 30);
        for (int k = 0; k < length; ++k) {
            const ParameterRecord* record = records[random() % records.size()];
            std::uniform_real_distribution<float> range(record->mMinimum, record->mMaximum);
            float value = range(random);
            // Now and then a value at an end of its range, where the map meets its limits.
            if (random() % 8 == 0)
                value = random() % 2 ? record->mMinimum : record->mMaximum;
            edits.emplace_back(record->mId, record->mStep >= 1.0f ? std::round(value) : value);
        }
        states.push_back(edits);
    }
    for (const Edits& edits : states) {
        core = NewInstance();
        Prepare(*core);
        HostChanges(edits);
        for (std::int32_t b = 0; b <= ws().GetTopBoundary(); ++b)
            for (const bool output : {false, true}) {
                const float level = ws().GetZoneBoundary(b, output);
                ASSERT_TRUE(level >= -80.0f && level <= 0.0f) << b << " " << output << ": " << Describe(edits);
            }
        const std::unique_ptr<Kavrel> chunk = RestoredFromChunk();
        const std::vector<float> saved = AllValues(*core), restored = AllValues(*chunk);
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (metaClass->GetParameterByIndex(int(i))->mId == 'kAud')
                continue;
            ASSERT_NEAR(restored[i], saved[i], 1e-4f * std::max(1.0f, std::fabs(saved[i])))
                << IdText(metaClass->GetParameterByIndex(int(i))->mId) << ": " << Describe(edits);
        }
    }
}

} // namespace
