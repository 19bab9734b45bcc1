// ThrumvaneVST.so against what plug-in validators check before hosts trust a module: repeated
// and concurrent instances, every common rate and block size with noise, silence and signals far
// below the noise floor, all programs, parameter texts, unknown opcodes and capability strings.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/VstSdk/VstTypes.h"
#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

using namespace ThrumvaneModule;

enum class Input { kNoise, kSilence, kFarBelowFloor };

// Draws from the generator for noise only, left before right in each frame, so silent and faint
// blocks leave the random sequence where it was.
void Fill(StereoBuffer& buffer, Input input, std::mt19937& random) {
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (std::size_t i = 0; i < buffer.left.size(); ++i) {
        switch (input) {
        case Input::kNoise:
            buffer.left[i] = noise(random);
            buffer.right[i] = noise(random);
            break;
        case Input::kSilence:
            buffer.left[i] = buffer.right[i] = 0.0f;
            break;
        case Input::kFarBelowFloor: // -400 dBFS rounds to zero in floats; this is as low as they go
            // The smallest subnormal with alternating sign on the left. The right gets a normal
            // float whose square, 1e-40, falls below FLT_MIN, so products inside the engine can
            // turn subnormal even where the input is not.
            buffer.left[i] = (i & 1) ? FLT_TRUE_MIN : -FLT_TRUE_MIN;
            buffer.right[i] = 1e-20f;
            break;
        }
    }
}

// Finite and never subnormal.
bool Clean(float x) { return std::isfinite(x) && (x == 0.0f || std::fabs(x) >= FLT_MIN); }

TEST(ThrumvaneVstConformance, RepeatedAndConcurrentInstances) {
    // Each round destroys its instance before the next is made, so this part covers repeated
    // loading and closing. The buffer is both input and output, which makes the processing in
    // place.
    for (int round = 0; round < 20; ++round) {
        VstHostedPlugin plugin(Module());
        plugin.start(44100.0f, 256);
        StereoBuffer buffer(256, 0.1f);
        plugin.processReplacing(buffer.channels(), buffer.channels(), 256);
    }
    std::vector<std::unique_ptr<VstHostedPlugin>> plugins;
    for (int i = 0; i < 4; ++i) {
        plugins.push_back(std::make_unique<VstHostedPlugin>(Module()));
        plugins.back()->start(48000.0f, 128);
        // Programs 0, 5, 10 and 15: all different, so a setting shared between instances would
        // show up in the check after the blocks.
        plugins.back()->setProgram(i * 5);
    }
    // Instances keep their own settings while they run side by side.
    for (int block = 0; block < 50; ++block)
        for (auto& plugin : plugins) {
            StereoBuffer buffer(128, 0.2f);
            plugin->processReplacing(buffer.channels(), buffer.channels(), 128);
        }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(plugins[i]->program(), i * 5);
    // Closed out of creation order.
    plugins.erase(plugins.begin() + 1);
    plugins.erase(plugins.begin());
    // The first erase removed the instance on program 5 and the second the one on program 0, so
    // the front is now the third created, on program 10.
    EXPECT_EQ(plugins.front()->program(), 10);
}

struct RateCase {
    float rate;
    int program;
};

class RatesAndBlocks : public ::testing::TestWithParam<RateCase> {};

TEST_P(RatesAndBlocks, OutputIsCleanForEveryBlockSize) {
    const RateCase c = GetParam();
    // One generator with a fixed seed serves the whole case, so a failure repeats with the same
    // noise.
    std::mt19937 random(7);
    for (int block : {1, 64, 512, 1024, 2048, 17, 333, 4097}) {
        for (Input input : {Input::kNoise, Input::kSilence, Input::kFarBelowFloor}) {
            // A new instance for each block size and input: the silence limit below holds only if
            // no tail of earlier noise is left in the engine.
            VstHostedPlugin plugin(Module());
            plugin.start(c.rate, block);
            plugin.setProgram(c.program);
            // A fifth of a second, and at least one block.
            const int blocks = std::max(1, static_cast<int>(c.rate * 0.2f) / block);
            // At 44100 Hz a fifth of a second is 8820 frames: 8820 blocks of size 1, but only 2 of
            // size 4097.
            StereoBuffer in(block), out(block);
            for (int b = 0; b < blocks; ++b) {
                Fill(in, input, random);
                plugin.processReplacing(in.channels(), out.channels(), block);
                for (int i = 0; i < block; ++i)
                    ASSERT_TRUE(Clean(out.left[i]) && Clean(out.right[i]))
                        << "block size " << block << ", input " << int(input) << ", sample " << i << ": " << out.left[i]
                        << " " << out.right[i];
                // The limit applies to both channels added together, and from the very first
                // block.
                if (input == Input::kSilence) {
                    // Silent but for the engine's denormal guard, some 400 dB down.
                    for (int i = 0; i < block; ++i)
                        ASSERT_LT(std::fabs(out.left[i]) + std::fabs(out.right[i]), 1e-15f) << block;
                }
            }
        }
    }
}

// The rate becomes the test name's suffix, such as 44100, so two cases with the same integer rate
// would clash.
INSTANTIATE_TEST_SUITE_P(Rates, RatesAndBlocks,
                         ::testing::Values(RateCase{44100.0f, 5}, RateCase{48000.0f, 6}, RateCase{96000.0f, 15},
                                           RateCase{192000.0f, 19}),
                         [](const auto& info) { return std::to_string(int(info.param.rate)); });

TEST(ThrumvaneVstConformance, EveryProgramLoadsProcessesAndSurvivesItsChunk) {
    VstHostedPlugin plugin(Module());
    plugin.start(44100.0f, 512);
    std::mt19937 random(3);
    for (int p = 0; p < 21; ++p) {
        SCOPED_TRACE(p);
        plugin.setProgram(p);
        EXPECT_EQ(plugin.program(), p);
        StereoBuffer in(512), out(512);
        // Twenty blocks let the program run for 10240 frames; out is overwritten each time, so the
        // check that follows sees the last block only.
        for (int b = 0; b < 20; ++b) {
            Fill(in, Input::kNoise, random);
            plugin.processReplacing(in.channels(), out.channels(), 512);
        }
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE(Clean(out.left[i]) && Clean(out.right[i])) << i;
        // The program's chunk gives a new instance the same parameters.
        std::vector<float> values(31);
        for (int i = 0; i < 31; ++i)
            values[i] = plugin.getParameter(i);
        // A new instance has never had this program selected, so matching values can only come
        // from the chunk. Both calls pass true to select the single-program form; the two flags
        // have to agree.
        VstHostedPlugin copy(Module());
        EXPECT_EQ(copy.setChunk(plugin.getChunk(true), true), 1);
        for (int i = 0; i < 31; ++i)
            EXPECT_NEAR(copy.getParameter(i), values[i], 1e-5) << i;
    }
}

TEST(ThrumvaneVstConformance, DisplayTextsAcrossTheRange) {
    VstHostedPlugin plugin(Module());
    for (int i = 0; i < 31; ++i) {
        // Both ends, points just inside them and the middle, where a formatted number is most
        // likely to become empty or too long.
        for (float x : {0.0f, 0.01f, 0.5f, 0.99f, 1.0f}) {
            plugin.setParameter(i, x);
            const std::string display = plugin.parameterDisplay(i);
            EXPECT_FALSE(display.empty()) << i << " at " << x;
            EXPECT_LE(display.size(), 24u) << i << " at " << x;
        }
    }
}

TEST(ThrumvaneVstConformance, UnknownOpcodesAndStringsDoNoHarm) {
    VstHostedPlugin plugin(Module());
    plugin.start(44100.0f, 256);
    for (VstInt32 opcode :
         {-5, -1, 9, 16, 17, 18, 20, 21, 28, 30, 31, 32, 36, 37, 50, 53, 54, 55, 57, 80, 81, 200, 100000}) {
        // Zeroed anew for each opcode, so nothing written for one is seen by the next. The index,
        // value and float passed along are nonzero, and the answer must still be 0.
        char buffer[512] = {};
        EXPECT_EQ(plugin.dispatch(opcode, 3, 7, buffer, 0.5f), 0) << opcode;
    }
    // Asked with a null pointer, text and chunk opcodes answer without touching it.
    for (VstInt32 opcode : {effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName, effGetEffectName,
                            effGetVendorString, effGetProductString, effCanDo, effGetProgramNameIndexed, effGetChunk,
                            effSetChunk, effEditGetRect})
        plugin.dispatch(opcode, 0, 0, nullptr, 0.0f);
    // No positive answer is allowed for near misses of a channel string: a missing count, a
    // missing half, or a number too large for 64 bits. The percent signs would do damage if the
    // text were ever used as a format.
    for (const char* text :
         {"", "plugAsChannelInsert", "receiveVstTimeInfo", "2in", "in2out", "%s%s%n", "99999999999999999999in2out"})
        EXPECT_LE(plugin.canDo(text), 0) << text;
    EXPECT_EQ(plugin.dispatch(effGetParameterProperties, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin.dispatch(effSetBypass, 0, 1), 0);
    // Still a working instance.
    StereoBuffer buffer(256, 0.1f);
    // Processing and a parameter name are tried last, on the same instance, to show that the calls
    // above left it usable.
    plugin.processReplacing(buffer.channels(), buffer.channels(), 256);
    EXPECT_TRUE(Clean(buffer.left[255]));
    EXPECT_EQ(plugin.parameterName(11), "In Gain");
}

TEST(ThrumvaneVstConformance, EditorOpcodesBeforeAnyEditorWindow) {
    VstHostedPlugin plugin(Module());
    // The module hands out a pointer to its own rectangle through this variable; the test reads it
    // and does not free it.
    ERect* rect = nullptr;
    EXPECT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_GT(rect->right, rect->left);
    EXPECT_GT(rect->bottom, rect->top);
    // Idle and close arrive without an open, and idle again after the close. There is no result to
    // compare: the test passes if the calls return.
    plugin.dispatch(effEditIdle);
    plugin.dispatch(effEditClose);
    plugin.dispatch(effEditIdle);
}

TEST(ThrumvaneVstConformance, HostCallsOutOfOrder) {
    VstHostedPlugin plugin(Module());
    // Audio before resume, mains twice, a chunk between blocks, rates and sizes of no use.
    StereoBuffer buffer(512, 0.3f);
    // Runs before any rate, block size or resume has been given, so the instance has to work from
    // its defaults.
    plugin.processReplacing(buffer.channels(), buffer.channels(), 512);
    plugin.resume();
    plugin.resume();
    // Zero, negative and NaN rates, then useless block sizes. A rate taken over as it stands could
    // end up as a divisor and spread NaN or infinity into the next block.
    plugin.setSampleRate(0.0f);
    plugin.setSampleRate(-48000.0f);
    plugin.setSampleRate(std::nanf(""));
    plugin.setBlockSize(-512);
    plugin.setBlockSize(0);
    plugin.processReplacing(buffer.channels(), buffer.channels(), 512);
    plugin.setChunk(plugin.getChunk(false), false);
    plugin.processReplacing(buffer.channels(), buffer.channels(), 512);
    plugin.suspend();
    plugin.suspend();
    plugin.processReplacing(buffer.channels(), buffer.channels(), 512);
    // The same buffer went through all four process calls, each taking the previous output as
    // input; this looks at the left channel after the last one, made while suspended.
    for (float x : buffer.left)
        ASSERT_TRUE(Clean(x));
}

} // namespace
