#pragma once
// The engine's fast conversion of gains to factors over a run of samples, two lanes at a time:
// the same operations in the same order as FastDecibelsToLinear, so every result is the same
// bit for bit, but with half the divisions and no branches. `count` may be any value; the array
// is read and written up to count rounded up to four.
#include <cstdint>

#include "VSTFramework/Source/Decibels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace KavrelChunkDetail {
inline __m128d Select(__m128d mask, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

inline __m128d Constant(double v) { return _mm_set1_pd(v); }

inline __m128d DecibelsToLinear(__m128d dB) {
    const __m128d negative = _mm_cmplt_pd(dB, _mm_setzero_pd());
    __m128d magnitude = Select(negative, _mm_xor_pd(dB, Constant(-0.0)), dB);
    const __m128d limit = Constant(double(DecibelsDetail::kFastDecibelLimit));
    magnitude = Select(_mm_cmpgt_pd(magnitude, limit), limit, magnitude);
    const __m128d y = _mm_mul_pd(magnitude, Constant(double(0.1660964f)));
    // The integer part of y (0..31) as a double, exactly, in any rounding mode; then 2 to that
    // power straight from the exponent bits.
    const __m128d magic = Constant(0x1p52);
    __m128d whole = _mm_sub_pd(_mm_add_pd(y, magic), magic);
    whole = _mm_sub_pd(whole, _mm_and_pd(_mm_cmpgt_pd(whole, y), Constant(1.0)));
    const __m128d f = _mm_sub_pd(y, whole);
    __m128d m = _mm_add_pd(Constant(double(0.05203235f)), _mm_mul_pd(f, Constant(double(0.013555757f))));
    m = _mm_add_pd(Constant(double(0.24137977f)), _mm_mul_pd(f, m));
    m = _mm_add_pd(Constant(double(0.69303215f)), _mm_mul_pd(f, m));
    m = _mm_add_pd(Constant(1.0), _mm_mul_pd(f, m));
    const __m128i integer = _mm_sub_epi64(_mm_castpd_si128(_mm_add_pd(whole, magic)), _mm_castpd_si128(magic));
    const __m128i exponent = _mm_slli_epi64(_mm_add_epi64(integer, _mm_set1_epi64x(1023)), 52);
    const __m128d r = _mm_mul_pd(m, _mm_castsi128_pd(exponent));
    return Select(negative, _mm_div_pd(Constant(1.0), r), r);
}

inline __m128 Narrow(__m128d low, __m128d high) { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); }
} // namespace KavrelChunkDetail
#endif

// gains[k] = FastDecibelsToLinear(gains[k]).
inline void FastDecibelsToLinearChunk(float* gains, std::int32_t count) {
#if defined(__SSE2__)
    using namespace KavrelChunkDetail;
    for (std::int32_t k = 0; k < count; k += 4) {
        const __m128 dB = _mm_loadu_ps(gains + k);
        const __m128d low = DecibelsToLinear(_mm_cvtps_pd(dB));
        const __m128d high = DecibelsToLinear(_mm_cvtps_pd(_mm_movehl_ps(dB, dB)));
        // A NaN stays that NaN.
        const __m128 nan = _mm_cmpunord_ps(dB, dB);
        _mm_storeu_ps(gains + k, _mm_or_ps(_mm_and_ps(nan, dB), _mm_andnot_ps(nan, Narrow(low, high))));
    }
#else
    for (std::int32_t k = 0; k < count; ++k)
        gains[k] = FastDecibelsToLinear(gains[k]);
#endif
}
