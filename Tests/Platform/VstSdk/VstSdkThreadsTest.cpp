// Hosts set parameters from any thread: one thread automates while the audio thread processes
// and a third reads the display texts, through the module's record only.
#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/Host/VstModule.h"
#include "Tests/Platform/VstSdk/Support/TestGainModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// Runs one hosted plugin from three threads at once: one processes blocks until told to stop, one
// writes two parameters and one reads their texts and values. The writer and the reader have fixed
// loop counts and are joined first, so processing goes on beside them until the flag is raised.
TEST(VstSdkThreads, ParametersFromOtherThreadsWhileTheAudioThreadProcesses) {
    VstModule module(TestGainModule::ModulePath());
    VstHostedPlugin plugin(module);
    plugin.start(48000.0f, 256);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    // The input samples have magnitude 1, so this factor is itself the bound on the output; the
    // check adds a small relative margin for float rounding.
    const double loudest = TestGainModule::LeftFactor(1.0, 0.5);

    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        float* io[2] = {left.data(), right.data()};
        while (!stop) {
            // The same buffers serve as input and output, so they are refilled before each block;
            // otherwise the gain would compound from block to block.
            std::fill(left.begin(), left.end(), 1.0f);
            std::fill(right.begin(), right.end(), -1.0f);
            plugin.processReplacing(io, io, 256);
            for (float sample : left)
                ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) <= loudest * 1.0001);
            ++blocks;
        }
    });
    std::thread automation([&] {
        // 101 is odd, so both parameters get the full range: i = 100 sets parameter 0 to 1.0, and
        // i = 201 sets parameter 1 to 1.0.
        for (int i = 0; i < 20000; ++i)
            plugin.setParameter(i % 2, static_cast<float>(i % 101) / 100.0f);
    });
    std::thread display([&] {
        for (int i = 0; i < 2000; ++i) {
            EXPECT_FALSE(plugin.parameterDisplay(i % 2).empty());
            plugin.getParameter(i % 2);
        }
    });
    automation.join();
    display.join();
    while (blocks < 10)
        std::this_thread::yield();
    stop = true;
    audio.join();
}
