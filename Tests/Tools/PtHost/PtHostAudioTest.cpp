// Audio through the host model: gain in host blocks, the side chain, mono and stereo, missing
// connections, the master bypass, meters and latency.
#include <cmath>
#include <cstring>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tests/Tools/PtHost/Support/TestGainHost.h"

namespace {

// Renders known signals through instances of the test gain plug-in and compares the samples with
// gains computed here. Each test creates its instances, sets controls through the host model, then
// processes in blocks or through raw connection lists, where a null pointer stands for a missing
// connection. The last test runs the calls on an instance that is not yet initialized and then
// sets it up.
std::vector<float> Sine(std::size_t frames, double frequency, double amplitude) {
    std::vector<float> signal(frames);
    for (std::size_t i = 0; i < frames; ++i)
        signal[i] = float(amplitude * std::sin(2.0 * M_PI * frequency * double(i) / 48000.0));
    return signal;
}

// Amplitude factor: -6 dB gives about 0.501 and 12 dB about 3.98.
double Decibels(double db) { return std::pow(10.0, db / 20.0); }

// The top of the control range, used to switch a control on.
constexpr std::int32_t kOn = PlugInLib::kControlValueMax;

} // namespace

using PtHostAudio = TestGainHost;

TEST_F(PtHostAudio, GainAppliesInEveryHostBlockSize) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    ASSERT_EQ(instance->SetValueText(TestGain::kGain, "-6"), 0);
    std::vector<std::vector<float>> input = {Sine(10000, 440.0, 0.5), Sine(10000, 660.0, 0.25)};
    // From single frames to the whole signal at once. 4096 leaves a last block of 1808 frames.
    for (std::int32_t block : {1, 64, 1000, 4096, 10000}) {
        SCOPED_TRACE(block);
        std::vector<std::vector<float>> output;
        EXPECT_EQ(instance->ProcessInBlocks(input, output, nullptr, block), 10000);
        ASSERT_EQ(output.size(), 2u);
        // Every seventh frame is checked, which still reaches into each block of 64 or more.
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t i = 0; i < 10000; i += 7)
                ASSERT_NEAR(output[c][i], input[c][i] * Decibels(-6.0), 1e-6) << c << " " << i;
    }
}

TEST_F(PtHostAudio, InstancesKeepTheirOwnSettings) {
    std::unique_ptr<PtInstance> quiet = Instance(TestGain::kStereoType);
    std::unique_ptr<PtInstance> loud = Instance(TestGain::kStereoType);
    // Both gains are set before either instance renders, so a setting shared between them would
    // make the quiet one come out at 6 dB.
    ASSERT_EQ(quiet->SetValueText(TestGain::kGain, "-12"), 0);
    ASSERT_EQ(loud->SetValueText(TestGain::kGain, "6"), 0);
    std::vector<std::vector<float>> input = {Sine(256, 440.0, 0.1), Sine(256, 440.0, 0.1)}, a, b;
    quiet->ProcessInBlocks(input, a, nullptr, 64);
    loud->ProcessInBlocks(input, b, nullptr, 64);
    EXPECT_NEAR(a[1][20], input[1][20] * Decibels(-12.0), 1e-6);
    EXPECT_NEAR(b[1][20], input[1][20] * Decibels(6.0), 1e-6);
}

TEST_F(PtHostAudio, TheSideChainIsUsedOnlyWhileConnected) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kMonoType);
    // The mono type's only audio input is 0, so the key comes next at 1.
    ASSERT_EQ(instance->GetSideChainInputIndex(), 1);
    // The key is switched on in the plug-in before the host connects it, so the first pass shows
    // that the connection alone decides.
    ASSERT_EQ(instance->SetValue(TestGain::kUseKey, kOn), 0);
    std::vector<std::vector<float>> input = {Sine(5000, 100.0, 0.8)};
    std::vector<float> key = Sine(5000, 3.0, 1.0);
    std::vector<std::vector<float>> output;

    instance->ProcessInBlocks(input, output, &key, 512);
    EXPECT_EQ(output[0], input[0]) << "a key that is not connected is not heard";

    EXPECT_EQ(instance->SetSideChainConnected(true), 1);
    instance->ProcessInBlocks(input, output, &key, 512);
    // With the key connected, the output is input times key.
    for (std::size_t i = 0; i < 5000; i += 3)
        ASSERT_NEAR(output[0][i], input[0][i] * key[i], 1e-6) << i;

    // The return value is the resulting state, here and above: 1 connected, 0 not.
    EXPECT_EQ(instance->SetSideChainConnected(false), 0);
    instance->ProcessInBlocks(input, output, &key, 512);
    EXPECT_EQ(output[0], input[0]);
}

TEST_F(PtHostAudio, MissingConnectionsAreSilenceAndScratch) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    // The 9.0 filler shows whether the output was really written.
    std::vector<float> left = Sine(300, 440.0, 0.5), outLeft(300, 9.0f);
    // Right input and right output not connected; side chain absent.
    std::vector<float*> inputs = {left.data(), nullptr, nullptr};
    std::vector<float*> outputs = {outLeft.data(), nullptr};
    EXPECT_EQ(instance->Render(inputs, outputs, 300), 300);
    // The default gain is 0 dB, so the connected channel must come through exactly.
    EXPECT_EQ(outLeft, left);

    std::vector<float*> noOutputs = {nullptr, nullptr};
    EXPECT_EQ(instance->Render(inputs, noOutputs, 300), 300) << "the plug-in still runs, into its scratch";
    // One list serves as inputs and outputs, so the left channel is also processed in place.
    std::vector<float*> tooFew = {left.data()};
    EXPECT_EQ(instance->Render(tooFew, tooFew, 300), 300) << "a short connection list reads as missing ones";
}

TEST_F(PtHostAudio, TheMasterBypassPassesTheInput) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    // A gain of 12 dB makes a bypass that does not work plain to see.
    ASSERT_EQ(instance->SetValueText(TestGain::kGain, "12"), 0);
    ASSERT_EQ(instance->SetBypass(true), 0);
    EXPECT_EQ(instance->GetValueText(TestGain::kBypass, 31), "on");
    std::vector<std::vector<float>> input = {Sine(1000, 440.0, 0.5), Sine(1000, 440.0, 0.5)}, output;
    instance->ProcessInBlocks(input, output, nullptr, 256);
    EXPECT_EQ(output, input);
    ASSERT_EQ(instance->SetBypass(false), 0);
    instance->ProcessInBlocks(input, output, nullptr, 256);
    // The gain set before the bypass is still in force after it.
    EXPECT_NEAR(output[0][100], input[0][100] * Decibels(12.0), 1e-5);
}

TEST_F(PtHostAudio, MetersReachTheHostScaledAndClipsLightTheClipIndication) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kMonoType);
    std::vector<PtInstance::MeterDescription> meters = instance->GetMeters();
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(meters[0].name, "Input");
    EXPECT_EQ(meters[1].kind, 1);

    ASSERT_EQ(instance->SetValueText(TestGain::kGain, "12"), 0);
    std::vector<std::vector<float>> input = {std::vector<float>(64, 0.5f)}, output;
    instance->ProcessInBlocks(input, output, nullptr, 64);
    std::vector<PtInstance::MeterReading> readings = instance->ReadMeters();
    ASSERT_EQ(readings.size(), 2u);
    // Full scale is 2^31, and half of it is 1073741824.
    EXPECT_EQ(readings[0].value, 1073741824) << "0.5 as the host's integer";
    EXPECT_FALSE(readings[0].clip);
    // 0.5 x 3.98 is about 1.99, beyond full scale; the reading is then -1 and the clip flag is
    // set.
    EXPECT_EQ(readings[1].value, -1) << "0.5 x 12 dB clips";
    EXPECT_TRUE(readings[1].clip);
    // The indication is still lit after the meters were read, and goes out when it is cleared.
    EXPECT_TRUE(instance->IsClipIndicated());
    EXPECT_EQ(instance->ClearClip(), 0);
    EXPECT_FALSE(instance->IsClipIndicated());
}

TEST_F(PtHostAudio, LatencyIsWhatTheDelayHookReports) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    EXPECT_EQ(instance->GetDelaySamples(), 0);
    ASSERT_EQ(instance->SetValueText(TestGain::kLatency, "100"), 0);
    EXPECT_EQ(instance->GetDelaySamples(), 100);
}

TEST_F(PtHostAudio, CallsBeforeInitialisationDoNoHarm) {
    Load();
    ASSERT_EQ(module->Open(), 0);
    // This instance exists in the module but has had no Initialize call, so the calls below find
    // no plug-in set up behind it.
    std::unique_ptr<PtInstance> instance = module->CreateUninitializedInstance(module->FindType(TestGain::kMonoType));
    EXPECT_EQ(instance->GetNumControls(), 0);
    std::vector<float> in(128, 0.5f), out(128, 3.0f);
    std::vector<float*> inputs = {in.data()}, outputs = {out.data()};
    // Render reports 0 frames but still has to overwrite the 3.0 filler with zeros.
    EXPECT_EQ(instance->Render(inputs, outputs, 128), 0);
    EXPECT_EQ(out, std::vector<float>(128, 0.0f)) << "silence until the instance is set up";
    EXPECT_TRUE(instance->ReadMeters().empty());
    EXPECT_EQ(instance->GetDelaySamples(), 0);
    EXPECT_TRUE(instance->SaveSettings().empty());
    // The block states its own length, 108, in its first four bytes; the answer is still about the
    // missing set-up.
    std::vector<unsigned char> settings(108, 0);
    std::int32_t size = 108;
    std::memcpy(settings.data(), &size, 4);
    EXPECT_EQ(instance->RestoreSettings(settings), PlugInLib::kNotInitialized);
    EXPECT_FALSE(instance->HandlesKeyStroke('+'));
    EXPECT_FALSE(instance->HasCustomView()) << "no view before the instance is set up";
    EXPECT_EQ(instance->OpenView(nullptr), PlugInLib::kNotInitialized);
    instance->Idle();
    EXPECT_EQ(instance->ClearClip(), PlugInLib::kNotInitialized);
    EXPECT_EQ(instance->SetControlHighlight(2, 1, 1), PlugInLib::kNotInitialized);

    // A rate of 0 is refused with the library's code, while 500000 gets as far as the plug-in,
    // which refuses it with its own.
    EXPECT_EQ(instance->Initialize(0.0), PlugInLib::kBadArgument);
    EXPECT_EQ(instance->Initialize(500000.0), TestGain::kBadSampleRate) << "the plug-in's own code";
    EXPECT_EQ(instance->GetNumControls(), 0) << "a refused set-up leaves nothing behind";
    EXPECT_EQ(instance->Render(inputs, outputs, 128), 0);
    // The same instance can be set up after refused attempts.
    EXPECT_EQ(instance->Initialize(44100.0), 0);
    EXPECT_EQ(instance->Initialize(44100.0), 0) << "a second initialisation changes nothing";
    EXPECT_EQ(instance->GetNumControls(), 6);
    EXPECT_EQ(instance->Render(inputs, outputs, 128), 128);
    // Now 128 frames are rendered at the default gain, so the output equals the input.
    EXPECT_EQ(out, in);
}
