// ThrumvaneRTAS under host threads that race each other on saved settings: one thread saves the
// settings while another restores saved ones and sets controls and the audio thread renders.
#include <atomic>
#include <cmath>
#include <thread>

#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"

using ThrumvaneRTASHostileHostThreads = ThrumvaneHost;

TEST_F(ThrumvaneRTASHostileHostThreads, SettingsAreSavedWhileOthersAreRestoredAndAudioRuns) {
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    Set(*instance, 'rat1', "4");
    const std::vector<unsigned char> strong = instance->SaveSettings();
    Set(*instance, 'rat1', "1.5");
    const std::vector<unsigned char> gentle = instance->SaveSettings();

    std::atomic<bool> stop{false};
    std::atomic<bool> bad{false};
    std::thread audio([&] {
        std::vector<float> left = Thrumvane::Sine(512, 440.0, 0.5), right = Thrumvane::Sine(512, 330.0, 0.5);
        std::vector<float> key(512), outLeft(512), outRight(512);
        std::vector<float*> inputs = {left.data(), right.data(), key.data()},
                            outputs = {outLeft.data(), outRight.data()};
        while (!stop) {
            if (instance->Render(inputs, outputs, 512) != 512)
                bad = true;
            for (float sample : outLeft)
                if (!std::isfinite(sample))
                    bad = true;
        }
    });
    std::thread restore([&] {
        for (std::int32_t i = 0; !stop; ++i) {
            instance->RestoreSettings(i % 2 ? strong : gentle);
            instance->SetValue(Thrumvane::ControlOf('inGn'), (i * 7919) & PlugInLib::kControlValueMax);
        }
    });
    for (int i = 0; i < 2000; ++i)
        if (instance->SaveSettings().size() != strong.size())
            bad = true;
    stop = true;
    audio.join();
    restore.join();
    EXPECT_FALSE(bad);
    // Whole afterwards: saved settings restore as they went.
    ASSERT_EQ(instance->RestoreSettings(strong), 0);
    EXPECT_EQ(instance->SaveSettings(), strong);
}
