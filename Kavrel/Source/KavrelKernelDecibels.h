#pragma once
// The kernel's decibel forms: the scalar fast conversions (VSTOrvak/Source/Decibels.h) kWF
// samples at a time with the same operations, and their chunked loops. A layer of the engine's
// kernel, compiled once per instruction set like its vector layer.
#include "Kavrel/Source/KavrelKernelVectors.h"

#ifndef KAVREL_KERNEL_NAMESPACE
#error "KAVREL_KERNEL_NAMESPACE names the copy of the kernel"
#endif

namespace KAVREL_KERNEL_NAMESPACE {
namespace {

// --- Decibel conversions, the same operations as the scalar fast forms ---------------------------

// 20 log10(x): x > 1 is inverted, the decades below 0.1 are counted against the thresholds and
// taken out in one product of an exact power of ten, then the polynomial.
inline VF LinearToDecibels(VF x) {
    const VF one = SetF(1.0f);
    const VF inverted = GtF(x, one);
    // Levels above full scale are rare: the division only when there is one.
    const VF v0 = MaskOfF(inverted) != 0 ? SelectF(inverted, DivF(one, x), x) : x;
    const VF sign = SelectF(inverted, SetF(-1.0f), one);
    // The thresholds are nested, so the power of ten builds up from its whole-number steps
    // (exactly) and the offset from -20 dB ones, by masks and sums.
    VF scale = one, offset = SetF(0.0f);
    constexpr float kThresholds[5] = {1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f};
    constexpr float kSteps[5] = {9.0f, 90.0f, 900.0f, 9000.0f, 90000.0f};
#pragma GCC unroll 5
    for (int d = 0; d < 5; ++d) {
        const VF below = LtF(v0, SetF(kThresholds[d]));
        scale = AddF(scale, AndF(below, SetF(kSteps[d])));
        offset = AddF(offset, AndF(below, SetF(-20.0f)));
    }
    const VF v = MulF(v0, scale);
    VF p = SubF(MulF(SetF(400.30606f), v), SetF(1743.1406f));
    p = AddF(MulF(p, v), SetF(3180.6465f));
    p = SubF(MulF(p, v), SetF(3168.1616f));
    p = AddF(MulF(p, v), SetF(1888.0803f));
    p = SubF(MulF(p, v), SetF(702.77747f));
    p = AddF(MulF(p, v), SetF(177.33192f));
    const VF dB = MulF(AddF(SubF(MulF(v, p), SetF(32.27143f)), offset), sign);
    // Below the range (zero and negative inputs too): -120 dB, or +120 dB for the inverted.
    return SelectF(LtF(v0, SetF(1e-6f)), MulF(SetF(-120.0f), sign), dB);
}

void LinearToDecibelsChunk(const float* linears, float* levels, std::int32_t count) {
    // Two vectors a turn: their long polynomial chains overlap.
    std::int32_t k = 0;
    for (; k + 2 * kWF <= count; k += 2 * kWF) {
        const VF a = LinearToDecibels(LoadF(linears + k));
        const VF b = LinearToDecibels(LoadF(linears + k + kWF));
        StoreF(levels + k, a);
        StoreF(levels + k + kWF, b);
    }
    for (; k < count; k += kWF)
        StoreF(levels + k, LinearToDecibels(LoadF(linears + k)));
}

// y = |dB| log2(10) / 20 split into its integer part (0..31) and its fraction, in double as the
// scalar form does.
inline VF SplitExponent(VF magnitude, VI& whole) {
#if defined(__AVX2__)
    const __m256d cc = _mm256_set1_pd(double(0.1660964f));
    const __m256d low = _mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(magnitude)), cc);
    const __m256d high = _mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(magnitude, 1)), cc);
    const __m128i wholeLow = _mm256_cvttpd_epi32(low), wholeHigh = _mm256_cvttpd_epi32(high);
    whole = _mm256_inserti128_si256(_mm256_castsi128_si256(wholeLow), wholeHigh, 1);
    const __m128 fLow = _mm256_cvtpd_ps(_mm256_sub_pd(low, _mm256_cvtepi32_pd(wholeLow)));
    const __m128 fHigh = _mm256_cvtpd_ps(_mm256_sub_pd(high, _mm256_cvtepi32_pd(wholeHigh)));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(fLow), fHigh, 1);
#else
    const __m128d c = _mm_set1_pd(double(0.1660964f));
    const __m128d low = _mm_mul_pd(_mm_cvtps_pd(magnitude), c);
    const __m128d high = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(magnitude, magnitude)), c);
    const __m128i wholeLow = _mm_cvttpd_epi32(low), wholeHigh = _mm_cvttpd_epi32(high);
    whole = _mm_unpacklo_epi64(wholeLow, wholeHigh);
    const __m128 fLow = _mm_cvtpd_ps(_mm_sub_pd(low, _mm_cvtepi32_pd(wholeLow)));
    const __m128 fHigh = _mm_cvtpd_ps(_mm_sub_pd(high, _mm_cvtepi32_pd(wholeHigh)));
    return _mm_movelh_ps(fLow, fHigh);
#endif
}

// 10^(dB / 20): 2^y split into an integer power and a polynomial of the fraction; the reciprocal
// for negative gains.
inline VF DecibelsToLinear(VF dB) {
    const VF negative = LtF(dB, SetF(0.0f));
    const VF magnitude = MinVF(XorF(dB, AndF(negative, SetF(-0.0f))), SetF(186.0f));
    VI whole;
    const VF f = SplitExponent(magnitude, whole);
    VF m = AddF(SetF(0.05203235f), MulF(f, SetF(0.013555757f)));
    m = AddF(SetF(0.24137977f), MulF(f, m));
    m = AddF(SetF(0.69303215f), MulF(f, m));
    m = AddF(SetF(1.0f), MulF(f, m));
    const VF r = MulF(m, AsF(ShiftLeftI(AddI(whole, SetI(127u)), 23)));
    const VF result = SelectF(negative, DivF(SetF(1.0f), r), r);
    // A NaN stays NaN.
    return SelectF(UnorderedF(dB), dB, result);
}

void DecibelsToLinearChunk(float* gains, std::int32_t count) {
    for (std::int32_t k = 0; k < count; k += kWF)
        StoreF(gains + k, DecibelsToLinear(LoadF(gains + k)));
}

} // namespace
} // namespace KAVREL_KERNEL_NAMESPACE
