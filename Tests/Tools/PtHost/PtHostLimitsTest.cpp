// What a module declares, against the limits this host puts on it.
#include "Tests/Tools/PtHost/Support/TestGainHost.h"
#include "Tools/PtHost/PtHostLimits.h"

using PtHostLimitsCheck = TestGainHost;

// The checks return their complaints as texts. Comparing with an empty list, rather than asking
// whether it is empty, makes a failure print them.
TEST_F(PtHostLimitsCheck, TheTestModuleKeepsEveryLimit) {
    std::unique_ptr<PtInstance> stereo = Instance(TestGain::kStereoType);
    std::unique_ptr<PtInstance> mono = Instance(TestGain::kMonoType);
    EXPECT_EQ(PtHostLimits::CheckGroup(*module), std::vector<std::string>{});
    EXPECT_EQ(PtHostLimits::CheckInstance(*stereo), std::vector<std::string>{});
    EXPECT_EQ(PtHostLimits::CheckInstance(*mono), std::vector<std::string>{});
}

TEST(PtHostLimits, NamesAreCountedAndMeasured) {
    // A newline-separated name list and how many complaints it should raise.
    struct Case {
        const char* names;
        std::size_t problems;
    };
    // A name of 31 characters is the longest accepted; 32 give one complaint. An empty list, an
    // empty name in the middle and one left by a trailing newline count as one each. Trailing
    // spaces are accepted.
    const Case cases[] = {
        {"Gain\nGn", 0},
        {"Key Filt 1 Enable\nKey F1 Enable\nKeyF1   \nKeyF1  \nF1", 0},
        {"1234567890123456789012345678901", 0},
        {"12345678901234567890123456789012", 1},
        {"", 1},
        {"Gain\n\nGn", 1},
        {"Gain\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtHostLimits::CheckNames(c.names, "x").size(), c.problems) << c.names;
}
