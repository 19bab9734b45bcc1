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

TEST_F(ThrumvaneRTASChunk, RestoringSettingsRestoresEveryControl)
{
    std::unique_ptr<PtInstance> original = Instance(Thrumvane::kStereoType);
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
