// ThrumvaneRTAS under the host's threads at once: audio with the side chain, the host's thread
// switching the master bypass and the side chain and automating the transfer map, and the UI
// thread reading meters and the latency, clearing the clip light and keeping highlights.
#include <atomic>
#include <cmath>
#include <thread>

#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"

using ThrumvaneRTASThreads = ThrumvaneHost;

TEST_F(ThrumvaneRTASThreads, AudioHostAndUiThreadsRunTogether) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    ASSERT_EQ(instance->SetSideChainConnected(true), 1);

    std::atomic<bool> stop{false};
    std::atomic<bool> bad{false};
    std::thread audio([&] {
        std::vector<float> left = Thrumvane::Sine(1500, 440.0, 0.5), right = Thrumvane::Sine(1500, 330.0, 0.5);
        std::vector<float> key = Thrumvane::Sine(1500, 100.0, 0.9), outLeft(1500), outRight(1500);
        std::vector<float*> inputs = {left.data(), right.data(), key.data()},
                            outputs = {outLeft.data(), outRight.data()};
        while (!stop) {
            if (instance->Render(inputs, outputs, 1500) != 1500)
                bad = true;
            for (float sample : outLeft)
                if (!std::isfinite(sample))
                    bad = true;
        }
    });
    std::thread automation([&] {
        const std::uint32_t ids[] = {'rat1', 'inz1', 'rat2', 'mxOu'};
        for (std::int32_t i = 0; !stop; ++i) {
            const std::uint32_t id = ids[std::size_t(i) % (sizeof ids / sizeof ids[0])];
            instance->SetValue(Thrumvane::ControlOf(id), (i * 7919) & PlugInLib::kControlValueMax);
            instance->SetBypass((i & 64) != 0);
            instance->SetSideChainConnected((i & 128) != 0);
        }
    });
    for (int i = 0; i < 3000; ++i) {
        instance->ReadMeters();
        instance->GetDelaySamples();
        instance->SetControlHighlight(2 + i % 57, std::int16_t(i & 1), 1);
        instance->ReadControlHighlight(2 + i % 57);
        instance->ClearClip();
        instance->TakeEvents();
    }
    stop = true;
    audio.join();
    automation.join();
    EXPECT_FALSE(bad);
}
