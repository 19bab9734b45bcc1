// Saved documents of ThrumvaneRTAS: only the control settings, restored as one parameter batch.
#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"

using ThrumvaneRTASChunk = ThrumvaneHost;

TEST_F(ThrumvaneRTASChunk, OnlyTheControlSettingsAreOffered)
{
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    const auto chunks = instance->GetChunks();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].first, FourCharCode("elck"));
    std::int32_t result = 0;
    EXPECT_TRUE(instance->GetChunk(FourCharCode("qxtv"), &result).empty());
    EXPECT_EQ(result, PlugInLib::kUnknownChunk) << "the own chunk id goes to the library, which knows none";
}

TEST_F(ThrumvaneRTASChunk, RestoringSettingsRestoresEveryControlAndTheCurveAsOneBatch)
{
    std::unique_ptr<PtInstance> original = Instance(Thrumvane::kStereoType);
    // Lowered from the bottom up, so that each threshold stays below the one above it.
    for (const auto& [id, text] : std::vector<std::pair<std::uint32_t, const char*>>{
             {'inz4', "-75"}, {'inz3', "-70"}, {'inz2', "-65"}, {'inz1', "-60"},
             {'rat1', "4"}, {'rat2', "2"}, {'inGn', "3"}, {'limT', "2"}, {'kfF1', "250"}})
        Set(*original, id, text);
    const std::vector<unsigned char> saved = original->SaveSettings();
    ASSERT_FALSE(saved.empty());

    std::unique_ptr<PtInstance> restored = Instance(Thrumvane::kStereoType);
    ASSERT_EQ(restored->RestoreSettings(saved), 0);
    for (std::int32_t control = 1; control <= restored->GetNumControls(); ++control)
        EXPECT_EQ(restored->GetValue(control), original->GetValue(control)) << control;

    // Restored one by one from the top, the thresholds would hit their old neighbours; as a
    // batch the curve is the original's, and so is the sound.
    const std::vector<float> tone = Thrumvane::Sine(24000, 440.0, 0.2);
    std::vector<std::vector<float>> input = {tone, tone}, a, b;
    original->ProcessInBlocks(input, a, nullptr, 512);
    restored->ProcessInBlocks(input, b, nullptr, 512);
    for (std::size_t i = 12000; i < 24000; i += 7)
        ASSERT_NEAR(a[0][i], b[0][i], 1e-5) << i;
}

TEST_F(ThrumvaneRTASChunk, DamagedSettingsAreRefusedAndChangeNothing)
{
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    Set(*instance, 'inGn', "3");
    std::vector<unsigned char> saved = instance->SaveSettings();
    const std::int32_t before = instance->GetValue(Thrumvane::ControlOf('inGn'));
    std::vector<unsigned char> cut(saved.begin(), saved.begin() + std::ptrdiff_t(saved.size() / 2));
    EXPECT_NE(instance->RestoreSettings(cut), 0);
    EXPECT_EQ(instance->GetValue(Thrumvane::ControlOf('inGn')), before);
}
