#include "VSTOrvak/Source/Decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Worst errors of the fast pair over the range each serves, against the C library in double.
// Measured: 3.46e-6 relative (10^(dB/20), |dB| <= 186) and 0.0354 dB (20 log10 x, 1e-6 <= x <= 1e6,
// worst near x = 10 where the reciprocal meets the polynomial's edge at 0.1).
constexpr double kFastToLinearWorstRelativeError = 4e-6;
constexpr double kFastToDecibelsWorstErrorDb = 0.036;

TEST(Decibels, ExactConversionsAndTheirFloor) {
    EXPECT_FLOAT_EQ(LinearToDecibels(1e-5f), -100.0f);
    EXPECT_EQ(LinearToDecibels(1.0f), 0.0f);
    EXPECT_EQ(LinearToDecibels(0.0f), -1000.0f);
    EXPECT_EQ(LinearToDecibels(-1.0f), -1000.0f);
    // The float nearest 1e-6 lies just below it.
    ASSERT_LT(double(1e-6f), 1e-6);
    EXPECT_EQ(LinearToDecibels(1e-6f), -1000.0f);
    EXPECT_TRUE(std::isnan(LinearToDecibels(std::numeric_limits<float>::quiet_NaN())));

    EXPECT_NEAR(DecibelsToLinear(-6.0206f), 0.5f, 1e-6f);
    EXPECT_EQ(DecibelsToLinear(0.0f), 1.0f);
    EXPECT_NEAR(DecibelsToLinear(20.0f), 10.0f, 1e-5f);
}

TEST(Decibels, FastToLinearMatchesPowOverItsWholeRange) {
    double worst = 0.0;
    for (int step = -1860000; step <= 1860000; ++step) {
        const float dB = float(step * 1e-4);
        const double reference = std::pow(10.0, double(dB) / 20.0);
        worst = std::max(worst, std::fabs(FastDecibelsToLinear(dB) / reference - 1.0));
    }
    EXPECT_LT(worst, kFastToLinearWorstRelativeError);
    EXPECT_EQ(FastDecibelsToLinear(0.0f), 1.0f);
    EXPECT_NEAR(FastDecibelsToLinear(-20.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(FastDecibelsToLinear(20.0f), 10.0f, 1e-4f);
}

TEST(Decibels, FastToLinearBeyondItsRangeStaysFinite) {
    // The power of two is formed by a shift: inputs past the limit are held at it.
    EXPECT_EQ(FastDecibelsToLinear(1000.0f), FastDecibelsToLinear(186.0f));
    EXPECT_EQ(FastDecibelsToLinear(-1000.0f), FastDecibelsToLinear(-186.0f));
    EXPECT_TRUE(std::isfinite(FastDecibelsToLinear(std::numeric_limits<float>::infinity())));
    EXPECT_GT(FastDecibelsToLinear(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_TRUE(std::isnan(FastDecibelsToLinear(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Decibels, FastToDecibelsMatchesLog10OverItsWholeRange) {
    double worst = 0.0;
    // Every 1e-4 decade from 1e-6 to 1e6.
    for (int step = -60000; step <= 60000; ++step) {
        const float x = float(std::pow(10.0, step * 1e-4));
        if (double(x) < double(1e-6f) || double(x) > 1.0 / double(1e-6f))
            continue;
        const double reference = 20.0 * std::log10(double(x));
        worst = std::max(worst, std::fabs(FastLinearToDecibels(x) - reference));
    }
    EXPECT_LT(worst, kFastToDecibelsWorstErrorDb);
    EXPECT_NEAR(FastLinearToDecibels(0.5f), -6.014f, 0.002f);
    EXPECT_NEAR(FastLinearToDecibels(1.0f), 0.0136f, 0.001f);
}

TEST(Decibels, FastToDecibelsClampsAtPlusMinus120) {
    struct Case {
        float x;
        float dB;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c :
         {Case{2e6f, 120.0f}, Case{1e-7f, -120.0f}, Case{0.0f, -120.0f}, Case{-1.0f, -120.0f}, Case{-inf, -120.0f},
          Case{inf, 120.0f}, Case{std::numeric_limits<float>::denorm_min(), -120.0f}})
        EXPECT_EQ(FastLinearToDecibels(c.x), c.dB) << c.x;
}

TEST(Decibels, TapersAreInverse) {
    for (float c : {0.7f, 0.0015f, 5.0f}) {
        EXPECT_EQ(LogTaperToValue(1.0f, c), 1.0f);
        EXPECT_NEAR(LogTaperToValue(0.0f, c), 0.0f, 1e-6f);
        for (float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 0.999f}) {
            const double logC = std::log10(double(c));
            const double reference = std::pow(10.0, (std::log10(c + 1.0) - logC) * x + logC) - c;
            EXPECT_NEAR(LogTaperToValue(x, c), reference, 1e-5 * (1.0 + c)) << c << " " << x;
            EXPECT_NEAR(ValueToLogTaper(LogTaperToValue(x, c), c), x, 2e-4f) << c << " " << x;
        }
    }
}

TEST(Decibels, DecayCoefficientIsTheOnePoleOfItsTime) {
    EXPECT_EQ(DecayCoefficient(0.0, 44100.0), 1.0);
    EXPECT_NEAR(DecayCoefficient(0.001, 44100.0), 0.0638, 0.0001);
    // A longer time is slower; the same time at a higher rate takes smaller steps.
    EXPECT_GT(DecayCoefficient(0.01, 44100.0), DecayCoefficient(0.1, 44100.0));
    EXPECT_GT(DecayCoefficient(0.01, 44100.0), DecayCoefficient(0.01, 96000.0));
    const double k = 0.5 * (1.0 - std::exp(-1.0)) / 0.95 * 0.05;
    EXPECT_NEAR(DecayCoefficient(0.05, 48000.0), 1.0 / (1.0 + 48000.0 * k), 1e-15);
}

TEST(Decibels, PolynomialByHorner) {
    const float c[] = {0.99943435f, -0.70890266f, -2.3372357f};
    for (double x : {0.0, 0.0226757, 0.25, 0.5, -1.0}) {
        const double reference = double(c[0]) + double(c[1]) * x + double(c[2]) * x * x;
        EXPECT_NEAR(EvaluatePolynomial(x, c, 2), reference, 1e-15) << x;
    }
    EXPECT_EQ(EvaluatePolynomial(123.0, c, 0), double(c[0]));
}

} // namespace
