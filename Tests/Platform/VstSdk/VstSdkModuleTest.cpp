// A module built on the SDK layer, loaded the way hosts load one: dlopen, the exported entry,
// then the record's dispatcher, audio and parameter entries only.
#include "Platform/VstSdk/Host/VstHostError.h"
#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/Host/VstModule.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/VstSdk/VstTypes.h"
#include "Tests/Platform/VstSdk/Support/TestGainModule.h"
#include "Tests/Support/RunProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

namespace {

using TestGainModule::LeftFactor;
using TestGainModule::RightFactor;

class VstSdkModule : public ::testing::Test {
protected:
    // The module is loaded once for the whole suite and shared by its tests. Instances run code
    // from it, so each must be gone before the reset; the tests ensure this by keeping them local.
    static void SetUpTestSuite() { sModule = std::make_unique<VstModule>(TestGainModule::ModulePath()); }
    static void TearDownTestSuite() { sModule.reset(); }

    static std::unique_ptr<VstModule> sModule;
};
std::unique_ptr<VstModule> VstSdkModule::sModule;

// A test signal with a different value in every sample of both channels.
std::vector<float> Signal(std::size_t frames, double phase) {
    std::vector<float> signal(frames);
    for (std::size_t i = 0; i < frames; ++i)
        signal[i] = static_cast<float>(0.8 * std::sin(0.05 * static_cast<double>(i) + phase));
    return signal;
}

TEST_F(VstSdkModule, ExportsOnlyItsTwoEntries) {
    const ProgramResult nm = RunProgram({"/usr/bin/nm", "-D", "--defined-only", TestGainModule::ModulePath()});
    ASSERT_EQ(nm.status, 0) << nm.err;
    std::set<std::string> names;
    std::istringstream lines(nm.out);
    // nm prints address, type letter and name, so the name follows the last space: "... T main"
    // gives "main". A line without a space is taken whole, since npos + 1 is 0.
    for (std::string line; std::getline(lines, line);)
        names.insert(line.substr(line.rfind(' ') + 1));
    // Comparing whole sets makes an additional exported symbol fail the test just as a missing
    // entry does.
    EXPECT_EQ(names, (std::set<std::string>{"VSTPluginMain", "main"}));
}

TEST_F(VstSdkModule, BothEntriesMakeAValidRecord) {
    // The module has both names, and this is the one the loader picks by itself.
    EXPECT_EQ(sModule->entryName(), "VSTPluginMain");
    for (const char* name : {"VSTPluginMain", "main"}) {
        SCOPED_TRACE(name);
        VstPluginEntryProc entry = sModule->findEntry(name);
        ASSERT_NE(entry, nullptr);
        // Built from the entry, not from the module, so that "main" is really called in the second
        // round.
        VstHostedPlugin plugin(entry, {});
        AEffect& e = plugin.effect();
        EXPECT_EQ(e.magic, VstFourCC('V', 's', 't', 'P'));
        EXPECT_NE(e.object, nullptr);
        EXPECT_TRUE(plugin.hasFlag(effFlagsCanReplacing));
        EXPECT_TRUE(plugin.hasFlag(effFlagsProgramChunks));
        EXPECT_TRUE(plugin.hasFlag(effFlagsHasEditor));
        EXPECT_EQ(e.numInputs, 2);
        EXPECT_EQ(e.numOutputs, 2);
        EXPECT_EQ(e.numParams, 2);
        EXPECT_EQ(e.numPrograms, 2);
        EXPECT_EQ(e.uniqueID, VstFourCC('T', 'g', 'G', 'n'));
    }
    // A name that is not exported gives null and does not throw.
    EXPECT_EQ(sModule->findEntry("createEffectInstance"), nullptr);
}

TEST_F(VstSdkModule, HostWithoutVersionGetsNoInstance) {
    VstHostedPlugin::Options options;
    // The module's entry is meant to find no usable host and make no record, which the host side
    // reports as an exception.
    options.hostVersion = 0;
    EXPECT_THROW(VstHostedPlugin(*sModule, options), VstHostError);
}

TEST_F(VstSdkModule, AnswersNamesVersionsAndCapabilities) {
    VstHostedPlugin plugin(*sModule);
    EXPECT_EQ(plugin.effectName(), "Test Gain");
    EXPECT_EQ(plugin.vendorString(), "Thrumvane Tests");
    EXPECT_EQ(plugin.productString(), "Thrumvane Test Gain");
    EXPECT_EQ(plugin.vendorVersion(), 1000);
    EXPECT_EQ(plugin.vstVersion(), 2400);
    EXPECT_EQ(plugin.category(), kPlugCategEffect);
    EXPECT_EQ(plugin.parameterName(0), "Gain");
    EXPECT_EQ(plugin.parameterLabel(0), "dB");
    // The instance starts in program 0, where 0 dB corresponds to x = 2/3: -24 + 36 * 2/3 = 0.
    EXPECT_EQ(plugin.parameterDisplay(0), "0.0");
    EXPECT_EQ(plugin.parameterName(1), "Balance");
    EXPECT_TRUE(plugin.canBeAutomated(1));
    EXPECT_FALSE(plugin.canBeAutomated(2));
    EXPECT_EQ(plugin.programName(1), "Quiet Left");

    // Three kinds of answer: 1 for yes, -1 for a definite no and 0 for unknown. The empty string
    // must be answered like an unknown one.
    const std::pair<const char*, VstIntPtr> canDo[] = {
        {"2in2out", 1}, {"receiveVstMidiEvent", -1}, {"receiveVstEvents", 0}, {"", 0}, {"bypass", 0}};
    for (const auto& [what, answer] : canDo)
        EXPECT_EQ(plugin.canDo(what), answer) << what;
    // Both opcodes normally take a pointer; without one the answer is 0.
    EXPECT_EQ(plugin.dispatch(effCanDo), 0);
    EXPECT_EQ(plugin.dispatch(effGetParameterProperties, 0, 0, nullptr), 0);
}

TEST_F(VstSdkModule, SampleRateSetsLatencyAndTellsTheHost) {
    VstHostedPlugin plugin(*sModule);
    // The count is compared with its value after construction, so announcements made while opening
    // do not matter.
    const int before = plugin.ioChangedCount();
    plugin.start(48000.0f, 512);
    // 48000 / 1000 = 48 samples, announced to the host exactly once during start().
    EXPECT_EQ(plugin.effect().initialDelay, 48);
    EXPECT_EQ(plugin.ioChangedCount(), before + 1);
    EXPECT_TRUE(plugin.isResumed());
}

TEST_F(VstSdkModule, ProcessesInPlaceOutOfPlaceAndAccumulating) {
    VstHostedPlugin plugin(*sModule);
    plugin.start(44100.0f, 512);
    // Gain 0.25 is -24 + 9 = -15 dB, a factor of about 0.178. Balance 0.3 gives left min(1, 1.4) =
    // 1 and right min(1, 0.6) = 0.6. The channels should thus be scaled by about 0.178 and 0.107,
    // so swapped channels would show.
    plugin.setParameter(0, 0.25f);
    plugin.setParameter(1, 0.3f);
    const double left = LeftFactor(0.25, 0.3), right = RightFactor(0.25, 0.3);
    // A single sample, an odd length and the full block size announced in start().
    for (VstInt32 frames : {1, 37, 512}) {
        SCOPED_TRACE(frames);
        const std::vector<float> a = Signal(frames, 0.0), b = Signal(frames, 1.0);

        // The outputs start at 9, far outside the signal, so a sample that was not written, or was
        // added to, is noticed.
        std::vector<float> inL = a, inR = b, outL(frames, 9.0f), outR(frames, 9.0f);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        plugin.processReplacing(in, out, frames);

        // The same array serves as input and output, so each sample must be read before it is
        // overwritten.
        std::vector<float> placeL = a, placeR = b;
        float* place[2] = {placeL.data(), placeR.data()};
        plugin.processReplacing(place, place, frames);

        // Non-zero starting values, different per channel, prove that the result is added to what
        // is already there.
        std::vector<float> sumL(frames, 0.5f), sumR(frames, -0.5f);
        float* sum[2] = {sumL.data(), sumR.data()};
        plugin.processAccumulating(in, sum, frames);

        for (VstInt32 i = 0; i < frames; ++i) {
            EXPECT_NEAR(outL[i], a[i] * left, 1e-6);
            EXPECT_NEAR(outR[i], b[i] * right, 1e-6);
            EXPECT_NEAR(placeL[i], a[i] * left, 1e-6);
            EXPECT_NEAR(placeR[i], b[i] * right, 1e-6);
            EXPECT_NEAR(sumL[i], 0.5 + a[i] * left, 1e-6);
            EXPECT_NEAR(sumR[i], -0.5 + b[i] * right, 1e-6);
        }
        // Also guards the accumulating call, which reads the same input buffers as the first one.
        EXPECT_EQ(inL, a);
    }
}

TEST_F(VstSdkModule, ParametersClampIgnoreNaNAndBadIndices) {
    VstHostedPlugin plugin(*sModule);
    plugin.setParameter(0, 0.5f);
    // NaN is ignored and leaves 0.5 in place, while the infinity below is an ordinary out-of-range
    // value and clamps to 0.
    plugin.setParameter(0, std::nanf(""));
    EXPECT_EQ(plugin.getParameter(0), 0.5f);
    plugin.setParameter(0, 7.0f);
    EXPECT_EQ(plugin.getParameter(0), 1.0f);
    plugin.setParameter(0, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(plugin.getParameter(0), 0.0f);
    // Only 0 and 1 are valid. Writes to other indices are dropped, and reads of them give 0 or an
    // empty text.
    plugin.setParameter(2, 0.5f);
    plugin.setParameter(-1, 0.5f);
    EXPECT_EQ(plugin.getParameter(2), 0.0f);
    EXPECT_EQ(plugin.getParameter(-100), 0.0f);
    EXPECT_EQ(plugin.parameterDisplay(5), "");
}

TEST_F(VstSdkModule, ProgramChangesOnlyWithinRange) {
    VstHostedPlugin plugin(*sModule);
    plugin.setProgram(1);
    EXPECT_EQ(plugin.program(), 1);
    EXPECT_EQ(plugin.programName(), "Quiet Left");
    // Program 1 brings its own values along: -12 dB is x = 1/3, as -24 + 12 = -12.
    EXPECT_EQ(plugin.parameterDisplay(0), "-12.0");
    for (VstInt32 bad : {2, -1, 1000})
        plugin.setProgram(bad);
    EXPECT_EQ(plugin.program(), 1);
    // The prefilled text shows that a refused index leaves the caller's buffer alone.
    char name[64] = "untouched";
    EXPECT_EQ(plugin.dispatch(effGetProgramNameIndexed, 2, 0, name), 0);
    EXPECT_STREQ(name, "untouched");
}

TEST_F(VstSdkModule, ChunksRoundTripAndRejectHostileBytes) {
    VstHostedPlugin plugin(*sModule);
    plugin.setParameter(0, 0.125f);
    plugin.setParameter(1, 0.875f);
    char renamed[] = "Renamed";
    // Renames the current program, which is still 0.
    plugin.dispatch(effSetProgramName, 0, 0, renamed);
    const std::vector<unsigned char> program = plugin.getChunk(true);
    const std::vector<unsigned char> bank = plugin.getChunk(false);
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(bank.empty());

    VstHostedPlugin fresh(*sModule);
    EXPECT_EQ(fresh.setChunk(bank, false), 1);
    EXPECT_EQ(fresh.getParameter(0), 0.125f);
    EXPECT_EQ(fresh.getParameter(1), 0.875f);
    EXPECT_EQ(fresh.programName(0), "Renamed");
    EXPECT_EQ(fresh.programName(1), "Quiet Left");
    // Saving again must give the same bytes, so a chunk may depend only on the programs' contents.
    EXPECT_EQ(fresh.getChunk(false), bank);

    // A program chunk goes into whichever program is current. Saved from program 0, it now
    // replaces "Quiet Left" in program 1.
    fresh.setProgram(1);
    EXPECT_EQ(fresh.setChunk(program, true), 1);
    EXPECT_EQ(fresh.programName(), "Renamed");
    EXPECT_EQ(fresh.getParameter(0), 0.125f);

    std::vector<unsigned char> nan = program;
    const float bad = std::nanf("");
    // Puts NaN over a parameter value. The offset repeats the layout of the program chunk, so it
    // has to change together with that layout.
    std::memcpy(nan.data() + 4 + 24, &bad, sizeof(bad));
    std::vector<unsigned char> wrongMagic = bank;
    wrongMagic[0] ^= 0xFF;
    // The bank must stay last: the loop below picks it out by its position.
    const std::vector<std::vector<unsigned char>> hostile = {
        {},
        std::vector<unsigned char>(program.begin(), program.end() - 1),
        wrongMagic,
        nan,
        std::vector<unsigned char>(4096, 0xFF),
        bank};
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        // The bank is hostile as a program chunk; everything else is as either.
        EXPECT_EQ(fresh.setChunk(hostile[i], true), 0);
        // Skips the last entry, which is valid as a bank and would be accepted.
        if (i + 1 < hostile.size()) {
            EXPECT_EQ(fresh.setChunk(hostile[i], false), 0);
        }
        // Checked after each refusal: a bad chunk must leave values and current program as they
        // were, with nothing half applied.
        EXPECT_EQ(fresh.getParameter(0), 0.125f);
        EXPECT_EQ(fresh.program(), 1);
    }
    EXPECT_EQ(fresh.dispatch(effSetChunk, 0, 16, nullptr), 0);
    EXPECT_EQ(fresh.dispatch(effGetChunk, 0, 0, nullptr), 0);
}

TEST_F(VstSdkModule, UnknownAndRetiredOpcodesDoNoHarm) {
    VstHostedPlugin plugin(*sModule);
    plugin.start(44100.0f, 64);
    plugin.setParameter(0, 0.5f);
    // Large, aligned and zeroed, so that opcodes which write text or a structure through the
    // pointer have room for it.
    alignas(16) unsigned char buffer[4096] = {};
    for (void* ptr : {static_cast<void*>(nullptr), static_cast<void*>(buffer)}) {
        // The range takes in negative numbers and numbers beyond the defined opcodes, once without
        // a pointer and once with the buffer.
        for (VstInt32 opcode = -16; opcode < 256; ++opcode) {
            // Everything a host could send with harmless arguments, except the close itself and
            // the calls that are state changes by design.
            if (opcode == effClose || opcode == effSetSampleRate || opcode == effSetBlockSize ||
                opcode == effMainsChanged || opcode == effSetProgram || opcode == effSetChunk)
                continue;
            // Cleared each time, so that what one opcode wrote is not input to the next.
            std::memset(buffer, 0, sizeof(buffer));
            plugin.dispatch(opcode, 0, 0, ptr, 0.0f);
        }
    }
    // The sweep includes effEditOpen, so the editor is closed explicitly before the audio check.
    plugin.dispatch(effEditClose);
    EXPECT_EQ(plugin.getParameter(0), 0.5f);
    std::vector<float> l(64, 0.5f), r(64, 0.5f);
    float* io[2] = {l.data(), r.data()};
    plugin.processReplacing(io, io, 64);
    // Gain 0.5 is -6 dB and centre balance is factor 1, so 0.5 becomes about 0.251. This holds
    // only if the sweep left both parameters alone.
    EXPECT_NEAR(l[63], 0.5 * LeftFactor(0.5, 0.5), 1e-6);
}

TEST_F(VstSdkModule, HostFieldsOfTheRecordAreTheHosts) {
    VstHostedPlugin plugin(*sModule);
    AEffect& e = plugin.effect();
    void* object = e.object;
    // An address that must not be followed: the plug-in would most likely crash if it used this
    // field as its own.
    e.user = reinterpret_cast<void*>(0xDEADBEEF);
    e.resvd2 = -1;
    plugin.setParameter(0, 0.75f);
    EXPECT_EQ(plugin.getParameter(0), 0.75f);
    EXPECT_EQ(plugin.effectName(), "Test Gain");
    EXPECT_EQ(e.object, object);
}

TEST_F(VstSdkModule, InstancesAreIndependentAndOpenAndCloseRepeatedly) {
    // All eight instances are alive together, each with its own gain.
    std::vector<std::unique_ptr<VstHostedPlugin>> plugins;
    for (int i = 0; i < 8; ++i) {
        plugins.push_back(std::make_unique<VstHostedPlugin>(*sModule));
        plugins.back()->start(44100.0f, 256);
        plugins.back()->setParameter(0, static_cast<float>(i) / 8.0f);
    }
    std::set<void*> objects;
    // Read back only after all were set; shared state would show the last value, 7/8, everywhere.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(plugins[i]->getParameter(0), static_cast<float>(i) / 8.0f);
        objects.insert(plugins[i]->effect().object);
    }
    EXPECT_EQ(objects.size(), 8u);
    plugins.clear();
    // Alternates between instances closed straight after opening and instances that were started
    // first.
    for (int i = 0; i < 100; ++i) {
        VstHostedPlugin plugin(*sModule);
        if (i % 2)
            plugin.start(96000.0f, 1024);
    }
}

TEST_F(VstSdkModule, EditorOpensIdlesAndCloses) {
    VstHostedPlugin plugin(*sModule);
    ERect* rect = nullptr;
    EXPECT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 120);
    EXPECT_EQ(rect->right, 240);
    // Answers 1, unlike the base editor, which answers 0 when opened.
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, nullptr), 1); // opened without a window
    plugin.dispatch(effEditIdle);
    plugin.dispatch(effEditIdle);
    // Each editor idle is passed on to the host's idle call. After the close the count stays at 2,
    // so a closed editor must not call the host.
    EXPECT_EQ(plugin.idleCount(), 2);
    plugin.dispatch(effEditClose);
    plugin.dispatch(effEditIdle);
    EXPECT_EQ(plugin.idleCount(), 2);
}

TEST_F(VstSdkModule, AThrowingOperationAnswersZeroAndLeavesTheInstanceWorking) {
    VstHostedPlugin plugin(*sModule);
    char name[] = "throw";
    EXPECT_EQ(plugin.dispatch(effSetProgramName, 0, 0, name), 0);
    // The old name is still there, so the exception came before anything was stored.
    EXPECT_EQ(plugin.programName(), "Unity");
    plugin.setParameter(1, 0.25f);
    EXPECT_EQ(plugin.getParameter(1), 0.25f);
}

TEST_F(VstSdkModule, FilesThatAreNoModulesAreRefused) {
    EXPECT_THROW(VstModule("/nonexistent/module.so"), VstHostError);
    // Covers a file that normally exists but is no shared library, unlike the missing path above.
    EXPECT_THROW(VstModule("/etc/hostname"), VstHostError);
    try {
        // A name without a slash makes dlopen search the system's library folders, where this one
        // is normally found. It has to be refused all the same.
        VstModule module("libm.so.6"); // a library, but not in this folder and no module
        FAIL();
    } catch (const VstHostError& error) {
        // The message must name the file, which EXPECT_THROW could not check.
        EXPECT_NE(std::string(error.what()).find("libm.so.6"), std::string::npos);
    }
}

} // namespace
