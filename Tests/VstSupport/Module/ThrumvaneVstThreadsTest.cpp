// ThrumvaneVST.so under the threads hosts use: the audio thread processes while a second thread
// automates parameters and a third reads texts, switches programs and saves chunks.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

using namespace ThrumvaneModule;

// The audio thread sets the length of the run: it processes 1500 blocks of 256 frames and then
// raises stop, which ends the two loops that have no bound of their own. All three threads call
// the same plugin object, and the test itself takes no lock around those calls.
TEST(ThrumvaneVstThreads, ParametersProgramsAndChunksWhileTheAudioThreadRuns) {
    VstHostedPlugin plugin(Module());
    plugin.start(44100.0f, 256);
    std::atomic<bool> stop{false};
    std::atomic<bool> clean{true};

    std::thread audio([&] {
        StereoBuffer in(256), out(256);
        for (int block = 0; block < 1500; ++block) {
            // The phase runs on across blocks, so the sine has no jump at a block edge: block 0
            // ends at step 255 and block 1 starts at 256.
            for (int i = 0; i < 256; ++i)
                in.left[i] = in.right[i] = static_cast<float>(0.5 * std::sin(0.01 * (block * 256 + i)));
            plugin.processReplacing(in.channels(), out.channels(), 256);
            for (int i = 0; i < 256; ++i)
                if (!std::isfinite(out.left[i]) || !std::isfinite(out.right[i]))
                    clean = false;
        }
        // Without this the other two loops would never end and their joins would hang.
        stop = true;
    });
    std::thread automation([&] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        // Both bounds are inclusive, so this draws from the same 31 parameters that the ui thread
        // reads.
        std::uniform_int_distribution<int> index(0, 30);
        while (!stop)
            plugin.setParameter(index(random), value(random));
    });
    std::thread ui([&] {
        int round = 0;
        while (!stop) {
            for (int i = 0; i < 31; ++i) {
                plugin.getParameter(i);
                plugin.parameterDisplay(i);
            }
            // Round 10 selects program 1, round 200 program 20, and round 210 wraps to program 0.
            if (++round % 10 == 0) {
                plugin.setProgram(round / 10 % 21);
                plugin.getChunk(true);
            }
        }
    });
    audio.join();
    automation.join();
    ui.join();
    EXPECT_TRUE(clean);
    for (int i = 0; i < 31; ++i) {
        const float x = plugin.getParameter(i);
        EXPECT_TRUE(x >= 0.0f && x <= 1.0f) << i;
    }
}

} // namespace
