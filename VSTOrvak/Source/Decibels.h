#pragma once
// Decibel conversions, logarithmic tapers, smoothing coefficients and polynomial evaluation.
//
// The exact pair (LinearToDecibels, DecibelsToLinear) uses the C library and serves the model
// and the editor. The fast pair, DenormalNoise and DecayCoefficient serve the per-sample audio
// loop: no library call, at most one division.
#include <atomic>
#include <bit>
#include <cstdint>

// 20 * log10(x); -1000 dB below 1e-6 (a NaN gives NaN).
float LinearToDecibels(float x);

// 10 ^ (dB * 0.05).
float DecibelsToLinear(float dB);

// Normalized position 0..1 -> value 0..1 on a logarithmic curve of curvature c (> 0).
float LogTaperToValue(float x, float c);
// The inverse of LogTaperToValue.
float ValueToLogTaper(float y, float c);

// The one-pole coefficient of a smoothing with time constant `time` seconds at `rate` Hz:
// state = state + (input - state) * coefficient. A time of 0 gives 1 (no smoothing).
double DecayCoefficient(double time, double rate);

// c[degree] * x^degree + ... + c[1] * x + c[0], by Horner's scheme.
double EvaluatePolynomial(double x, const float* coefficients, std::uint16_t degree);

namespace DecibelsDetail {
// Shared by every caller of DenormalNoise; 1 at load. Updates may be lost between threads,
// which only changes the (irrelevant) sequence.
extern std::atomic<std::uint32_t> gDenormalSeed;
// Largest |dB| whose binary exponent still fits the shift of FastDecibelsToLinear.
inline constexpr float kFastDecibelLimit = 186.0f;
} // namespace DecibelsDetail

// 10 ^ (dB / 20) within a relative error of 4e-6 for |dB| <= 186; beyond that the result is
// that of +-186 dB. A NaN gives NaN. The polynomial and the power in single precision, like the
// constants, so that the audio loop can run it eight samples at a time with the same results.
inline float FastDecibelsToLinear(float dB) {
    if (dB != dB)
        return dB;
    const bool negative = dB < 0.0f;
    float magnitude = negative ? -dB : dB;
    if (magnitude > DecibelsDetail::kFastDecibelLimit)
        magnitude = DecibelsDetail::kFastDecibelLimit;
    // 2^y with y = |dB| * log2(10) / 20, split into an integer power and a polynomial of the
    // fraction. The split is exact (in double): y reaches 31, where a single-precision product
    // alone would lose 2e-6 of the result.
    const double y = double(magnitude) * double(0.1660964f);
    const int whole = int(y);
    const float f = float(y - double(whole));
    const float m = 1.0f + f * (0.69303215f + f * (0.24137977f + f * (0.05203235f + f * 0.013555757f)));
    const float r = m * float(1u << whole);
    // Both forms, then a choice by bit mask: gains near 0 dB change sign at random (denormal
    // noise), and a branch on the sign would be mispredicted half the time.
    const std::uint32_t inverse = std::bit_cast<std::uint32_t>(1.0f / r);
    const std::uint32_t mask = 0 - std::uint32_t(negative);
    return std::bit_cast<float>((inverse & mask) | (std::bit_cast<std::uint32_t>(r) & ~mask));
}

// 20 * log10(x) within 0.036 dB, clamped to -120 dB below 1e-6 and +120 dB above 1e6
// (zero and negative inputs give -120 dB). In single precision, like FastDecibelsToLinear.
inline float FastLinearToDecibels(float x) {
    float v = x;
    float sign = 1.0f;
    if (v > 1.0f) {
        v = 1.0f / v;
        sign = -1.0f;
    }
    if (v < 1e-6f)
        return -120.0f * sign;
    // The decades below 0.1 (at most five from 1e-6), counted against the thresholds without
    // branches and taken out in one product of an exact power of ten: the audio loop neither
    // mispredicts as the level crosses decades nor depends on one step after another.
    constexpr float kThresholds[5] = {1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f};
    constexpr float kPowers[5] = {1e1f, 1e2f, 1e3f, 1e4f, 1e5f};
    float scale = 1.0f;
    float offset = 0.0f;
    for (int decade = 0; decade < 5; ++decade) {
        const bool below = v < kThresholds[decade];
        scale = below ? kPowers[decade] : scale;
        offset = below ? -20.0f * float(decade + 1) : offset;
    }
    v *= scale;
    const float p =
        ((((((400.30606f * v - 1743.1406f) * v + 3180.6465f) * v - 3168.1616f) * v + 1888.0803f) * v - 702.77747f) * v +
         177.33192f);
    return (v * p - 32.27143f + offset) * sign;
}

// One step of the denormal noise sequence on a seed held by the caller (a loop keeps the seed
// in a local and hands it back with StoreDenormalSeed at its end).
inline float NextDenormalNoise(std::uint32_t& seed) {
    seed = seed * 1234567u + 890123u;
    return std::bit_cast<float>((seed & 0x9E7F0000u) | 0x1E000000u);
}

inline std::uint32_t LoadDenormalSeed() { return DecibelsDetail::gDenormalSeed.load(std::memory_order_relaxed); }

inline void StoreDenormalSeed(std::uint32_t seed) {
    DecibelsDetail::gDenormalSeed.store(seed, std::memory_order_relaxed);
}

// A pseudo-random value of magnitude 6.8e-21 .. 1.4e-20 with random sign, added to recursive
// states so that they never decay into denormal numbers.
inline float DenormalNoise() {
    std::uint32_t seed = LoadDenormalSeed();
    const float value = NextDenormalNoise(seed);
    StoreDenormalSeed(seed);
    return value;
}
