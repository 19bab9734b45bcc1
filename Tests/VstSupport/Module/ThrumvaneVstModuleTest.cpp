// ThrumvaneVST.so as hosts load it: dlopen, the exported entry, then the record's dispatcher,
// audio and parameter entries only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>

#include "Platform/VstSdk/Host/VstHostError.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/VstSdk/VstTypes.h"
#include "Platform/Win32/Win32.h"
#include "Tests/Support/RunProgram.h"
#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

using namespace ThrumvaneModule;

// The published parameters in index order, as the meta class names them.
const char* const kNames[31] = {"RMS",
                                "Key Filter 1 Fc",
                                "Key Filter 1 Gain",
                                "Key Filter 1 Shape",
                                "Key Filter 2 Fc",
                                "Key Filter 2 Gain",
                                "Key Filter 2 Shape",
                                "Key Filter 3 Fc",
                                "Key Filter 3 Gain",
                                "Key Filter 3 Shape",
                                "Key Gain",
                                "In Gain",
                                "Out Gain",
                                "Max In",
                                "Zone 1 TH",
                                "Zone 2 TH",
                                "Zone 3 TH",
                                "Zone 4 TH",
                                "Zone 1 Ratio",
                                "Zone 2 Ratio",
                                "Zone 3 Ratio",
                                "Zone 4 Ratio",
                                "Max Out",
                                "Zone 1 Attack",
                                "Zone 2 Attack",
                                "Zone 3 Attack",
                                "Zone 4 Attack",
                                "Zone 1 Release",
                                "Zone 2 Release",
                                "Zone 3 Release",
                                "Zone 4 Release"};

// These are positions in kNames and must move with it: 1 is "Key Filter 1 Fc", 4 is "Key Filter 2
// Fc" and 11 is "In Gain".
constexpr int kKeyFilter1Fc = 1;
constexpr int kKeyFilter2Fc = 4;
constexpr int kInGain = 11;

// The frequency taper in closed form: 10..20000 Hz, curvature 0.0015.
double FrequencyToNormalized(double hz) {
    // The offset c keeps the logarithm finite at 10 Hz, where y is 0, and the division maps the
    // ends to exactly 0 and 1. For 1000 Hz, y is 990 / 19990 = 0.0495, and the result is (-1.2922
    // + 2.8239) / 2.8246 = 0.5423.
    const double c = 0.0015;
    const double y = (hz - 10.0) / 19990.0;
    return (std::log10(y + c) - std::log10(c)) / (std::log10(1.0 + c) - std::log10(c));
}

// Solves the taper above for the frequency. For x = 0.5 the exponent is 2.8246 * 0.5 - 2.8239 =
// -1.4116, the power is 0.03876, and 10 + 19990 * (0.03876 - 0.0015) gives about 754.8 Hz.
double NormalizedToFrequency(double x) {
    const double c = 0.0015;
    const double lc = std::log10(c);
    return 10.0 + 19990.0 * (std::pow(10.0, (std::log10(1.0 + c) - lc) * x + lc) - c);
}

// Gives the chunk's text up to its first zero byte. Without a zero byte find returns npos, and
// substr then keeps the whole text.
std::string ChunkText(const std::vector<unsigned char>& chunk) {
    std::string text(chunk.begin(), chunk.end());
    return text.substr(0, text.find('\0'));
}

// GoogleTest builds a new fixture for each test, so parameters and programs set in one test never
// reach the next. Tests that need special host options, or the module without a running instance,
// use plain TEST and make their own.
class ThrumvaneVst : public ::testing::Test {
protected:
    ThrumvaneVst() : plugin(Module()) { plugin.start(44100.0f, 512); }
    VstHostedPlugin plugin;
};

TEST(ThrumvaneVstModule, ExportsOnlyItsTwoEntries) {
    const ProgramResult nm = RunProgram({"/usr/bin/nm", "-D", "--defined-only", ModulePath()});
    ASSERT_EQ(nm.status, 0) << nm.err;
    std::set<std::string> names;
    std::istringstream lines(nm.out);
    // nm ends each line with the symbol's name, so the text after the last space is the name. The
    // comparison is between whole sets: one extra exported symbol fails it just as a missing entry
    // does.
    for (std::string line; std::getline(lines, line);)
        names.insert(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(names, (std::set<std::string>{"VSTPluginMain", "main"}));
}

TEST(ThrumvaneVstModule, HostAnsweringNoVersionGetsNoInstance) {
    // A host version of 0 is the answer of a host that does not know the question. The wrapper
    // reports the module's refusal as an exception; the raw entries below show it as a null
    // effect.
    VstHostedPlugin::Options options;
    options.hostVersion = 0;
    EXPECT_THROW(VstHostedPlugin(Module(), options), VstHostError);
    // Both entries refuse the same way, and a later host is served.
    auto refuse = [](AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) -> VstIntPtr {
        return opcode == audioMasterVersion ? 0 : 0;
    };
    EXPECT_EQ(Module().findEntry("main")(refuse), nullptr);
    EXPECT_EQ(Module().findEntry("VSTPluginMain")(refuse), nullptr);
    // The module stays loaded through the three refusals, so this instance shows that a refusal
    // leaves no state that would block a later host.
    VstHostedPlugin later(Module());
    EXPECT_EQ(later.effect().numParams, 31);
}

TEST_F(ThrumvaneVst, DescribesItselfToTheHost) {
    AEffect& e = plugin.effect();
    EXPECT_EQ(e.uniqueID, VstFourCC('5', '8', '4', 'e'));
    EXPECT_EQ(e.numInputs, 2);
    EXPECT_EQ(e.numOutputs, 2);
    EXPECT_EQ(e.numParams, 31);
    EXPECT_EQ(e.numPrograms, 21);
    EXPECT_TRUE(plugin.hasFlag(effFlagsCanReplacing));
    EXPECT_TRUE(plugin.hasFlag(effFlagsProgramChunks));
    EXPECT_TRUE(plugin.hasFlag(effFlagsCanMono));
    EXPECT_TRUE(plugin.hasFlag(effFlagsHasEditor));
    // The program an instance starts with has no look-ahead, so no delay is reported here; the
    // latency test below covers a program that has one.
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_EQ(plugin.effectName(), "Thrumvane");
    EXPECT_EQ(plugin.productString(), "Thrumvane");
    EXPECT_EQ(plugin.vendorString(), "Quorbalix Audio Systems");
    EXPECT_EQ(plugin.category(), 1);
    EXPECT_EQ(plugin.vstVersion(), 2400);
    EXPECT_LE(plugin.effectName().size(), std::size_t(kVstMaxEffectNameLen - 1));
}

TEST_F(ThrumvaneVst, CapabilityAnswersOnlyChannelPairs) {
    // By the VST convention 1 means yes, -1 means no and 0 means the plug-in does not know.
    // Channel layouts other than one to one and two to two get a firm no, while unrelated or empty
    // questions get 0.
    const std::pair<const char*, VstIntPtr> cases[] = {{"2in2out", 1},  {"1in1out", 1},  {"1in2out", -1},
                                                       {"2in1out", -1}, {"8in8out", -1}, {"receiveVstEvents", 0},
                                                       {"bypass", 0},   {"", 0},         {"sendVstMidiEvent", 0}};
    for (const auto& [text, answer] : cases)
        EXPECT_EQ(plugin.canDo(text), answer) << text;
}

TEST_F(ThrumvaneVst, ParametersInOrderWithTextsWithinHostLimits) {
    for (int i = 0; i < 31; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plugin.parameterName(i), kNames[i]);
        EXPECT_TRUE(plugin.canBeAutomated(i));
        // Hosts show these in narrow fields; the module promises 24 characters at most.
        EXPECT_LE(plugin.parameterName(i).size(), 24u);
        EXPECT_LE(plugin.parameterLabel(i).size(), 24u);
        const std::string display = plugin.parameterDisplay(i);
        EXPECT_FALSE(display.empty());
        EXPECT_LE(display.size(), 24u);
        const float x = plugin.getParameter(i);
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
    }
    EXPECT_EQ(plugin.parameterLabel(kInGain), "dB");
    EXPECT_EQ(plugin.parameterLabel(kKeyFilter1Fc), "Hz");
    // Past the last parameter: nothing to read or automate, and nothing breaks.
    EXPECT_EQ(plugin.getParameter(31), 0.0f);
    // Index 31 is the first one past the end, and -1 lies before the start. The write to 31 has no
    // result to check; it is there to show that the instance still answers afterwards.
    EXPECT_FALSE(plugin.canBeAutomated(31));
    plugin.setParameter(31, 0.5f);
    EXPECT_EQ(plugin.parameterName(-1), "N/A");
}

TEST_F(ThrumvaneVst, NormalizedValuesFollowRangesAndTheFrequencyTaper) {
    // The defaults 100 Hz and 1 kHz as the host reads them.
    EXPECT_NEAR(plugin.getParameter(kKeyFilter1Fc), FrequencyToNormalized(100.0), 1e-5);
    EXPECT_NEAR(plugin.getParameter(kKeyFilter2Fc), FrequencyToNormalized(1000.0), 1e-5);
    // Checks the test's own formula against a fixed number, so that the formula and the module
    // cannot drift together unnoticed.
    EXPECT_NEAR(FrequencyToNormalized(1000.0), 0.5423, 1e-4);

    // A normalized 0.5 lands at about 754.8 Hz in the instance's own settings.
    plugin.setParameter(kKeyFilter1Fc, 0.5f);
    EXPECT_NEAR(plugin.getParameter(kKeyFilter1Fc), 0.5f, 1e-5);
    // Reads the frequency in Hz from the settings text, which holds one value for each of the
    // three key filters, filter 1 first. The parameter alone would only show that the value went
    // in and out unchanged, not that it was tapered correctly.
    const std::vector<double> freqs = SequenceValues(ChunkText(plugin.getChunk(true)), "mKeyFilterFreq");
    ASSERT_EQ(freqs.size(), 3u);
    EXPECT_NEAR(freqs[0], NormalizedToFrequency(0.5), 0.05);
    EXPECT_NEAR(freqs[0], 754.8, 0.5);

    // Round trips across the range; ends map to themselves.
    // (Key filter 1 stays at or below key filter 2, at 1 kHz.)
    for (float x : {0.0f, 0.1f, 0.37f, 0.8f, 1.0f}) {
        // Filter 2 stands at its default, normalized 0.5423, and holds filter 1 at or below it.
        // The points 0.8 and 1.0 would not read back as written, so they are tried on the input
        // gain alone.
        if (x <= 0.5f) {
            plugin.setParameter(kKeyFilter1Fc, x);
            EXPECT_NEAR(plugin.getParameter(kKeyFilter1Fc), x, 1e-4) << x;
        }
        plugin.setParameter(kInGain, x);
        EXPECT_NEAR(plugin.getParameter(kInGain), x, 1e-4) << x;
    }
    plugin.setParameter(kInGain, 0.5f);
    EXPECT_EQ(plugin.parameterDisplay(kInGain), "0.0");
}

TEST_F(ThrumvaneVst, OutOfRangeAndNaNValuesAreClampedOrDropped) {
    // Starts away from both ends, so the first rows cannot pass on a value that was already there.
    // The order of the rows matters too: the NaN row expects 0, which is what the negative
    // infinity before it leaves behind.
    plugin.setParameter(kInGain, 0.25f);
    const struct {
        float in;
        float expected;
    } cases[] = {{1.5f, 1.0f},
                 {-0.5f, 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f},
                 {-std::numeric_limits<float>::infinity(), 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        plugin.setParameter(kInGain, c.in);
        EXPECT_EQ(plugin.getParameter(kInGain), c.expected) << c.in;
    }
    // Only the range is checked here, since limits between parameters, such as filter 1 staying at
    // or below filter 2, can keep a value under 1 after 7.0 is written. A NaN read back fails as
    // well, because both comparisons are then false.
    for (int i = 0; i < 31; ++i) {
        plugin.setParameter(i, std::numeric_limits<float>::quiet_NaN());
        plugin.setParameter(i, 7.0f);
        const float x = plugin.getParameter(i);
        EXPECT_TRUE(x >= 0.0f && x <= 1.0f) << i;
    }
}

TEST_F(ThrumvaneVst, TwentyOneProgramsWithNamesAndSwitching) {
    std::set<std::string> names;
    for (int p = 0; p < 21; ++p) {
        const std::string name = plugin.programName(p);
        EXPECT_FALSE(name.empty()) << p;
        EXPECT_LE(name.size(), 24u) << p;
        names.insert(name);
    }
    // A set drops duplicates, so 21 entries mean that no two programs share a name.
    EXPECT_EQ(names.size(), 21u);
    EXPECT_EQ(plugin.programName(0), "Default");
    plugin.setProgram(8);
    EXPECT_EQ(plugin.program(), 8);
    EXPECT_EQ(plugin.programName(), plugin.programName(8));

    // A long name is cut to 23 characters, which fit in the host's 24 bytes with their end.
    char name[64] = "A program name of thirty chars";
    // The name is set on the current program, 8. Its 30 characters come back as "A program name of
    // thirt".
    plugin.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(plugin.programName(), std::string(name).substr(0, 23));
}

TEST_F(ThrumvaneVst, ProgramAndBankChunksRoundTrip) {
    // The values climb from 0.1 to 0.85 in steps of 0.025, so two parameters swapped in the chunk
    // would show up.
    for (int i = 0; i < 31; ++i)
        plugin.setParameter(i, 0.1f + 0.025f * i);
    // The reference is what the instance reports, not what was written, as limits between
    // parameters may have held some values back.
    std::vector<float> before(31);
    for (int i = 0; i < 31; ++i)
        before[i] = plugin.getParameter(i);
    const auto program = plugin.getChunk(true);
    ASSERT_FALSE(program.empty());

    // Moves the parameters away from the saved state, to a value above the highest one written
    // before, so that a load that did nothing would be noticed.
    for (int i = 0; i < 31; ++i)
        plugin.setParameter(i, 0.9f);
    EXPECT_EQ(plugin.setChunk(program, true), 1);
    for (int i = 0; i < 31; ++i)
        EXPECT_NEAR(plugin.getParameter(i), before[i], 1e-4) << i << " " << kNames[i];

    // The bank carries every program's name and the current one's settings into a new instance.
    char renamed[] = "Renamed";
    // The rename comes after the program chunk was taken, so the name can reach the other instance
    // through the bank alone.
    plugin.dispatch(effSetProgramName, 0, 0, renamed);
    const auto bank = plugin.getChunk(false);
    ASSERT_FALSE(bank.empty());
    VstHostedPlugin other(Module());
    EXPECT_EQ(other.setChunk(bank, false), 1);
    EXPECT_EQ(other.programName(other.program()), "Renamed");
    for (int i = 0; i < 31; ++i)
        EXPECT_NEAR(other.getParameter(i), before[i], 1e-4) << i << " " << kNames[i];
    // Saved again, the bank is the same text apart from its object ids.
    auto strip = [](std::string text) {
        // The search goes on after the match. The id's opening text stays in place, so starting
        // again at the same position would find it for ever.
        for (std::size_t at = text.find("id=\""); at != std::string::npos; at = text.find("id=\"", at + 4))
            text.replace(at + 4, 10, "0000000000");
        return text;
    };
    EXPECT_EQ(strip(ChunkText(other.getChunk(false))), strip(ChunkText(bank)));
}

TEST_F(ThrumvaneVst, HostileChunksChangeNothing) {
    // This value is the witness for the whole test: it differs from the gain's 0 dB middle at 0.5,
    // so a reset to 0 dB would be seen as well as a foreign value.
    plugin.setParameter(kInGain, 0.3f);
    const auto good = plugin.getChunk(true);
    std::string text = ChunkText(good);
    std::vector<std::vector<unsigned char>> hostile = {
        {},
        {0},
        std::vector<unsigned char>(4096, 0xFF),
        std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2),
    };
    std::string badHeader = text;
    // Twelve characters replace twelve, so the length and everything after the opening tag's name
    // stay as they were.
    badHeader.replace(0, 12, "<obj_archivX");
    hostile.emplace_back(badHeader.begin(), badHeader.end());
    // Cuts from the last closing tag on, leaving a text whose outermost element never ends.
    std::string unclosed = text.substr(0, text.rfind("</obj_archive>"));
    hostile.emplace_back(unclosed.begin(), unclosed.end());
    std::string noTerminator = text;
    // ChunkText has already removed the zero bytes; three more characters go from the end, so the
    // text is both cut short and without a terminator.
    hostile.emplace_back(noTerminator.begin(), noTerminator.end() - 3);
    for (bool preset : {true, false}) {
        for (std::size_t c = 0; c < hostile.size(); ++c) {
            SCOPED_TRACE(testing::Message() << "chunk " << c << (preset ? " preset" : " bank"));
            const auto& chunk = hostile[c];
            // The call answers 1 even for a chunk whose contents are refused, so the return value
            // tells nothing and the unchanged gain is the real check. Only the null pointer below
            // is answered with 0.
            EXPECT_EQ(plugin.setChunk(chunk, preset), 1);
            EXPECT_NEAR(plugin.getParameter(kInGain), 0.3f, 1e-4);
        }
    }
    // A null chunk pointer is refused at the door.
    EXPECT_EQ(plugin.dispatch(effSetChunk, 1, 16, nullptr), 0);
}

TEST_F(ThrumvaneVst, ProcessesInPlaceAndOutOfPlaceAlike) {
    plugin.setProgram(5);
    // The twin gets the same start, program and input, so any difference in output comes from
    // processing in place.
    VstHostedPlugin twin(Module());
    twin.start(44100.0f, 512);
    twin.setProgram(5);
    for (int block = 0; block < 20; ++block) {
        StereoBuffer in(512), out(512), shared(512);
        for (int i = 0; i < 512; ++i) {
            // The time runs on across blocks, so the tones have no jump at block borders. Left and
            // right differ in pitch and level, which would reveal swapped channels.
            const double t = (block * 512 + i) / 44100.0;
            in.left[i] = shared.left[i] = static_cast<float>(0.7 * std::sin(2 * M_PI * 440 * t));
            in.right[i] = shared.right[i] = static_cast<float>(0.4 * std::sin(2 * M_PI * 660 * t));
        }
        plugin.processReplacing(in.channels(), out.channels(), 512);
        // Input and output are the same buffers here, so the call overwrites its input. That is
        // why the buffers are built and filled anew for each block.
        twin.processReplacing(shared.channels(), shared.channels(), 512);
        // Equal but for the engine's denormal noise, which all instances draw from one sequence.
        for (int i = 0; i < 512; ++i) {
            ASSERT_NEAR(out.left[i], shared.left[i], 1e-15) << block << ":" << i;
            ASSERT_NEAR(out.right[i], shared.right[i], 1e-15) << block << ":" << i;
        }
    }
}

TEST_F(ThrumvaneVst, AccumulatingProcessAddsToTheOutputs) {
    VstHostedPlugin twin(Module());
    twin.start(44100.0f, 512);
    // The accumulating output starts at 0.25 rather than 0; with zeros, an entry that replaced
    // instead of adding would pass. Two fresh instances are needed because processing the block
    // twice in one would start the second pass from a changed state.
    StereoBuffer in(512), replaced(512), accumulated(512, 0.25f);
    for (int i = 0; i < 512; ++i)
        in.left[i] = in.right[i] = static_cast<float>(0.5 * std::sin(0.03 * i));
    plugin.processReplacing(in.channels(), replaced.channels(), 512);
    twin.processAccumulating(in.channels(), accumulated.channels(), 512);
    for (int i = 0; i < 512; ++i) {
        ASSERT_NEAR(accumulated.left[i], 0.25f + replaced.left[i], 1e-6) << i;
        ASSERT_NEAR(accumulated.right[i], 0.25f + replaced.right[i], 1e-6) << i;
    }
}

TEST_F(ThrumvaneVst, SilenceStaysSilentAndBadSamplesDoNotPoisonLaterBlocks) {
    plugin.setProgram(5);
    StereoBuffer silence(1024), out(1024);
    for (int block = 0; block < 10; ++block) {
        plugin.processReplacing(silence.channels(), out.channels(), 1024);
        for (int i = 0; i < 1024; ++i)
            ASSERT_LT(std::fabs(out.left[i]) + std::fabs(out.right[i]), 1e-6f);
    }
    // The bad samples are spread over both channels and positions. The output of this block is not
    // checked; what counts is that nothing of it stays in the filters or detectors.
    StereoBuffer bad(1024, 0.1f);
    bad.left[10] = std::numeric_limits<float>::quiet_NaN();
    bad.right[20] = std::numeric_limits<float>::infinity();
    bad.left[30] = -std::numeric_limits<float>::infinity();
    plugin.processReplacing(bad.channels(), out.channels(), 1024);
    // Within a second of clean input the output is clean again.
    StereoBuffer tone(1024);
    // Sixty blocks of 1024 samples are about 1.4 s at 44100 Hz. Each call overwrites the output,
    // so the checks after the loop see the last block.
    for (int block = 0; block < 60; ++block) {
        for (int i = 0; i < 1024; ++i)
            tone.left[i] = tone.right[i] = static_cast<float>(0.3 * std::sin(0.02 * (block * 1024 + i)));
        plugin.processReplacing(tone.channels(), out.channels(), 1024);
    }
    for (int i = 0; i < 1024; ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        ASSERT_LT(std::fabs(out.left[i]), 1.0f);
    }
}

// A compressing factory program settles on its transfer curve: the output level of a steady
// signal is the curve's level for the input, computed here from the program's own boundaries.
TEST_F(ThrumvaneVst, FactoryCompressionSettlesOnItsTransferCurve) {
    constexpr int kProgram = 8; // "Mid Level Compression": peak detection, no key filters
    plugin.setProgram(kProgram);
    const std::string text = ChunkText(plugin.getChunk(true));
    const std::vector<double> in = SequenceValues(text, "mZoneInBoundaries");
    const std::vector<double> out = SequenceValues(text, "mZoneOutBoundaries");
    ASSERT_EQ(in.size(), 5u);
    ASSERT_EQ(out.size(), 5u);
    // The curve below holds only for a program with these settings. If the factory program ever
    // changes, the test stops here instead of comparing against a curve that no longer applies.
    ASSERT_EQ(AttributeText(text, "mFirstActiveZone"), "0");
    ASSERT_EQ(AttributeText(text, "mAutoOutGainController"), "false");
    ASSERT_EQ(AttributeText(text, "mLimiterSpeedController"), "0");
    ASSERT_EQ(AttributeText(text, "mRMSController"), "false");
    // The settings store gains as linear factors, while the boundaries are in dB, so both gains
    // are converted first: a factor of 1 becomes 0 dB and 2 about 6 dB.
    const double inputGain = 20.0 * std::log10(std::stod(AttributeText(text, "mInputGain")));
    const double outputGain = 20.0 * std::log10(std::stod(AttributeText(text, "mOutputGain")));
    // Compressing: some zone's output span is narrower than its input span.
    bool compresses = false;
    // Five boundaries enclose four zones. The margin of 0.5 dB keeps rounding in the text from
    // counting as compression.
    for (int z = 0; z < 4; ++z)
        compresses = compresses || (out[z + 1] - out[z]) < (in[z + 1] - in[z]) - 0.5;
    ASSERT_TRUE(compresses);

    // Below the first boundary and above the last the level moves one to one; between them it is
    // interpolated. With a zone from -40 to -20 dB in and -30 to -20 dB out, the slope is 0.5 and
    // a level of -30 gives -30 + 10 * 0.5 = -25 dB.
    auto curve = [&](double level) {
        if (level <= in[0])
            return level + out[0] - in[0];
        int z = 0;
        // The test of z comes first so that in[5] is never read. A level on a boundary belongs to
        // the zone above it.
        while (z < 4 && in[z + 1] <= level)
            ++z;
        const double slope = z < 4 ? (out[z + 1] - out[z]) / (in[z + 1] - in[z]) : 1.0;
        return out[z] + (level - in[z]) * slope;
    };
    for (double level : {-50.0, -35.0, -24.0, -15.0, -8.0, -2.0}) {
        // Each level gets a new instance, so no gain reduction is carried over from the level
        // before.
        VstHostedPlugin fresh(Module());
        fresh.start(44100.0f, 1024);
        fresh.setProgram(kProgram);
        const float amplitude = static_cast<float>(std::pow(10.0, level / 20.0));
        // A constant signal has the same magnitude at every sample, so the detector has no ripple
        // to follow and the last output sample alone gives the settled level.
        StereoBuffer dc(1024, amplitude), result(1024);
        for (int block = 0; block < 180; ++block) // about 4 s
            fresh.processReplacing(dc.channels(), result.channels(), 1024);
        // The input gain shifts the level before the curve is applied, and the output gain is
        // added after it.
        const double expected = curve(level + inputGain) + outputGain;
        EXPECT_NEAR(Db(result.left.back()), expected, 0.1) << level << " dB in";
        EXPECT_NEAR(Db(result.right.back()), expected, 0.1) << level << " dB in";
    }
}

TEST_F(ThrumvaneVst, LatencyOfTheLookAheadFollowsTheSampleRate) {
    // "Brutal" looks 4 ms ahead.
    const int before = plugin.ioChangedCount();
    plugin.setProgram(6);
    // The delay is cut to whole samples: 44100 * 0.004 is 176.4 and gives 176, while 96000 * 0.004
    // gives 384.
    EXPECT_EQ(plugin.effect().initialDelay, static_cast<int>(44100.0 * 0.004));
    EXPECT_GT(plugin.ioChangedCount(), before);
    // The rate is changed between suspend and resume, as hosts do it, and the new delay is
    // expected once the instance runs again.
    plugin.suspend();
    plugin.setSampleRate(96000.0f);
    plugin.resume();
    EXPECT_EQ(plugin.effect().initialDelay, static_cast<int>(96000.0 * 0.004));
    plugin.setProgram(0);
    EXPECT_EQ(plugin.effect().initialDelay, 0);
}

// The host's control word as the module's entries see it and as the host finds it afterwards.
struct ControlWordProbe {
    // Runs inside the module's call, so it reads the control word the module works under. It must
    // answer the version question with 2400, or no instance would be made. A plain function
    // pointer carries no state, which is why the words go into a static vector.
    static VstIntPtr Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
        if (opcode == audioMasterVersion)
            return 2400;
        if (opcode == audioMasterIOChanged)
            seen.push_back(_controlfp(0, 0) & 0xFFFFFu);
        return 0;
    }
    static inline std::vector<unsigned int> seen;
};

TEST(ThrumvaneVstModule, EntriesSetTheControlWordAndGiveTheHostsBack) {
    // A mask of 0 changes nothing, so this form of the call only reads the word.
    const unsigned int host = _controlfp(0, 0);
    // A host word unlike the module's: 64-bit precision, round up, overflow unmasked.
    _controlfp(_PC_64 | _RC_UP | (_MCW_EM & ~_EM_OVERFLOW), _MCW_PC | _MCW_RC | _MCW_EM);
    const unsigned int changed = _controlfp(0, 0);
    ControlWordProbe::seen.clear();
    // The entry and the effect record are used directly, without the hosting wrapper, so opening
    // and closing the instance must be done by hand here.
    AEffect* e = Module().entry()(ControlWordProbe::Callback);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(_controlfp(0, 0), changed);
    e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
    // Program 6 brings in a delay, and the module reports that through the callback while it is
    // still inside the dispatcher. That gives the probe its word; without such a program nothing
    // might be recorded.
    e->dispatcher(e, effSetProgram, 0, 6, nullptr, 0.0f); // a look-ahead program tells the host
    EXPECT_EQ(_controlfp(0, 0), changed);
    ASSERT_FALSE(ControlWordProbe::seen.empty());
    EXPECT_EQ(ControlWordProbe::seen.back(), 0x9001Fu);
    float left[64] = {}, right[64] = {};
    float* channels[2] = {left, right};
    // Both audio entries run in place on silent buffers; their sound does not matter here, just
    // the control word they leave.
    e->processReplacing(e, channels, channels, 64);
    e->process(e, channels, channels, 64);
    EXPECT_EQ(_controlfp(0, 0), changed);
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    // Puts the first word back under the full mask, since the tests that follow in this process
    // would otherwise compute with upward rounding.
    _controlfp(host, 0xFFFFFu);
}

} // namespace
