// The host's threads at once: audio rendering, automation from a second thread, and the UI
// thread editing, reading meters and the plug-in's notifications.
#include <atomic>
#include <cmath>
#include <thread>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tests/Tools/PtHost/Support/TestGainHost.h"

using PtHostThreads = TestGainHost;

TEST_F(PtHostThreads, AudioAutomationAndEditingRunTogether) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    // Connecting the side chain is what gives Render its third input, the key buffer below.
    ASSERT_EQ(instance->SetSideChainConnected(true), 1);
    // The worker threads report through these flags, and the result is checked on the test's
    // thread once they have been joined.
    std::atomic<bool> stop{false};
    std::atomic<bool> outOfBounds{false};

    std::thread audio([&] {
        std::vector<float> left(512, 0.25f), right(512, -0.25f), key(512, 0.5f), outLeft(512), outRight(512);
        std::vector<float*> inputs = {left.data(), right.data(), key.data()},
                            outputs = {outLeft.data(), outRight.data()};
        // The gain tops out at +24 dB, a factor of about 15.85, so an input of 0.25 can reach
        // about 3.96. The small addition allows for float rounding.
        const float largest = 0.25f * float(std::pow(10.0, 24.0 / 20.0)) + 1e-4f;
        while (!stop) {
            if (instance->Render(inputs, outputs, 512) != 512)
                outOfBounds = true;
            // Written as "not within the limit", so a NaN, which fails every comparison, is caught
            // too.
            for (float sample : outLeft)
                if (!(std::fabs(sample) <= largest))
                    outOfBounds = true;
        }
    });
    std::thread automation([&] {
        for (std::int32_t i = 0; !stop; ++i) {
            instance->SetValue(TestGain::kGain, (i * 7919) & PlugInLib::kControlValueMax);
            instance->SetValue(TestGain::kUseKey, (i & 1) ? PlugInLib::kControlValueMax : 0);
        }
    });
    // The test's own thread plays the UI. Its number of rounds decides how long the other two run.
    for (int i = 0; i < 2000; ++i) {
        // Alternates down and up, so the edits do not simply run into one end of the range.
        instance->HandlesKeyStroke(i & 1 ? '+' : '-');
        instance->ReadMeters();
        instance->IsClipIndicated();
        instance->ClearClip();
        instance->TakeEvents();
    }
    // Has to come before the joins: both loops end on this flag alone. The joins in turn must come
    // before the checks and before the buffers and instance go away.
    stop = true;
    audio.join();
    automation.join();
    EXPECT_FALSE(outOfBounds);
    EXPECT_FALSE(instance->IsTouched(TestGain::kGain)) << "every touch was released";
}
