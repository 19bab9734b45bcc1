// Every kernel's many-at-a-time decibel conversions give the scalar fast forms' results bit for
// bit (the plain twin of the engine uses the scalar ones): over sweeps in fine steps, across the
// decade and integer-power edges, and for zero, huge, denormal, infinite and NaN values.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "Kavrel/Source/KavrelEngine.h"
#include "VSTOrvak/Source/Decibels.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<const KavrelKernel*> Kernels() {
    std::vector<const KavrelKernel*> kernels{&KavrelBaselineKernel()};
    if (const KavrelKernel* avx2 = KavrelAvx2Kernel())
        kernels.push_back(avx2);
    return kernels;
}

// Pads to a multiple of eight, as the engine's chunk arrays are.
std::vector<float> Padded(std::vector<float> v) {
    v.resize((v.size() + 7) / 8 * 8, 0.0f);
    return v;
}

void ExpectSameBits(float expected, float actual, float input, const char* kernel) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(expected), std::bit_cast<std::uint32_t>(actual))
        << kernel << ": input " << input << " expected " << expected << " actual " << actual;
}

TEST(KavrelKernelDecibels, TheBestKernelIsOneOfThem) {
    const KavrelKernel& best = KavrelBestKernel();
    EXPECT_TRUE(&best == &KavrelBaselineKernel() || &best == KavrelAvx2Kernel());
    if (KavrelAvx2Kernel()) {
        EXPECT_EQ(&best, KavrelAvx2Kernel());
    }
}

TEST(KavrelKernelDecibels, FactorsMatchTheScalarFormBitForBit) {
    std::vector<float> dB = {0.0f, -0.0f, 186.0f, -186.0f, 187.0f,      -500.0f,      1e30f,    -1e30f,
                             kInf, -kInf, kNaN,   -kNaN,   FLT_MIN / 4, -FLT_MIN / 4, 1.4e-20f, -1.4e-20f};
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
    for (const KavrelKernel* kernel : Kernels()) {
        std::vector<float> gains = Padded(dB);
        kernel->decibelsToLinear(gains.data(), std::int32_t(dB.size()));
        for (std::size_t i = 0; i < dB.size(); ++i)
            ExpectSameBits(FastDecibelsToLinear(dB[i]), gains[i], dB[i], kernel->name);
    }
}

TEST(KavrelKernelDecibels, LevelsMatchTheScalarFormBitForBit) {
    std::vector<float> x = {0.0f,        -0.0f,   -1.0f, 1.0f,  1e-6f, 1e6f,   2e6f, 1e-7f,
                            FLT_MIN / 4, FLT_MAX, kInf,  -kInf, kNaN,  1e-20f, 0.5f};
    // Fine steps over the whole range, in and beyond the clamps.
    for (double dB = -140.0; dB <= 140.0; dB += 0.0037)
        x.push_back(float(std::pow(10.0, dB / 20.0)));
    // Both sides of every decade threshold, and of their reciprocals.
    for (int d = 0; d <= 7; ++d) {
        const float at = float(std::pow(10.0, -d));
        for (float v : {at, 1.0f / at})
            for (float side : {-kInf, kInf}) {
                x.push_back(v);
                x.push_back(std::nextafter(v, side));
            }
    }
    for (const KavrelKernel* kernel : Kernels()) {
        const std::vector<float> in = Padded(x);
        std::vector<float> levels(in.size());
        kernel->linearToDecibels(in.data(), levels.data(), std::int32_t(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i)
            ExpectSameBits(FastLinearToDecibels(x[i]), levels[i], x[i], kernel->name);
    }
}

} // namespace
