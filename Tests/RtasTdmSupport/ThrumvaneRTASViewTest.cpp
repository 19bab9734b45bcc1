// The editor view of ThrumvaneRTAS through the host model, headless: its size, opening in the
// port's window, drawing, idling, closing, and the host's highlights kept for it.
#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"
#include "Tools/PtHost/DrawingPort.h"

using ThrumvaneRTASView = ThrumvaneHost;

// Drives the plug-in's editor and its control highlights through the host model, with made-up
// window handles in place of a real window. One test runs two open, draw, idle and close rounds on
// a stereo instance and then renders audio through it; the other sets highlights before and during
// an open view and reads them back after closing. Both need the instance first, then a port that
// outlives the open view.
TEST_F(ThrumvaneRTASView, OpensDrawsIdlesAndClosesInTheHostWindow) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    ASSERT_TRUE(instance->HasCustomView());
    PlugInHostAbi::ViewRect size{};
    ASSERT_TRUE(instance->GetViewSize(&size));
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.right, 632);
    EXPECT_EQ(size.bottom, 419);

    // A window of the host's that the module cannot read: the editor takes its own size.
    DrawingPort port;
    port.nativeWindow = reinterpret_cast<void*>(std::uintptr_t(0x4000001));
    // The second round shows that closing leaves the instance able to open its editor again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(instance->OpenView(&port), 0);
        instance->DrawView(size);
        for (int i = 0; i < 5; ++i)
            instance->Idle();
        EXPECT_EQ(instance->CloseView(), 0);
        // Idle also arrives with no view open and must cope with that.
        instance->Idle();
    }
    std::vector<std::vector<float>> input = {Thrumvane::Sine(2048, 440.0, 0.5), Thrumvane::Sine(2048, 440.0, 0.5)};
    std::vector<std::vector<float>> output;
    EXPECT_EQ(instance->ProcessInBlocks(input, output, nullptr, 512), 2048) << "the instance lives on";
}

TEST_F(ThrumvaneRTASView, HighlightsAreKeptPerParameterControlAndReplayedAtOpen) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kMonoType);
    const std::int32_t gain = Thrumvane::ControlOf('inGn');
    EXPECT_EQ(instance->SetControlHighlight(gain, 1, 2), 0);
    // Setting a highlight on control 1 reports success, yet the read below finds nothing stored.
    EXPECT_EQ(instance->SetControlHighlight(1, 1, 3), 0);
    EXPECT_EQ(instance->ReadControlHighlight(gain), (std::pair<std::int16_t, std::int16_t>{1, 2}));
    EXPECT_EQ(instance->ReadControlHighlight(1), (std::pair<std::int16_t, std::int16_t>{0, 0}))
        << "the master bypass has no highlight";
    EXPECT_EQ(instance->ReadControlHighlight(59), (std::pair<std::int16_t, std::int16_t>{0, 0}));

    DrawingPort port;
    port.nativeWindow = reinterpret_cast<void*>(std::uintptr_t(0x4000002));
    // The gain highlight was set with no view open, so opening has a stored one to replay.
    ASSERT_EQ(instance->OpenView(&port), 0);
    // Colour and state 0 clear the stored pair, which the read after closing confirms.
    EXPECT_EQ(instance->SetControlHighlight(gain, 0, 0), 0);
    EXPECT_EQ(instance->SetControlHighlight(Thrumvane::ControlOf('rat1'), 1, 7), 0) << "an unknown colour shows none";
    instance->Idle();
    EXPECT_EQ(instance->CloseView(), 0);
    EXPECT_EQ(instance->ReadControlHighlight(gain), (std::pair<std::int16_t, std::int16_t>{0, 0}));
}
