// The engine's four-at-a-time conversion of gains gives the scalar fast form's results bit for
// bit (the plain twin of the engine uses the scalar one): over a sweep in fine steps, across
// the integer-power edges, and for zero, huge, denormal, infinite and NaN values.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "Kavrel/Source/KavrelChunkDecibels.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Pads to a multiple of four, as the engine's chunk arrays are.
std::vector<float> Padded(std::vector<float> v) {
    v.resize((v.size() + 3) / 4 * 4, 0.0f);
    return v;
}

void ExpectSameBits(float expected, float actual, float input) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(expected), std::bit_cast<std::uint32_t>(actual))
        << "input " << input << " expected " << expected << " actual " << actual;
}

TEST(KavrelChunkDecibels, FactorsMatchTheScalarFormBitForBit) {
    std::vector<float> dB = {0.0f, -0.0f, 186.0f, -186.0f, 187.0f, -500.0f, 1e30f, -1e30f, kInf, -kInf, kNaN,
                             -kNaN, FLT_MIN / 4, -FLT_MIN / 4, 1.4e-20f, -1.4e-20f};
    for (double v = -200.0; v <= 200.0; v += 0.0123)
        dB.push_back(float(v));
    // Both sides of each whole power of two: |dB| = k / log2(10) * 20.
    for (int k = 0; k <= 31; ++k)
        for (float side : {-1.0f, 1.0f})
            for (float sign : {-1.0f, 1.0f}) {
                const float at = float(k / 0.1660964);
                dB.push_back(sign * std::nextafter(at, side * kInf));
                dB.push_back(sign * at);
            }
    const std::size_t n = dB.size();
    std::vector<float> gains = Padded(dB);
    FastDecibelsToLinearChunk(gains.data(), std::int32_t(n));
    for (std::size_t i = 0; i < n; ++i)
        ExpectSameBits(FastDecibelsToLinear(dB[i]), gains[i], dB[i]);
}

} // namespace
