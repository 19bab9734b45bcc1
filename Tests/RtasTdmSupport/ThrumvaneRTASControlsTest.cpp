// The host controls of ThrumvaneRTAS: the master bypass, then one control per parameter with
// its id, class, range, steps and names; automation from the host and the master bypass.
#include <set>

#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"
#include "Tools/PtHost/PtHostLimits.h"

namespace {

// Checks what the host sees of each control against tables written out here, then checks that
// moving controls changes the sound. Control numbers start at 1 with the master bypass, and
// parameter i follows as control i + 2. Four-character codes are turned into text both for
// matching their prefixes and for labelling failures. The later tests set controls through the
// host, run tones through the instance and measure the output once it has settled.
std::string Code(std::uint32_t id) { return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)}; }

// The control class a parameter's kind calls for.
std::uint32_t ExpectedClass(std::uint32_t id) {
    // A reverse search that starts at 0 can match only at the beginning, so each test below is a
    // prefix test: 'kfS1' matches "kfS". Case counts, which keeps 'kfF1' and 'kfg1' apart. A code
    // that no rule names, such as 'limT', falls through to the list class at the end.
    const std::string code = Code(id);
    if (code.rfind("kfS", 0) == 0)
        return FourCharCode("line");
    if (code.rfind("kfF", 0) == 0)
        return FourCharCode("lfrq");
    if (code.rfind("kfg", 0) == 0 || id == 'kgan' || id == 'inGn' || id == 'outG')
        return FourCharCode("bcut");
    if (code.rfind("inz", 0) == 0 || id == 'mxOu')
        return FourCharCode("levl");
    if (code.rfind("rat", 0) == 0)
        return FourCharCode("lrat");
    if (code.rfind("atz", 0) == 0 || code.rfind("rez", 0) == 0)
        return FourCharCode("ltms");
    if (id == 'look')
        return FourCharCode("ltim");
    return FourCharCode("disc");
}

} // namespace

using ThrumvaneRTASControls = ThrumvaneHost;

TEST_F(ThrumvaneRTASControls, MasterBypassThenOneControlPerParameterInOrder) {
    for (OSType type : {Thrumvane::kStereoType, Thrumvane::kMonoType}) {
        SCOPED_TRACE(Code(type));
        std::unique_ptr<PtInstance> instance = Instance(type);
        // One bypass and 57 parameters, the same for stereo and mono.
        ASSERT_EQ(instance->GetNumControls(), 58);
        EXPECT_EQ(instance->GetMasterBypassControl(), 1);
        const PtInstance::ControlDescription bypass = instance->DescribeControl(1);
        EXPECT_EQ(bypass.id, FourCharCode("bypa"));
        EXPECT_EQ(bypass.names, "Master Bypass\nMstr Byp\nMByp\nByp");
        EXPECT_EQ(bypass.controlClass, FourCharCode("onof"));
        EXPECT_EQ(bypass.defaultValue, 0);
        EXPECT_TRUE(bypass.automatable);

        std::set<std::uint32_t> ids;
        for (std::int32_t i = 0; i < Thrumvane::kNumParameters; ++i) {
            // Controls count from 1 and the bypass takes the first, so parameter 0 is control 2
            // and parameter 56 is control 58.
            const PtInstance::ControlDescription c = instance->DescribeControl(i + 2);
            const std::uint32_t parameter = Thrumvane::ParameterIds()[std::size_t(i)];
            SCOPED_TRACE(Code(parameter));
            // The last two letters count in base 26: index 0 gives "ctaa", 26 gives "ctba", and 56
            // gives "ctce", as 56 / 26 is 2 and the remainder is 4.
            const std::string expectedId = {'c', 't', char('a' + i / 26), char('a' + i % 26)};
            EXPECT_EQ(Code(c.id), expectedId);
            EXPECT_EQ(c.controlClass, ExpectedClass(parameter));
            // List controls are of type 0, and controls of every other class are of type 1.
            EXPECT_EQ(c.type, c.controlClass == FourCharCode("disc") ? 0 : 1);
            EXPECT_NE(c.names, "<n/a>") << "the binding's names cover every record";
            ids.insert(c.id);
        }
        // The set drops duplicates, so a size of 57 proves that no two parameters share an id.
        EXPECT_EQ(ids.size(), 57u);
        EXPECT_EQ(instance->DescribeControl(58).id, FourCharCode("ctce"));
        EXPECT_TRUE(PtHostLimits::CheckInstance(*instance).empty()) << "names within the host's 31 characters";
    }
}

TEST_F(ThrumvaneRTASControls, RangesStepsAndStartingValuesFollowTheRecords) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    struct Case {
        std::uint32_t id;
        // A start of NaN means that no fixed value is expected; such a control is checked only for
        // lying within its range.
        double minimum, maximum, start;
        std::int32_t steps;
    };
    // The key filters start where the product's first workspace has them.
    const double kCurrent = std::nan("");
    // Steps: range over the record's step; shapes move in 512 steps; lists by their values.
    const Case cases[] = {
        {'kins', -1.0, 2.0, -1.0, 3},    {'kfS1', 0.0, 1.0, kCurrent, 512}, {'kfF1', 10.0, 20000.0, kCurrent, 19990},
        {'inGn', -36.5, 36.5, 0.0, 146}, {'inz1', -80.0, 0.0, -10.0, 160},  {'look', 0.0, 0.01, 0.0, 20},
        {'limT', 0.0, 3.0, 0.0, 3},      {'ioSc', 0.0, 3.0, 1.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Code(c.id));
        const PtInstance::ControlDescription d = instance->DescribeControl(Thrumvane::ControlOf(c.id));
        EXPECT_NEAR(d.minimum, c.minimum, 1e-6);
        EXPECT_NEAR(d.maximum, c.maximum, 1e-6);
        // NaN compares unequal to everything, itself included, so it has to be asked for by isnan.
        if (!std::isnan(c.start)) {
            EXPECT_NEAR(d.defaultNative, c.start, 1e-6);
        }
        EXPECT_GE(d.defaultNative, c.minimum);
        EXPECT_LE(d.defaultNative, c.maximum);
        // For 'inGn' the range of 73 dB in 146 steps gives 0.5 dB a step, and for 'look' 0.01 s in
        // 20 steps gives 0.5 ms. A list counts the moves between its values: 'kins' from -1 to 2
        // has four values and 3 steps.
        EXPECT_EQ(d.numSteps, c.steps);
    }
}

TEST_F(ThrumvaneRTASControls, NamesAreHandedOverLongestFirstWithTheirTrailingSpaces) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kMonoType);
    // Names are joined by line breaks, longest first. The trailing spaces are part of a name and
    // must match exactly.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {'kins', "Key Input Sel\nKey Input\nKey In\nKey"},
        {'inGn', "Input Gain\nIn Gain\nInput \nIn"},
        {'kfE1', "Key Filt 1 Enable\nKey F1 Enable\nKeyF1   \nKeyF1  \nF1"},
        {'kfF2', "Key Filt 2 Freq\nKey F2 Fc\nKeyF2Fre\nKeyF2Fc\nF2Freq\nF2Fre\nF2Fc\nF2F"},
        {'kfg3', "Key Filt 3 Gain\nKey F3 Gain\nKeyF3Gn \nKeyF3Gn\nF3Gain\nF3Gn \nF3Gn\nF3G"},
        {'inz4', "Zone 4 TH In\nZone4 In\nZ4 In \nZ4In \nZ4I \nZ4I"},
        {'rez3', "Zone 3 Release\nZone3Rel\nZ3 Rel\nZ3Rel\nZ3r \nZ3r"},
        {'wksp', "Workspace\nA/B"},
        {'1stZ', "Hidden4"},
        {'aLk1', "Hidden6"},
        {'rLk4', "Hidden13"},
        {'seKf', "Hidden14"},
    };
    for (const auto& [id, names] : cases)
        EXPECT_EQ(instance->DescribeControl(Thrumvane::ControlOf(id)).names, names) << Code(id);
    // With room for six characters, "Input Gain" (10) and "In Gain" (7) are too long, and "Input "
    // with its space fits exactly.
    EXPECT_EQ(instance->GetName(Thrumvane::ControlOf('inGn'), 6), "Input ");
}

TEST_F(ThrumvaneRTASControls, ListControlsShowTheirValueTextsInTheRoomGiven) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    const std::int32_t limiter = Thrumvane::ControlOf('limT');
    // A third of the way through the range 0 to 3 is value 1. The division rounds down, and the
    // added 1 puts the position just past the exact third.
    ASSERT_EQ(instance->SetValue(limiter, PlugInLib::kControlValueMax / 3 + 1), 0);
    EXPECT_EQ(instance->GetValueText(limiter, 31), "Fast");
    // In a room of three characters the shorter text is chosen, rather than "Fast" cut off.
    EXPECT_EQ(instance->GetValueText(limiter, 3), "Fst");
    EXPECT_EQ(instance->GetValueText(limiter, 0), "*") << "not even the number fits";
    const std::int32_t key = Thrumvane::ControlOf('kins');
    // Position 0 is the low end of this control's range, the value -1.
    EXPECT_EQ(instance->GetValueText(key, 0, 31), "Left & Right");
}

TEST_F(ThrumvaneRTASControls, HostChangesReachTheProcessing) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    Set(*instance, 'inGn', "6");
    const std::vector<float> tone = Thrumvane::Sine(48000, 440.0, 0.1);
    std::vector<std::vector<float>> input = {tone, tone}, output;
    // 48000 is not a multiple of 1024: after 46 full blocks a last one of 896 frames remains, and
    // the returned count shows that it ran too.
    ASSERT_EQ(instance->ProcessInBlocks(input, output, nullptr, 1024), 48000);
    // 6 dB is a factor of about 1.995, so the 0.1 tone should peak near 0.2 in both channels.
    const double gain = std::pow(10.0, 6.0 / 20.0);
    EXPECT_NEAR(Thrumvane::Peak(output[0], 40000, 48000), 0.1 * gain, 0.002);
    EXPECT_NEAR(Thrumvane::Peak(output[1], 40000, 48000), 0.1 * gain, 0.002);
}

TEST_F(ThrumvaneRTASControls, TheMasterBypassPassesTheInput) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    Set(*instance, 'rat1', "40");
    // At 0.9, about -0.9 dB, the tone is well above the -10 dB where zone 1 starts, so the ratio
    // of 40 clearly shows in the peak.
    const std::vector<float> tone = Thrumvane::Sine(48000, 440.0, 0.9);
    std::vector<std::vector<float>> input = {tone, tone}, output;
    ASSERT_EQ(instance->ProcessInBlocks(input, output, nullptr, 1024), 48000);
    EXPECT_LT(Thrumvane::Peak(output[0], 40000, 48000), 0.6) << "compressed while active";

    ASSERT_EQ(instance->SetBypass(true), 0);
    ASSERT_EQ(instance->ProcessInBlocks(input, output, nullptr, 1024), 48000);
    // The first 4096 samples are passed over to leave time for the switch to bypass. After that,
    // samples are compared at equal positions, so a leftover delay would fail as surely as a
    // leftover gain.
    for (std::size_t i = 4096; i < 48000; i += 13)
        ASSERT_NEAR(output[0][i], tone[i], 1e-6) << i;
    // Turning the bypass off must bring the compression back without the ratio being set again.
    ASSERT_EQ(instance->SetBypass(false), 0);
    ASSERT_EQ(instance->ProcessInBlocks(input, output, nullptr, 1024), 48000);
    EXPECT_LT(Thrumvane::Peak(output[0], 40000, 48000), 0.6);
}
