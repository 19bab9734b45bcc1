// Saved documents of ThrumvaneRTAS: only the control settings, restored as one parameter batch.
#include <algorithm>
#include <cstring>

#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"

using ThrumvaneRTASChunk = ThrumvaneHost;

// Saves the settings of one instance, restores them into another or the same one, and compares
// control values or the sound that results. Some tests first damage the saved bytes: the chunk is
// cut in half, given a wrong entry count, or rebuilt without some entries. The helpers rely on the
// chunk's layout, a 60-byte header with the entry count at offset 56, followed by entries of 8
// bytes that begin with a control id. A refused chunk must leave the instance as it was, and later
// host changes must still be heard.
TEST_F(ThrumvaneRTASChunk, OnlyTheControlSettingsAreOffered) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    const auto chunks = instance->GetChunks();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].first, FourCharCode("elck"));
    std::int32_t result = 0;
    EXPECT_TRUE(instance->GetChunk(FourCharCode("qxtv"), &result).empty());
    EXPECT_EQ(result, PlugInLib::kUnknownChunk) << "the own chunk id goes to the library, which knows none";
}

TEST_F(ThrumvaneRTASChunk, RestoringSettingsRestoresEveryControl) {
    std::unique_ptr<PtInstance> original = Instance(Thrumvane::kStereoType);
    for (const auto& [id, text] : std::vector<std::pair<std::uint32_t, const char*>>{{'inz4', "-75"},
                                                                                     {'inz3', "-70"},
                                                                                     {'inz2', "-65"},
                                                                                     {'inz1', "-60"},
                                                                                     {'rat1', "4"},
                                                                                     {'rat2', "2"},
                                                                                     {'inGn', "3"},
                                                                                     {'limT', "2"},
                                                                                     {'kfF1', "250"}})
        Set(*original, id, text);
    const std::vector<unsigned char> saved = original->SaveSettings();
    ASSERT_FALSE(saved.empty());

    std::unique_ptr<PtInstance> restored = Instance(Thrumvane::kStereoType);
    ASSERT_EQ(restored->RestoreSettings(saved), 0);
    // Host controls count from 1, and control 1 is the master bypass, so the comparison covers
    // that too.
    for (std::int32_t control = 1; control <= restored->GetNumControls(); ++control)
        EXPECT_EQ(restored->GetValue(control), original->GetValue(control)) << control;
}

TEST_F(ThrumvaneRTASChunk, DamagedSettingsAreRefusedAndChangeNothing) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    Set(*instance, 'inGn', "3");
    std::vector<unsigned char> saved = instance->SaveSettings();
    // Read before the restore, so that a refused chunk which still altered the gain would show.
    const std::int32_t before = instance->GetValue(Thrumvane::ControlOf('inGn'));
    // The cut leaves the size in the first four bytes as it was, so it names more bytes than are
    // there.
    std::vector<unsigned char> cut(saved.begin(), saved.begin() + std::ptrdiff_t(saved.size() / 2));
    EXPECT_NE(instance->RestoreSettings(cut), 0);
    EXPECT_EQ(instance->GetValue(Thrumvane::ControlOf('inGn')), before);
}

namespace {

// Reads four bytes, most significant first: 00 00 01 02 gives 258. Each byte is widened to 32
// unsigned bits before it is shifted, so a top byte of 0x80 or more cannot overflow an int. The
// caller must make sure that four bytes exist from the given offset.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

// The inverse of BigEndian: the shifts run 24, 16, 8, 0, so the highest byte is stored first. It
// overwrites in place and never grows the vector.
void PutBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The settings without the entries of those control ids, count and size made to agree.
std::vector<unsigned char> Without(const std::vector<unsigned char>& saved, const std::vector<std::uint32_t>& ids) {
    // The header is copied whole first; its count and size are put right at the end, once the
    // number of kept entries is known.
    std::vector<unsigned char> chunk(saved.begin(), saved.begin() + 60);
    const std::uint32_t count = BigEndian(saved, 56);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entry 0 starts at 60 and entry 2 at 76, each with its id in the first four of its eight
        // bytes.
        const std::size_t at = 60 + 8 * std::size_t(i);
        if (std::find(ids.begin(), ids.end(), BigEndian(saved, at)) != ids.end())
            continue;
        chunk.insert(chunk.end(), saved.begin() + std::ptrdiff_t(at), saved.begin() + std::ptrdiff_t(at + 8));
        ++kept;
    }
    PutBigEndian(chunk, 56, kept);
    // The size is stored in the machine's own byte order, unlike the big-endian count and ids,
    // hence the plain memory copy.
    const std::int32_t size = std::int32_t(chunk.size());
    std::memcpy(chunk.data(), &size, 4);
    return chunk;
}

// The peak of the settled output for a quiet tone.
double SettledPeak(PtInstance& instance) {
    // The first 16000 of the 24000 samples are left out of the peak, so that a gain still moving
    // to its new value does not count.
    std::vector<std::vector<float>> input(2, Thrumvane::Sine(24000, 1000.0, 0.1)), output;
    EXPECT_EQ(instance.ProcessInBlocks(input, output, nullptr, 1000), 24000);
    return Thrumvane::Peak(output[0], 16000, 24000);
}

} // namespace

TEST_F(ThrumvaneRTASChunk, AfterARefusedOrIncompleteRestoreHostChangesAreHeard) {
    std::unique_ptr<PtInstance> original = Instance(Thrumvane::kStereoType);
    Set(*original, 'outG', "-6");
    const std::vector<unsigned char> saved = original->SaveSettings();
    ASSERT_GT(saved.size(), 60u);
    std::vector<unsigned char> refused = saved;
    // One more entry is claimed than the chunk holds, which is what gets it refused.
    PutBigEndian(refused, 56, BigEndian(saved, 56) + 1);
    // Entries are keyed by the host's control ids, not by the parameter ids, so the two ids are
    // looked up through the instance.
    const std::vector<unsigned char> incomplete =
        Without(saved, {original->DescribeControl(Thrumvane::ControlOf('inz1')).id,
                        original->DescribeControl(Thrumvane::ControlOf('mxOu')).id});
    // Two entries of 8 bytes are gone. If either id had not been found, the chunk would be longer
    // and the case would not test an incomplete restore.
    ASSERT_EQ(incomplete.size(), saved.size() - 16);

    std::unique_ptr<PtInstance> reference = Instance(Thrumvane::kStereoType);
    Set(*reference, 'outG', "-6");
    const double atMinus6 = SettledPeak(*reference);
    Set(*reference, 'outG', "-12");
    const double atMinus12 = SettledPeak(*reference);
    // A step of -6 dB is a factor of about 0.501. Checking it here proves that the two reference
    // peaks are far enough apart to tell a heard change from one that was not.
    ASSERT_NEAR(atMinus12 / atMinus6, 0.5, 0.01);

    struct Case {
        const char* what;
        // Held by reference: the vectors named in the cases must outlive the loop below, as the
        // locals above do.
        const std::vector<unsigned char>& chunk;
        bool taken;
    };
    for (const Case& c : {Case{"refused", refused, false}, Case{"incomplete", incomplete, true}}) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PtInstance> restored = Instance(Thrumvane::kStereoType);
        EXPECT_EQ(restored->RestoreSettings(c.chunk) == 0, c.taken);
        if (c.taken) {
            EXPECT_NEAR(SettledPeak(*restored), atMinus6, atMinus6 * 0.01) << "the output gain that arrived";
        }
        // Made after both kinds of restore, as a restore that left its batch unfinished could keep
        // this change from the sound. The 1% tolerance is far smaller than the factor of two
        // between the gains.
        Set(*restored, 'outG', "-12");
        EXPECT_NEAR(SettledPeak(*restored), atMinus12, atMinus12 * 0.01) << "a later host change";
    }
}
