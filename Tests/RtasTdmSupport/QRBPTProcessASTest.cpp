// Meter levels in the host's integer form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RtasTdmSupport/Win/QRBPTProcessAS.h"

TEST(QRBPTProcessAS, MeterLevelsAreScaledBy2To31WithClippedAsMinusOne) {
    const std::pair<float, std::int32_t> cases[] = {
        {-1.0f, -1},
        {0.5f, 1073741824},
        {0.25f, 536870912},
        {0.0f, 0},
        // Full scale and anything the integer cannot hold: its largest value; no level below 0.
        {1.0f, 2147483647},
        {3.0f, 2147483647},
        {-0.5f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 2147483647},
    };
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(QRBPTProcessAS::MeterValueToHost(level), expected) << level;
}
