// Audio through ThrumvaneRTAS: long host calls split for the core, mono and stereo, missing
// connections, the side chain as key, meters in the host's integer form and the latency.
#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"
#include "Tools/PtHost/DrawingPort.h"

#if defined(_WIN32)
#include "Platform/Win32/Win32.h"
#endif

using ThrumvaneRTASAudio = ThrumvaneHost;

// Drives one plug-in instance per test through the host model with sine tones, and judges the
// result by peaks measured in the output. Settings go in first, then audio runs through
// ProcessInBlocks or a single Render, and the returned frame count is checked along with the
// sound. Null pointers among the buffers play the part of missing connections. The meter and
// latency tests also depend on order: meters are read after a block has run, and the delay is read
// after an idle pass with the view open.
TEST_F(ThrumvaneRTASAudio, LongHostCallsAreProcessedWholeInMonoAndStereo) {
    // 10000 frames reach the core as 4096, 4096 and 1808: every stretch gets the gain.
    for (OSType type : {Thrumvane::kStereoType, Thrumvane::kMonoType}) {
        std::unique_ptr<PtInstance> instance = Instance(type);
        // With -6 dB the 0.5 tone should peak at 0.5 x 10^(-6/20), about 0.251.
        Set(*instance, 'inGn', "-6");
        const std::size_t channels = type == Thrumvane::kStereoType ? 2 : 1;
        // The 30000 samples make three host calls of 10000 frames. The output starts empty, and
        // its channel count is checked before it is indexed below.
        std::vector<std::vector<float>> input(channels, Thrumvane::Sine(30000, 1000.0, 0.5)), output;
        ASSERT_EQ(instance->ProcessInBlocks(input, output, nullptr, 10000), 30000);
        ASSERT_EQ(output.size(), channels);
        const double expected = 0.5 * std::pow(10.0, -6.0 / 20.0);
        // The windows lie in the third call, which starts at 20000: its stretches begin at 20000,
        // 24096 and 28192. A window of 1800 frames fits even the last stretch of 1808, ending at
        // 29992, so each window sees one stretch alone.
        for (std::size_t c = 0; c < channels; ++c)
            for (std::size_t from : {20000u, 24096u, 28192u})
                EXPECT_NEAR(Thrumvane::Peak(output[c], from, from + 1800), expected, 0.003) << c << " " << from;
    }
}

TEST_F(ThrumvaneRTASAudio, MissingConnectionsStillProcess) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    // The output is filled with 7.0 beforehand, so one sample left unwritten would lift the peak
    // over the limit of 1.0.
    std::vector<float> left = Thrumvane::Sine(10000, 440.0, 0.5), out(10000, 7.0f);
    EXPECT_EQ(instance->Render({left.data(), nullptr, nullptr}, {nullptr, out.data()}, 10000), 10000)
        << "a missing output goes to the scratch buffer";
    EXPECT_LT(Thrumvane::Peak(out, 0, 10000), 1.0) << "the right output is written from the silent input";
    // With no input at all and the outputs the other way round, the call must still report its
    // full 5000 frames.
    EXPECT_EQ(instance->Render({nullptr, nullptr, nullptr}, {out.data(), nullptr}, 5000), 5000);
}

TEST_F(ThrumvaneRTASAudio, TheConnectedSideChainIsTheKey) {
    for (OSType type : {Thrumvane::kStereoType, Thrumvane::kMonoType}) {
        std::unique_ptr<PtInstance> instance = Instance(type);
        const bool stereo = type == Thrumvane::kStereoType;
        // Zone 1 compresses hard above -10 dB; the input stays far below it.
        Set(*instance, 'rat1', "40");
        // The top position of this control selects the side chain. It is set before the connection
        // is made, so the two halves below differ in the connection alone.
        ASSERT_EQ(instance->SetValue(Thrumvane::ControlOf('kins'), PlugInLib::kControlValueMax), 0) << "side chain";
        const std::size_t channels = stereo ? 2 : 1;
        // The input at 0.05 is about -26 dB, under the -10 dB threshold, while the key at 0.9 is
        // about -0.9 dB. Gain reduction can therefore come only from the key.
        std::vector<std::vector<float>> input(channels, Thrumvane::Sine(48000, 440.0, 0.05)), output;
        const std::vector<float> key = Thrumvane::Sine(48000, 300.0, 0.9);

        ASSERT_EQ(instance->SetSideChainConnected(true), 1);
        // Peaks are taken from the last 8000 samples, which leaves the compressor 40000 samples to
        // settle.
        ASSERT_EQ(instance->ProcessInBlocks(input, output, &key, 1000), 48000);
        EXPECT_LT(Thrumvane::Peak(output[0], 40000, 48000), 0.05 * 0.6) << "the loud key compresses";

        // The key buffer is still handed over in the next run; the connection state alone must
        // make the plug-in ignore it.
        ASSERT_EQ(instance->SetSideChainConnected(false), 0);
        ASSERT_EQ(instance->ProcessInBlocks(input, output, &key, 1000), 48000);
        EXPECT_NEAR(Thrumvane::Peak(output[0], 40000, 48000), 0.05, 0.0025) << "without it the input is the key";
    }
}

TEST_F(ThrumvaneRTASAudio, MetersReachTheHostScaledWithTheClipFlag) {
    std::unique_ptr<PtInstance> stereo = Instance(Thrumvane::kStereoType);
    const std::vector<PtInstance::MeterDescription> meters = stereo->GetMeters();
    ASSERT_EQ(meters.size(), 5u);
    const char* names[] = {"Left In", "Right In", "Comp Reduction", "Left Out", "Right Out"};
    // Kind 0 marks inputs, 1 outputs and 2 the gain reduction, in the order of the names above.
    // The reduction meter is also the one expected with orientation 1.
    const std::int32_t kinds[] = {0, 0, 2, 1, 1};
    for (std::size_t m = 0; m < 5; ++m) {
        EXPECT_EQ(meters[m].name, names[m]);
        EXPECT_EQ(meters[m].kind, kinds[m]);
        EXPECT_EQ(meters[m].orientation, kinds[m] == 2 ? 1 : 0);
    }
    EXPECT_EQ(Instance(Thrumvane::kMonoType)->GetMeters().size(), 3u);

    // The right tone has half the level of the left, so the ratio of their readings must be 0.5
    // whatever the absolute scale.
    std::vector<std::vector<float>> input = {Thrumvane::Sine(4800, 1000.0, 0.5), Thrumvane::Sine(4800, 1000.0, 0.25)};
    std::vector<std::vector<float>> output;
    stereo->ProcessInBlocks(input, output, nullptr, 4800);
    std::vector<PtInstance::MeterReading> readings = stereo->ReadMeters();
    ASSERT_EQ(readings.size(), 5u);
    // Peak levels, as the meter taps hold them.
    EXPECT_NEAR(double(readings[0].value) / 2147483648.0, 0.5, 0.05);
    EXPECT_NEAR(double(readings[1].value) / double(readings[0].value), 0.5, 0.01);
    EXPECT_FALSE(readings[0].clip);
    EXPECT_FALSE(stereo->IsClipIndicated());

    input[0] = Thrumvane::Sine(4800, 1000.0, 1.5);
    stereo->ProcessInBlocks(input, output, nullptr, 4800);
    readings = stereo->ReadMeters();
    // A peak of 1.5 scaled by 2^31 does not fit a signed 32-bit integer. The reading is then -1
    // with the clip flag set, so a clipped value must not be taken as a level.
    EXPECT_EQ(readings[0].value, -1);
    EXPECT_TRUE(readings[0].clip);
    EXPECT_FALSE(readings[1].clip);
    EXPECT_TRUE(stereo->IsClipIndicated());
    // The instance's clip indication goes out on this call, with no further audio processed in
    // between.
    EXPECT_EQ(stereo->ClearClip(), 0);
    EXPECT_FALSE(stereo->IsClipIndicated());
}

TEST_F(ThrumvaneRTASAudio, TheDelayIsTheLatencyLess32) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType, 48000.0);
    EXPECT_EQ(instance->GetDelaySamples(), 0);
    // The product tells a new look-ahead latency from the editor's sync pass.
    DrawingPort port;
#if defined(_WIN32)
    // The view's window goes inside the host's, which Windows needs to exist.
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 632, 419, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    port.nativeWindow = host;
#else
    port.nativeWindow = reinterpret_cast<void*>(std::uintptr_t(0x4000003));
#endif
    // The view has to be open before the look-ahead changes below, since the new latency is told
    // from the editor's sync pass.
    ASSERT_EQ(instance->OpenView(&port), 0);
    instance->DrawView(PlugInHostAbi::ViewRect{0, 0, 419, 632});
    // Look-ahead times and the latency they give at 48 kHz: int(48000 x time), within the one
    // sample that the time's travel as a control position may cost.
    auto latency = [](double seconds) { return std::int32_t(48000.0 * seconds); };
    // Worked through, 5 ms is 240 samples and leaves a delay of 208, 2 ms is 96 and leaves 64, and
    // 0.5 ms is 24, which would be -8 and is held at 0.
    const std::pair<const char*, double> cases[] = {{"5 ms", 0.005}, {"2 ms", 0.002}, {"0.5 ms", 0.0005}};
    for (const auto& [text, seconds] : cases) {
        Set(*instance, 'look', text);
        // The idle call comes between the change and the reading, so that the sync pass can run
        // and report the new latency.
        instance->Idle();
        EXPECT_NEAR(instance->GetDelaySamples(), std::max(latency(seconds) - 32, 0), 1) << text;
    }
    EXPECT_EQ(instance->GetDelaySamples(), 0) << "24 samples of latency are no delay, not a negative one";
    EXPECT_EQ(instance->CloseView(), 0);
#if defined(_WIN32)
    // The host window goes last, after the view inside it has been closed.
    DestroyWindow(host);
#endif
}

TEST_F(ThrumvaneRTASAudio, TheRightChannelAloneTellsTheLengthOfTheCall) {
    // Only the right channel connected: its connections carry the call's length.
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    std::vector<float> right = Thrumvane::Sine(10000, 440.0, 0.5);
    // The second case connects no input, so the right output is the one buffer left in the call,
    // and the full 10000 frames are still expected.
    const std::pair<std::vector<float*>, const char*> inputs[] = {{{nullptr, right.data(), nullptr}, "right input"},
                                                                  {{nullptr, nullptr, nullptr}, "no input"}};
    for (const auto& [in, what] : inputs) {
        // A fresh buffer of 7.0 for each case keeps samples written in the first from hiding a
        // failure in the second.
        std::vector<float> out(10000, 7.0f);
        EXPECT_EQ(instance->Render(in, {nullptr, out.data()}, 10000), 10000) << what;
        EXPECT_LT(Thrumvane::Peak(out, 0, 10000), 1.0) << what << ": the right output is written";
    }
}
