/*
 * Gives the kernel one set of vector operations with two bodies, picked at compile time, so that
 * its loops are written once and step by kWF or kWD. Loads and stores accept unaligned addresses
 * but always touch a full vector. Comparisons return lanes of all ones or all zeros, which AndF,
 * SelectF and MaskOfF then use. A function added or changed in one branch needs its counterpart in
 * the other, or one of the builds breaks or gives different results.
 */
#pragma once
// The kernel's vector layer: VF, VD and VI over the widest registers of the instruction set the
// including file is built for (AVX2/FMA or SSE2), and the few scalar helpers of the kernel.
// A layer of the engine's kernel (KavrelProcessorKernel.h): compiled once per instruction set
// inside KAVREL_KERNEL_NAMESPACE, with internal linkage, calling no inline function or template
// of another header, so that copies built for different processors are never merged.
#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#else
#include <emmintrin.h>
#endif

#ifndef KAVREL_KERNEL_NAMESPACE
#error "KAVREL_KERNEL_NAMESPACE names the copy of the kernel"
#endif

namespace KAVREL_KERNEL_NAMESPACE {
namespace {

// --- Scalar helpers (own copies: see the top of this file) --------------------------------------

inline float MinF(float a, float b) { return b < a ? b : a; }
// A NaN on either side makes the comparison false and returns a, so the order of arguments
// matters: MaxF(x, 0.0f) keeps a NaN x, while MaxF(0.0f, x) gives 0.
inline float MaxF(float a, float b) { return a < b ? b : a; }
inline std::int32_t MinI(std::int32_t a, std::int32_t b) { return b < a ? b : a; }
inline double AbsD(double x) { return __builtin_fabs(x); }
// The instruction returns its second operand when either is NaN, so here b comes back, unlike in
// MaxF.
inline double MaxD(double a, double b) { return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b))); }

// a * b + c, fused where the processor can.
inline double MulAdd(double a, double b, double c) {
#if defined(__FMA__)
    // Fused, the sum is rounded once; the other branch rounds the product too, so the last bits
    // can differ between builds.
    return __builtin_fma(a, b, c);
#else
    return a * b + c;
#endif
}

// --- Vectors: VF holds kWF floats, VD kWD doubles, VI kWF 32-bit integers -----------------------

#if defined(__AVX2__)
using VF = __m256;
using VD = __m256d;
using VI = __m256i;
constexpr std::int32_t kWF = 8, kWD = 4;
// Reads kWF floats whatever the caller needs, so a buffer walked in whole vectors must be readable
// up to the next multiple of kWF.
inline VF LoadF(const float* p) { return _mm256_loadu_ps(p); }
inline void StoreF(float* p, VF v) { _mm256_storeu_ps(p, v); }
inline VF SetF(float v) { return _mm256_set1_ps(v); }
inline VF AddF(VF a, VF b) { return _mm256_add_ps(a, b); }
inline VF SubF(VF a, VF b) { return _mm256_sub_ps(a, b); }
inline VF MulF(VF a, VF b) { return _mm256_mul_ps(a, b); }
// A NaN in either operand gives b. DecibelsToLinear therefore sees its limit in a NaN lane and
// puts the NaN back at the end.
inline VF MinVF(VF a, VF b) { return _mm256_min_ps(a, b); }
inline VF MaxVF(VF a, VF b) { return _mm256_max_ps(a, b); }
inline VF SqrtF(VF a) { return _mm256_sqrt_ps(a); }
inline VF DivF(VF a, VF b) { return _mm256_div_ps(a, b); }
// Only a NaN is unordered with itself, so the mask marks exactly the NaN lanes.
inline VF UnorderedF(VF a) { return _mm256_cmp_ps(a, a, _CMP_UNORD_Q); }
inline VF AndF(VF a, VF b) { return _mm256_and_ps(a, b); }
inline VF XorF(VF a, VF b) { return _mm256_xor_ps(a, b); }
// An ordered comparison: a lane with a NaN gives zeros, here and in the four comparisons below.
inline VF LtF(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
inline VF LeF(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
inline VF GtF(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
inline VF GeF(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
inline VF EqF(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
// One bit for each lane, lane 0 lowest. Nonzero means that at least one lane is set.
inline int MaskOfF(VF a) { return _mm256_movemask_ps(a); }
// The blend takes its second operand where the mask is set, hence b before a. It looks at the top
// bit of each lane only, while the SSE2 form uses all the bits, so pass full comparison masks.
inline VF SelectF(VF mask, VF a, VF b) { return _mm256_blendv_ps(b, a, mask); }
inline float MaxOfLanes(VF v) {
    // Folds eight lanes to four, two and one. For 1 5 2 8 and 3 0 7 4 the first step leaves 3 5 7
    // 8, the next 7 8, the last 8.
    __m128 m = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    m = _mm_max_ps(m, _mm_movehl_ps(m, m));
    m = _mm_max_ss(m, _mm_shuffle_ps(m, m, 1));
    return _mm_cvtss_f32(m);
}

inline VD LoadD(const double* p) { return _mm256_loadu_pd(p); }
inline void StoreD(double* p, VD v) { _mm256_storeu_pd(p, v); }
inline VD SetD(double v) { return _mm256_set1_pd(v); }
inline VD AddD(VD a, VD b) { return _mm256_add_pd(a, b); }
inline VD SubD(VD a, VD b) { return _mm256_sub_pd(a, b); }
inline VD MulD(VD a, VD b) { return _mm256_mul_pd(a, b); }
inline VD AndD(VD a, VD b) { return _mm256_and_pd(a, b); }
inline VD XorD(VD a, VD b) { return _mm256_xor_pd(a, b); }
// Rounded once, where the SSE2 form rounds the product and the sum. This branch also needs FMA
// enabled in the build, not just AVX2.
inline VD MulAddD(VD a, VD b, VD c) { return _mm256_fmadd_pd(a, b, c); }
inline VD MaxDV(VD a, VD b) { return _mm256_max_pd(a, b); }
inline VD MinD(VD a, VD b) { return _mm256_min_pd(a, b); }
// a and b interleaved: a0 b0 a1 b1 ...
inline void StorePairs(double* to, VD a, VD b) {
    // The unpacks work inside each 128-bit half, giving a0 b0 a2 b2 and a1 b1 a3 b3. The permutes
    // then join the lower halves into a0 b0 a1 b1 and the upper ones into a2 b2 a3 b3.
    const VD low = _mm256_unpacklo_pd(a, b), high = _mm256_unpackhi_pd(a, b);
    _mm256_storeu_pd(to, _mm256_permute2f128_pd(low, high, 0x20));
    _mm256_storeu_pd(to + 4, _mm256_permute2f128_pd(low, high, 0x31));
}
// The second of each pair, kWF of them, as floats.
inline VF SecondsOfPairs(const double* from) {
    const VD a = _mm256_loadu_pd(from), b = _mm256_loadu_pd(from + 4);
    const VD c = _mm256_loadu_pd(from + 8), d = _mm256_loadu_pd(from + 12);
    // Unpacking the odd elements of 0 to 7 gives 1 5 3 7, because the halves stay apart. The
    // permute swaps the middle two for 1 3 5 7. Sixteen doubles are read in all.
    const __m128 low = _mm256_cvtpd_ps(_mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8));
    const __m128 high = _mm256_cvtpd_ps(_mm256_permute4x64_pd(_mm256_unpackhi_pd(c, d), 0xD8));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}
// kWD floats as doubles, and back.
inline VD LoadFD(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
inline void StoreDF(float* p, VD v) { _mm_storeu_ps(p, _mm256_cvtpd_ps(v)); }
inline VI LoadI(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const VI*>(p)); }
inline void StoreI(std::uint32_t* p, VI v) { _mm256_storeu_si256(reinterpret_cast<VI*>(p), v); }
inline VI SetI(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
inline VI AddI(VI a, VI b) { return _mm256_add_epi32(a, b); }
inline VI MulLoI(VI a, VI b) { return _mm256_mullo_epi32(a, b); }
inline VI AndI(VI a, VI b) { return _mm256_and_si256(a, b); }
inline VI OrI(VI a, VI b) { return _mm256_or_si256(a, b); }
// The first operand is the inverted one: (~a) & b.
inline VI AndNotI(VI a, VI b) { return _mm256_andnot_si256(a, b); }
inline VI EqI(VI a, VI b) { return _mm256_cmpeq_epi32(a, b); }
// Reinterprets the bits without converting. DecibelsToLinear builds powers of two this way: 3 +
// 127 shifted left by 23 reads as 8.0f.
inline VF AsF(VI a) { return _mm256_castsi256_ps(a); }
inline VI ShiftLeftI(VI a, int bits) { return _mm256_slli_epi32(a, bits); }
inline VI AsI(VF a) { return _mm256_castps_si256(a); }
#else
using VF = __m128;
using VD = __m128d;
using VI = __m128i;
constexpr std::int32_t kWF = 4, kWD = 2;
inline VF LoadF(const float* p) { return _mm_loadu_ps(p); }
inline void StoreF(float* p, VF v) { _mm_storeu_ps(p, v); }
inline VF SetF(float v) { return _mm_set1_ps(v); }
inline VF AddF(VF a, VF b) { return _mm_add_ps(a, b); }
inline VF SubF(VF a, VF b) { return _mm_sub_ps(a, b); }
inline VF MulF(VF a, VF b) { return _mm_mul_ps(a, b); }
inline VF MinVF(VF a, VF b) { return _mm_min_ps(a, b); }
inline VF MaxVF(VF a, VF b) { return _mm_max_ps(a, b); }
inline VF SqrtF(VF a) { return _mm_sqrt_ps(a); }
inline VF DivF(VF a, VF b) { return _mm_div_ps(a, b); }
inline VF UnorderedF(VF a) { return _mm_cmpunord_ps(a, a); }
inline VF AndF(VF a, VF b) { return _mm_and_ps(a, b); }
inline VF XorF(VF a, VF b) { return _mm_xor_ps(a, b); }
inline VF LtF(VF a, VF b) { return _mm_cmplt_ps(a, b); }
inline VF LeF(VF a, VF b) { return _mm_cmple_ps(a, b); }
inline VF GtF(VF a, VF b) { return _mm_cmpgt_ps(a, b); }
inline VF GeF(VF a, VF b) { return _mm_cmpge_ps(a, b); }
inline VF EqF(VF a, VF b) { return _mm_cmpeq_ps(a, b); }
inline int MaskOfF(VF a) { return _mm_movemask_ps(a); }
// SSE2 has no blend instruction, so the two sides are masked and joined bit by bit. A partly set
// lane would mix both values.
inline VF SelectF(VF mask, VF a, VF b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
inline float MaxOfLanes(VF m) {
    m = _mm_max_ps(m, _mm_movehl_ps(m, m));
    m = _mm_max_ss(m, _mm_shuffle_ps(m, m, 1));
    return _mm_cvtss_f32(m);
}

inline VD LoadD(const double* p) { return _mm_loadu_pd(p); }
inline void StoreD(double* p, VD v) { _mm_storeu_pd(p, v); }
inline VD SetD(double v) { return _mm_set1_pd(v); }
inline VD AddD(VD a, VD b) { return _mm_add_pd(a, b); }
inline VD SubD(VD a, VD b) { return _mm_sub_pd(a, b); }
inline VD MulD(VD a, VD b) { return _mm_mul_pd(a, b); }
inline VD AndD(VD a, VD b) { return _mm_and_pd(a, b); }
inline VD XorD(VD a, VD b) { return _mm_xor_pd(a, b); }
inline VD MulAddD(VD a, VD b, VD c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
inline VD MaxDV(VD a, VD b) { return _mm_max_pd(a, b); }
inline VD MinD(VD a, VD b) { return _mm_min_pd(a, b); }
// With two doubles in a register there are no halves to cross, so the unpacks alone give a0 b0 and
// a1 b1.
inline void StorePairs(double* to, VD a, VD b) {
    _mm_storeu_pd(to, _mm_unpacklo_pd(a, b));
    _mm_storeu_pd(to + 2, _mm_unpackhi_pd(a, b));
}
inline VF SecondsOfPairs(const double* from) {
    // Each conversion leaves two floats in the low half of its register, and the final move joins
    // them in order.
    const __m128 low = _mm_cvtpd_ps(_mm_unpackhi_pd(_mm_loadu_pd(from), _mm_loadu_pd(from + 2)));
    const __m128 high = _mm_cvtpd_ps(_mm_unpackhi_pd(_mm_loadu_pd(from + 4), _mm_loadu_pd(from + 6)));
    return _mm_movelh_ps(low, high);
}
inline VD LoadFD(const float* p) {
    // Loads exactly eight bytes, two floats, through a single double. A full vector load would
    // read two floats past the end.
    return _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p))));
}
inline void StoreDF(float* p, VD v) { _mm_store_sd(reinterpret_cast<double*>(p), _mm_castps_pd(_mm_cvtpd_ps(v))); }
inline VI LoadI(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const VI*>(p)); }
inline void StoreI(std::uint32_t* p, VI v) { _mm_storeu_si128(reinterpret_cast<VI*>(p), v); }
inline VI SetI(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline VI AddI(VI a, VI b) { return _mm_add_epi32(a, b); }
// The low 32 bits of each product, from the two 64-bit products SSE2 has.
inline VI MulLoI(VI a, VI b) {
    // Multiplies lanes 0 and 2 only. The shifts on the next line bring lanes 1 and 3 into those
    // places.
    const VI even = _mm_mul_epu32(a, b);
    const VI odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    // The shuffles gather the low words, 0 2 and 1 3, and the unpack weaves them back into 0 1 2
    // 3. The low 32 bits are the same for signed and unsigned factors.
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
inline VI AndI(VI a, VI b) { return _mm_and_si128(a, b); }
inline VI OrI(VI a, VI b) { return _mm_or_si128(a, b); }
inline VI AndNotI(VI a, VI b) { return _mm_andnot_si128(a, b); }
inline VI EqI(VI a, VI b) { return _mm_cmpeq_epi32(a, b); }
inline VF AsF(VI a) { return _mm_castsi128_ps(a); }
inline VI ShiftLeftI(VI a, int bits) { return _mm_slli_epi32(a, bits); }
inline VI AsI(VF a) { return _mm_castps_si128(a); }
#endif

// Clears the sign bit only, so -0 becomes +0 and a NaN stays a NaN.
inline VF AbsF(VF v) { return AndF(v, AsF(SetI(0x7FFFFFFFu))); }
// The AND with -0.0 isolates the sign bit and the XOR removes it from v, which needs no 64-bit
// integer constant.
inline VD AbsD(VD v) { return XorD(AndD(v, SetD(-0.0)), v); }
// For n of zero or more and a positive step: 13 to a multiple of 8 gives 20 / 8 = 2, so 16, while
// 16 stays 16.
inline std::int32_t RoundUp(std::int32_t n, std::int32_t to) { return (n + to - 1) / to * to; }

// Copies of a chunk's few samples (a library copy of unknown size costs more than these).
inline void CopyFloats(float* to, const float* from, std::int32_t count) {
    std::int32_t k = 0;
    for (; k + kWF <= count; k += kWF)
        StoreF(to + k, LoadF(from + k));
    // The remainder goes one by one, so nothing past count is read or written: 11 floats with AVX2
    // are one vector and three singles.
    for (; k < count; ++k)
        to[k] = from[k];
}
inline void ZeroFloats(float* to, std::int32_t count) {
    for (std::int32_t k = 0; k < count; ++k)
        to[k] = 0.0f;
}

} // namespace
} // namespace KAVREL_KERNEL_NAMESPACE
