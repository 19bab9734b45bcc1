/*
 * Runs two editing threads, a response reader and an audio thread on one filter and checks that
 * each set the audio thread takes over belongs to a single edit. The editors bracket their
 * parameter writes with BeginFilterEdit and EndFilterEdit, and FilterProcessBlock picks up
 * finished sets. The audio thread rebuilds the expected parameters and coefficients from the set
 * number and counts deviations, which are judged after the threads are joined.
 */
#include "Tests/VSTOrvak/Support/FilterPool.h"

#include "VSTOrvak/Source/Decibels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Set k of the editors: every parameter follows from k, so a mixed set is recognisable.
constexpr int kSetsPerEditor = 20000;

float FrequencyOf(int k) { return 0.001f + 0.0001f * float(k % 4000); }
float GainDbOf(int k) { return -24.0f + 0.001f * float(k % 48000); }
float BandwidthOf(int k) { return 0.02f + 0.0001f * float(k % 39000); }

// The k whose frequency this is.
int SetOf(float frequency) { return int(std::lround((frequency - 0.001f) / 0.0001f)); }

TEST(FilterHandOverThreads, AudioThreadAlwaysProcessesACompleteSet) {
    FilterPool pool;
    Filter* filter = pool.Create(kFilterParametricEQ);
    std::atomic<int> editorsRunning{2};
    std::atomic<bool> stopReader{false};

    // Two editors (the editor's thread and the host's parameter thread), even and odd sets.
    auto editor = [&](int parity) {
        for (int i = 0; i < kSetsPerEditor; ++i) {
            const int k = 2 * i + parity;
            // The bracket turns three writes into one set; without it the audio thread could take
            // over a new frequency with an old gain.
            BeginFilterEdit(filter);
            SetFilterParameter(filter, kFilterParamFrequency, FrequencyOf(k));
            SetFilterParameter(filter, kFilterParamGain, GainDbOf(k));
            SetFilterParameter(filter, kFilterParamBandwidth, BandwidthOf(k));
            EndFilterEdit(filter);
            // Mixes state resets from an editing thread into the running audio.
            if (parity == 1 && i % 100 == 0)
                ResetFilterState(filter);
        }
        editorsRunning.fetch_sub(1, std::memory_order_release);
    };
    // The key-filter plot reading responses meanwhile.
    auto reader = [&] {
        while (!stopReader.load(std::memory_order_acquire)) {
            float magnitude = 0.0f;
            FilterResponse(filter, 0.01f, &magnitude, nullptr);
            ASSERT_TRUE(std::isfinite(magnitude));
            ASSERT_GT(GetFilterParameter(filter, kFilterParamBandwidth), 0.0f);
        }
    };

    // Plain integers are enough: only the audio thread writes them, and the test reads them after
    // joining it.
    int handOvers = 0, mixed = 0, blocks = 0;
    std::uint32_t lastApplied = 0;
    auto audio = [&] {
        std::vector<float> block(64);
        bool last = false;
        while (!last) {
            // Read before processing, so one more block runs after both editors are seen to be
            // done. Checked afterwards, the loop could end without taking over the final set.
            last = editorsRunning.load(std::memory_order_acquire) == 0;
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = float(std::sin(0.05 * double(i)));
            FilterProcessBlock(filter, block.data(), std::int32_t(block.size()));
            ++blocks;
            for (float v : block)
                if (!std::isfinite(v))
                    ++mixed;
            if (filter->applied == lastApplied)
                continue;
            lastApplied = filter->applied;
            ++handOvers;
            // The processing set is the editing set of exactly one k.
            const FilterParameters p = filter->processing;
            const int k = SetOf(p.frequency);
            bool complete = false;
            // Frequencies repeat every 4000 sets, so up to ten candidates share this one. The
            // comparison is exact because the same float functions produced the values.
            for (int candidate = k; candidate < 2 * kSetsPerEditor && !complete; candidate += 4000) {
                complete = p.frequency == FrequencyOf(candidate) && p.gain == DecibelsToLinear(GainDbOf(candidate)) &&
                           p.q == float(BandwidthToQAt(FrequencyOf(candidate), BandwidthOf(candidate)));
            }
            // Designing again from the taken parameters reveals coefficients that belong to
            // another set.
            const FilterCoefficients designed = PeakingCoefficients(p.gain, p.frequency, p.q);
            const FilterCoefficients& used = filter->processingCoefficients;
            if (!complete || designed.b0 != used.b0 || designed.a1 != used.a1 || designed.a2 != used.a2)
                ++mixed;
        }
    };

    std::thread audioThread(audio), readerThread(reader);
    std::thread first(editor, 0), second(editor, 1);
    // The audio loop ends by itself once the editors are done, whereas the reader runs until it is
    // told to stop.
    first.join();
    second.join();
    audioThread.join();
    stopReader.store(true, std::memory_order_release);
    readerThread.join();

    EXPECT_EQ(mixed, 0) << handOvers << " hand-overs in " << blocks << " blocks";
    // Without a single hand-over the check for mixed sets would pass without having tested
    // anything.
    EXPECT_GT(handOvers, 0);
    // After the editors are done, the last block took over the final set.
    EXPECT_EQ(filter->applied, filter->editEnd.load());
    EXPECT_EQ(filter->processing.frequency, filter->editing.frequency.load());
}

} // namespace
