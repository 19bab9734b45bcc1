// ThrumvaneVST.so changed only by the host's parameters, with no editor ever open, sounds as a
// fresh instance given its chunk does (VST hosts save and restore the module through its chunk),
// and the chunk gives back every value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

using namespace ThrumvaneModule;

// Parameter indices run from 0 to 30, so taking a random number modulo this count can only give a
// valid index.
constexpr int kParameters = 31;
constexpr VstInt32 kBlock = 512;

// A tone stepping through levels from above full scale to far below every threshold.
std::vector<float> SteppedTone() {
    // The phase comes from the total number of samples so far, so the sine runs on unbroken while
    // its level jumps. Each level lasts 2205 samples, 50 ms at 44100 Hz, and the nine of them make
    // 19845.
    std::vector<float> x;
    for (double dB : {-3.0, -45.0, -12.0, -70.0, -25.0, 3.0, -55.0, -8.0, -35.0})
        for (int i = 0; i < 2205; ++i)
            x.push_back(float(std::pow(10.0, dB / 20.0) * std::sin(0.0712 * double(x.size()))));
    return x;
}

// Feeds the tone to both inputs and returns the left output, one sample for each input sample.
std::vector<float> Render(VstHostedPlugin& plugin, const std::vector<float>& tone) {
    std::vector<float> result;
    StereoBuffer in(kBlock), out(kBlock);
    for (std::size_t at = 0; at < tone.size(); at += kBlock) {
        // The last block is short: 19845 samples are 38 blocks of 512 and one of 389. Only that
        // many samples are copied back, as the rest of the buffer still holds the block before.
        const std::size_t frames = std::min<std::size_t>(kBlock, tone.size() - at);
        std::copy_n(tone.begin() + std::ptrdiff_t(at), frames, in.left.begin());
        std::copy_n(tone.begin() + std::ptrdiff_t(at), frames, in.right.begin());
        plugin.processReplacing(in.channels(), out.channels(), VstInt32(frames));
        result.insert(result.end(), out.left.begin(), out.left.begin() + std::ptrdiff_t(frames));
    }
    return result;
}

double LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::fabs(double(a[i]) - double(b[i])));
    return largest;
}

TEST(ThrumvaneVstHostChangeSound, RandomHostChangesSoundTheSameRestoredFromTheChunk) {
    // The fixed seed repeats the same edits on each run, and the edits string names them when a
    // check fails.
    std::mt19937 random(2106);
    const std::vector<float> tone = SteppedTone();
    for (int sequence = 0; sequence < 40; ++sequence) {
        VstHostedPlugin original(Module());
        original.start(44100.0f, kBlock);
        std::string edits;
        const int length = 1 + int(random() % 24);
        for (int k = 0; k < length; ++k) {
            // An index may come up more than once in a sequence; the later value then replaces the
            // earlier one.
            const int index = int(random() % kParameters);
            const float value = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
            original.setParameter(index, value);
            edits += std::to_string(index) + "=" + std::to_string(value) + " ";
        }

        VstHostedPlugin chunk(Module());
        chunk.start(44100.0f, kBlock);
        chunk.setChunk(original.getChunk(true), true);

        for (int i = 0; i < kParameters; ++i)
            EXPECT_NEAR(chunk.getParameter(i), original.getParameter(i), 1e-6f) << i << ": " << edits;
        // Both instances meet the tone with no audio processed before it. Rendering either of them
        // earlier would let its detector and gain history differ from the other's.
        const std::vector<float> saved = Render(original, tone);
        EXPECT_LT(LargestDifference(Render(chunk, tone), saved), 1e-5) << edits;
    }
}

} // namespace
