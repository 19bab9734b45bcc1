#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "VSTFramework/Source/MeteringManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// The audio side posts small levels every "block" and, now and then, one peak higher than any
// before. It posts the next peak only once the reader has reported the last one: a peak that a
// read misses (replaced by a lower level before any read saw it) stops the test with a timeout.
TEST(MeterTapThreads, EveryPeakReachesTheReaderAcrossThreads) {
    constexpr int kPeaks = 2000;
    MeteringManager manager(true);
    MeterTap* tap = manager.CreateTap();

    std::atomic<int> seenPeak{-1};
    std::atomic<bool> stop{false};
    std::atomic<bool> lost{false};
    std::atomic<int> foreignValues{0};

    auto peakLevel = [](int k) { return 1.0f + float(k); };

    std::thread audio([&] {
        for (int k = 0; k < kPeaks && !lost.load(); ++k) {
            manager.Post(peakLevel(k));
            const auto deadline = Clock::now() + std::chrono::seconds(5);
            int noise = 0;
            while (seenPeak.load() < k) {
                manager.Post(0.1f + 0.001f * float(noise++ % 100));
                if (Clock::now() > deadline) {
                    lost.store(true);
                    break;
                }
            }
        }
        stop.store(true);
    });

    std::thread reader([&] {
        int last = -1;
        while (!stop.load()) {
            const float v = tap->ReadLinear();
            if (v >= 1.0f) {
                const int k = int(v - 1.0f + 0.5f);
                if (v != peakLevel(k) || k < last)
                    foreignValues.fetch_add(1);
                last = k;
                seenPeak.store(k);
            } else if (!(v == 0.0f || (v >= 0.1f && v < 0.2f))) {
                foreignValues.fetch_add(1);
            }
        }
    });

    audio.join();
    reader.join();
    EXPECT_FALSE(lost.load()) << "a peak was replaced before any read saw it";
    EXPECT_EQ(seenPeak.load(), kPeaks - 1);
    EXPECT_EQ(foreignValues.load(), 0);
    tap->Release();
    delete tap;
}

// Readers come and go (an editor opening and closing) while the audio side keeps posting.
TEST(MeterTapThreads, TapsAreCreatedAndReleasedWhilePosting) {
    MeteringManager manager(false);
    MeterTap* host = manager.CreateTap();
    std::atomic<bool> stop{false};

    std::thread audio([&] {
        float level = -60.0f;
        while (!stop.load()) {
            manager.Post(level);
            level = level >= 0.0f ? -60.0f : level + 1.0f;
        }
    });

    std::thread editor([&] {
        for (int round = 0; round < 2000; ++round) {
            std::vector<MeterTap*> taps;
            for (int i = 0; i < 3; ++i)
                taps.push_back(manager.CreateTap());
            for (MeterTap* tap : taps) {
                const float dB = tap->ReadDecibels();
                EXPECT_TRUE(dB <= 0.0f && dB >= -1000.0f) << dB;
            }
            // Released in another order than created, then deleted at once.
            for (auto it = taps.rbegin(); it != taps.rend(); ++it) {
                (*it)->Release();
                delete *it;
            }
        }
        stop.store(true);
    });

    editor.join();
    audio.join();
    const float dB = host->ReadDecibels();
    EXPECT_TRUE(dB <= 0.0f && dB >= -60.0f) << dB;
    host->Release();
    delete host;
}

} // namespace
