#include "VSTOrvak/Source/Decibels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Must run first in its process: the seed is process-wide and starts at 1.
TEST(DenormalNoise, FirstValueComesFromSeedOne) {
    const std::uint32_t seed = 1u * 1234567u + 890123u;
    const float expected = std::bit_cast<float>((seed & 0x9E7F0000u) | 0x1E000000u);
    EXPECT_EQ(DenormalNoise(), expected);
}

TEST(DenormalNoise, SuccessiveValuesDifferAndStayNormalAndTiny) {
    float previous = DenormalNoise();
    EXPECT_NE(DenormalNoise(), previous);
    bool sawPositive = false, sawNegative = false;
    int repeats = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = DenormalNoise();
        repeats += v == previous;
        ASSERT_EQ(std::fpclassify(v), FP_NORMAL);
        ASSERT_GE(std::fabs(v), std::ldexp(1.0f, -67));
        ASSERT_LT(std::fabs(v), std::ldexp(1.0f, -66));
        (v > 0 ? sawPositive : sawNegative) = true;
        previous = v;
    }
    EXPECT_TRUE(sawPositive && sawNegative);
    // Eight random bits: a repeat now and then, never a stuck sequence.
    EXPECT_LT(repeats, 1000);
}

} // namespace
