// A restored document of ThrumvaneRTAS sounds as the saved instance did, also when host changes
// moved map values that the host never set (Max Out after thresholds and ratios).
#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"

using ThrumvaneRTASRestoreSound = ThrumvaneHost;

TEST_F(ThrumvaneRTASRestoreSound, RestoredMapCompressesAsTheSavedOne) {
    std::unique_ptr<PtInstance> original = Instance(Thrumvane::kStereoType);
    for (const auto& [id, text] : std::vector<std::pair<std::uint32_t, const char*>>{{'inz4', "-75"},
                                                                                     {'inz3', "-70"},
                                                                                     {'inz2', "-65"},
                                                                                     {'inz1', "-60"},
                                                                                     {'rat1', "4"},
                                                                                     {'rat2', "2"},
                                                                                     {'inGn', "3"}})
        Set(*original, id, text);
    // Zone 2 at 2:1 brings -60 dB in to -62.5 dB out, zone 1 at 4:1 then Max Out to -62.5 + 60 / 4.
    EXPECT_EQ(original->GetValueText(Thrumvane::ControlOf('mxOu'), 31), "-47.5 dB");
    const std::vector<unsigned char> saved = original->SaveSettings();
    std::unique_ptr<PtInstance> restored = Instance(Thrumvane::kStereoType);
    ASSERT_EQ(restored->RestoreSettings(saved), 0);

    std::vector<std::vector<float>> input(2, Thrumvane::Sine(48000, 1000.0, 0.2)), before, after;
    ASSERT_EQ(original->ProcessInBlocks(input, before, nullptr, 1000), 48000);
    ASSERT_EQ(restored->ProcessInBlocks(input, after, nullptr, 1000), 48000);
    const double expected = Thrumvane::Peak(before[0], 40000, 48000);
    EXPECT_LT(expected, 0.01) << "the saved map compresses the tone hard";
    EXPECT_NEAR(Thrumvane::Peak(after[0], 40000, 48000), expected, expected * 0.01);
}
