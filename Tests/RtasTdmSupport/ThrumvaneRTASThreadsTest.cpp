// ThrumvaneRTAS under the host's threads at once: audio with the side chain, automation from a
// second thread, and the UI thread idling the open editor, reading meters and the latency,
// setting highlights and saving the control settings.
#include <atomic>
#include <cmath>
#include <thread>

#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"
#include "Tools/PtHost/DrawingPort.h"

using ThrumvaneRTASThreads = ThrumvaneHost;

TEST_F(ThrumvaneRTASThreads, AudioAutomationAndTheEditorRunTogether)
{
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    ASSERT_EQ(instance->SetSideChainConnected(true), 1);
    DrawingPort port;
    port.nativeWindow = reinterpret_cast<void*>(std::uintptr_t(0x4000010));
    ASSERT_EQ(instance->OpenView(&port), 0);
    instance->DrawView(PlugInHostAbi::ViewRect{0, 0, 419, 632});

    std::atomic<bool> stop{false};
    std::atomic<bool> bad{false};
    std::thread audio([&] {
        std::vector<float> left = Thrumvane::Sine(1500, 440.0, 0.5), right = Thrumvane::Sine(1500, 330.0, 0.5);
        std::vector<float> key = Thrumvane::Sine(1500, 100.0, 0.9), outLeft(1500), outRight(1500);
        std::vector<float*> inputs = {left.data(), right.data(), key.data()}, outputs = {outLeft.data(), outRight.data()};
        while (!stop) {
            if (instance->Render(inputs, outputs, 1500) != 1500)
                bad = true;
            for (float sample : outLeft)
                if (!std::isfinite(sample))
                    bad = true;
        }
    });
    std::thread automation([&] {
        const std::uint32_t ids[] = {'inGn', 'rat1', 'inz1', 'kins', 'look', 'kfF1', 'limT', 'atz2'};
        for (std::int32_t i = 0; !stop; ++i) {
            const std::uint32_t id = ids[std::size_t(i) % (sizeof ids / sizeof ids[0])];
            instance->SetValue(Thrumvane::ControlOf(id), (i * 7919) & PlugInLib::kControlValueMax);
            instance->SetBypass((i & 64) != 0);
        }
    });
    for (int i = 0; i < 300; ++i) {
        instance->Idle();
        instance->ReadMeters();
        instance->GetDelaySamples();
        instance->SetControlHighlight(2 + i % 57, std::int16_t(i & 1), 1);
        if (i % 50 == 0)
            instance->SaveSettings();
        instance->ClearClip();
        instance->TakeEvents();
    }
    stop = true;
    audio.join();
    automation.join();
    EXPECT_EQ(instance->CloseView(), 0);
    EXPECT_FALSE(bad);
}
