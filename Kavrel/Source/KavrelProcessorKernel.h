// The engine's kernel, compiled once per instruction set by the file that includes it, inside the
// namespace KAVREL_KERNEL_NAMESPACE (an SSE2 build and an AVX2/FMA build). Everything here has
// internal linkage and calls no inline function or template of a header outside the kernel:
// copies built for different processors must never be merged by the linker.
//
// A block runs in chunks; each chunk in passes over small local arrays:
//   1. noise, clean inputs, the key, the gliding input and output gains (many at a time);
//   2. the key filters and the mean square (recursions, in groups of four samples with each
//      filter two groups behind the one before, so that their latencies overlap);
//   3. the detected levels in dB (many at a time);
//   4. zone, target gain and coefficients (many at a time), then the envelope (recursion);
//   5. the gains as factors (many at a time);
//   6. delay lines, gains applied, the limiter's envelope (recursion) and curve, the outputs.
// The chunks overlap: the envelope of one chunk runs in the same loop as the key path of the
// next, two independent recursions side by side.
//
// Three layers, each a header of its own: the vectors (KavrelKernelVectors.h), the decibel
// forms on them (KavrelKernelDecibels.h), and the engine here.
#include <cstdint>

#include "Kavrel/Source/KavrelEngine.h"
#include "Kavrel/Source/KavrelKernelDecibels.h"

#ifndef KAVREL_KERNEL_NAMESPACE
#error "KAVREL_KERNEL_NAMESPACE names the copy of the kernel"
#endif

namespace KAVREL_KERNEL_NAMESPACE {
namespace {

constexpr std::int32_t kChunk = kKavrelChunk;
constexpr double kKeyFloor = 1e-10;        // keeps the detector off zero in silence
constexpr double kMeanSquareFloor = 1e-30; // keeps its single-precision copy normal
constexpr float kLimiterKnee = 0.70795f;   // about -3 dB
constexpr float kLimiterSoftStart = 0.5f;
constexpr float kLimiterCurveEnd = 1.5f;
constexpr float kLimiterCeiling = 1.0f;
constexpr float kLimiterEnvelopeFloor = 1e-6f;
// Host samples beyond this magnitude are clipped to it (about +180 dBFS): no gain of the path
// can then overflow a running state.
constexpr float kInputLimit = 1e9f;
constexpr std::int32_t kAuditionOff = 0, kAuditionKeyIn = 1, kAuditionKeyOut = 2, kAuditionProcessedKey = 3;

// --- Denormal noise: the process-wide sequence, kWF steps at a time -------------------------------

constexpr std::uint32_t kNoiseMul = 1234567u, kNoiseAdd = 890123u;
struct NoiseJump {
    std::uint32_t mul = 1, add = 0;
};
constexpr NoiseJump Jump(std::int32_t steps) {
    NoiseJump j;
    for (std::int32_t i = 0; i < steps; ++i) {
        j.mul = j.mul * kNoiseMul;
        j.add = j.add * kNoiseMul + kNoiseAdd;
    }
    return j;
}
// Lane j of a vector of seeds is j + 1 steps ahead of the seed it starts from.
struct NoiseLanes {
    std::uint32_t mul[kWF] = {}, add[kWF] = {};
};
constexpr NoiseLanes MakeNoiseLanes() {
    NoiseLanes lanes;
    for (std::int32_t j = 0; j < kWF; ++j) {
        lanes.mul[j] = Jump(j + 1).mul;
        lanes.add[j] = Jump(j + 1).add;
    }
    return lanes;
}
constexpr NoiseLanes kNoiseLanes = MakeNoiseLanes();

// noises[k] for k < count rounded up to kWF; returns the seed after count steps.
std::uint32_t MakeNoise(std::uint32_t seed, float* noises, std::int32_t count) {
    alignas(32) std::uint32_t seeds[kChunk];
    VI s = AddI(MulLoI(SetI(seed), LoadI(kNoiseLanes.mul)), LoadI(kNoiseLanes.add));
    const VI stepMul = SetI(Jump(kWF).mul), stepAdd = SetI(Jump(kWF).add);
    const VI bitsMask = SetI(0x9E7F0000u), exponent = SetI(0x1E000000u);
    for (std::int32_t k = 0; k < count; k += kWF) {
        StoreI(seeds + k, s);
        StoreF(noises + k, AsF(OrI(AndI(s, bitsMask), exponent)));
        s = AddI(MulLoI(s, stepMul), stepAdd);
    }
    return seeds[count - 1];
}

// NaN, infinities and denormal numbers count as silence (one NaN would otherwise stay in the
// detector for good; denormals are slow to compute with); the rest is clipped to kInputLimit.
// Integer tests only, so that a denormal never reaches the floating-point unit.
inline VF CleanSamples(VF x) {
    const VI exponent = AndI(AsI(x), SetI(0x7F800000u));
    const VI bad = OrI(EqI(exponent, SetI(0u)), EqI(exponent, SetI(0x7F800000u)));
    const VF v = AsF(AndNotI(bad, AsI(x)));
    return MinVF(MaxVF(v, SetF(-kInputLimit)), SetF(kInputLimit));
}

// --- Key filters ----------------------------------------------------------------------------------

// One key filter's direct-form recursion in locals: its feed-forward sums (ten times the noise
// included, which keeps the output state off denormal numbers) are made a vector at a time, the
// feedback sample by sample, each term one multiply-add. x1 and x2 hold the last two inputs
// between chunks.
struct KeyFilter {
    double b0 = 0, b1 = 0, b2 = 0, na1 = 0, na2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Load(const FilterBlock& f) {
        b0 = f.b0;
        b1 = f.b1;
        b2 = f.b2;
        na1 = -f.a1;
        na2 = -f.a2;
        x1 = f.x1;
        x2 = f.x2;
        y1 = f.y1;
        y2 = f.y2;
    }
    void Store(FilterBlock& f) const {
        f.x1 = float(x1);
        f.x2 = float(x2);
        f.y1 = y1;
        f.y2 = y2;
    }
    // The feedback on a feed-forward sum made beforehand.
    double Recur(double feedForward) {
        const double y = MulAdd(na1, y1, MulAdd(na2, y2, feedForward));
        y2 = y1;
        y1 = y;
        return y;
    }
};

// --- One block ------------------------------------------------------------------------------------

template <std::int32_t Channels, std::int32_t Filters>
struct Engine {
    KavrelEngineState& st;
    KavrelBlock& b;

    // Chunk arrays, padded so that whole vectors fit. A pass that writes only a chunk's samples
    // zeroes the padding that a later pass reads.
    alignas(32) float noises[kChunk];
    alignas(32) float noises10[kChunk];
    // Two slots of what the next chunk's first passes write while this chunk's last ones still
    // read it.
    alignas(32) float drySlots[2][Channels][kChunk];
    alignas(32) float outsSlots[2][Channels][kChunk];
    alignas(32) float outGainsSlots[2][kChunk];
    float (*dry)[kChunk] = drySlots[0];
    float (*outs)[kChunk] = outsSlots[0];
    float* outGains = outGainsSlots[0];
    alignas(32) float side[kChunk];
    // The key before the filters, with the two samples before the chunk in front.
    alignas(32) double keyBuffer[kChunk + 8];
    double* const keys = keyBuffer + 4;
    alignas(32) double feedForward[kChunk];
    alignas(32) double stageBuffer[3][kChunk + 8];
    alignas(32) double keyFactors[kChunk];
    alignas(32) float inGains[kChunk];
    alignas(32) float processedKeys[kChunk];
    alignas(32) float meanSquares[kChunk];
    alignas(32) float magnitudes[kChunk];
    alignas(32) float linears[kChunk];
    alignas(32) float levels[kChunk];
    alignas(32) float targets[kChunk];
    alignas(32) float attackF[kChunk];
    alignas(32) float releaseF[kChunk];
    alignas(32) double attacks[kChunk];
    alignas(32) double releases[kChunk];
    alignas(32) double releasesHeld[kChunk];
    alignas(32) double attackKeeps[kChunk];
    alignas(32) double releaseKeeps[kChunk];
    alignas(32) double releaseHeldKeeps[kChunk];
    alignas(32) float gains[kChunk];
    // Per sample the level and the target gain side by side, then the envelope's state after it.
    alignas(32) double envelopeInputs[2 * kChunk];
    alignas(32) double envelopeStates[2 * kChunk];
    alignas(32) float delayed[Channels][kChunk];
    alignas(32) float delayedLevels[kChunk];
    alignas(32) float ys[Channels][kChunk];
    alignas(32) float limiterIn[Channels * kChunk];
    alignas(32) float limiterEnv[Channels * kChunk];

    KeyFilter filter[3];
    float thresholds[8] = {};
    float maxLevel = -1000.0f, gainAtMaxLevel = -1000.0f, maxOutput = 0.0f, lowestGain = 0.0f, highestGain = 0.0f;
    float inPeak[Channels] = {}, outPeak[Channels] = {};
    bool writeProcessed = false;

    Engine(KavrelEngineState& state, KavrelBlock& block) : st(state), b(block) {}

    void Run() {
        for (std::int32_t i = 0; i < Filters; ++i)
            filter[i].Load(*b.filters[i]);
        for (std::int32_t j = 0; j < 5; ++j)
            thresholds[j] = j >= b.firstActive && j <= b.top ? b.tableIn[j] : __builtin_inff();
        writeProcessed = b.audition == kAuditionOff || b.audition == kAuditionProcessedKey;
        // The chunks overlap: while the key path of one runs, the envelope of the one before it
        // rides along (two independent recursions side by side), then that one's outputs follow.
        const std::int32_t chunks = (b.frames + kChunk - 1) / kChunk;
        for (std::int32_t n = 0; n < chunks; ++n) {
            UseSlot(n);
            Inputs(n * kChunk, Count(n), Padded(n));
            if (n == 0) {
                NoJob none;
                KeyFront(Count(n), none);
            } else {
                EnvelopeJob job(*this, Count(n - 1));
                KeyFront(Count(n), job);
                job.Finish();
                Back(n - 1);
            }
            UseSlot(n);
            KeyRest(Count(n));
            Levels(Padded(n));
            GainLaw(n * kChunk, Count(n), Padded(n));
        }
        if (chunks > 0) {
            EnvelopeJob job(*this, Count(chunks - 1));
            for (std::int32_t g = 0; g < kChunk / kGroup; ++g)
                job.Group(g);
            job.Finish();
            Back(chunks - 1);
        }
        for (std::int32_t i = 0; i < Filters; ++i)
            filter[i].Store(*b.filters[i]);
        b.maxLevel = maxLevel;
        b.gainAtMaxLevel = gainAtMaxLevel;
        b.maxOutput = maxOutput;
        b.lowestGain = lowestGain;
        b.highestGain = highestGain;
        for (std::int32_t c = 0; c < Channels; ++c) {
            b.inPeak[c] = inPeak[c];
            b.outPeak[c] = outPeak[c];
        }
    }

    std::int32_t Count(std::int32_t n) const { return MinI(kChunk, b.frames - n * kChunk); }
    std::int32_t Padded(std::int32_t n) const { return RoundUp(Count(n), kWF); }
    void UseSlot(std::int32_t n) {
        dry = drySlots[n & 1];
        outs = outsSlots[n & 1];
        outGains = outGainsSlots[n & 1];
    }
    // The gains as factors, then the outputs, of chunk n.
    void Back(std::int32_t n) {
        UseSlot(n);
        Gains(Count(n), Padded(n));
        Outputs(n * kChunk, Count(n), Padded(n));
    }

    // Pass 1. Inputs are read before anything is written: the host may process in place.
    void Inputs(std::int32_t start, std::int32_t count, std::int32_t padded) {
        b.seed = MakeNoise(b.seed, noises, padded);
        for (std::int32_t c = 0; c < Channels; ++c) {
            CopyFloats(dry[c], b.in[c] + start, count);
            ZeroFloats(dry[c] + count, padded - count);
        }
        const bool sideChain = b.keyIsSideChain && b.sideChain;
        if (sideChain) {
            CopyFloats(side, b.sideChain + start, count);
            ZeroFloats(side + count, padded - count);
        }
        for (std::int32_t k = 0; k < padded; k += kWF) {
            for (std::int32_t c = 0; c < Channels; ++c)
                StoreF(dry[c] + k, CleanSamples(LoadF(dry[c] + k)));
            if (sideChain)
                StoreF(side + k, CleanSamples(LoadF(side + k)));
            StoreF(noises10 + k, MulF(LoadF(noises + k), SetF(10.0f)));
        }

        // The key before its filters.
        const float* source = sideChain ? side : (b.keyChannel >= 0 ? dry[b.keyChannel] : dry[0]);
        const bool mean = !b.keyIsSideChain && b.keyChannel < 0;
        const VD scale = SetD(mean ? 1.0 / Channels : 1.0), floor = SetD(kKeyFloor);
        keys[-1] = filter[0].x1;
        keys[-2] = filter[0].x2;
        for (std::int32_t k = 0; k < padded; k += kWD) {
            VD sum = LoadFD(source + k);
            if (Channels == 2 && mean)
                sum = AddD(sum, LoadFD(dry[Channels - 1] + k));
            const VD key = AddD(AddD(MulD(sum, scale), LoadFD(noises + k)), floor);
            StoreD(keys + k, key);
            if (b.audition == kAuditionKeyIn)
                for (std::int32_t c = 0; c < Channels; ++c)
                    StoreDF(outs[c] + k, key);
        }

        // The input and output gains glide to their targets: in closed form, from the powers of
        // the smoothing's pole.
        const double* powers = st.smoothingPowers;
        const double inTarget = b.inputGain, outTarget = b.outputGain;
        const double inDistance = st.inputGain - inTarget;
        const bool processedKey = b.audition == kAuditionProcessedKey;
        // Auditioning the processed key, the output gain restarts from 1 at every sample.
        const double outDistance = processedKey ? 1.0 - outTarget : st.outputGain - outTarget;
        const VD inT = SetD(inTarget), inD = SetD(inDistance), outT = SetD(outTarget), outD = SetD(outDistance);
        const VD keyGain = SetD(b.keyGain);
        if (inDistance == 0.0 && outDistance == 0.0) {
            // Settled: the targets themselves.
            const VD keyFactor = b.keyIsSideChain ? keyGain : MulD(keyGain, inT);
            const VF in = SetF(float(inTarget)), out = SetF(processedKey ? 1.0f : float(outTarget));
            for (std::int32_t k = 0; k < padded; k += kWD)
                StoreD(keyFactors + k, keyFactor);
            for (std::int32_t k = 0; k < padded; k += kWF) {
                StoreF(inGains + k, in);
                StoreF(outGains + k, out);
            }
            st.outputGain = processedKey ? 1.0 : st.outputGain;
            return;
        }
        for (std::int32_t k = 0; k < padded; k += kWD) {
            // The key takes the input gain before this sample's step, the audio the one after it.
            const VD before = AddD(inT, MulD(inD, LoadD(powers + k)));
            const VD p = LoadD(powers + k + 1);
            const VD in = AddD(inT, MulD(inD, p));
            StoreD(keyFactors + k, b.keyIsSideChain ? keyGain : MulD(keyGain, before));
            StoreDF(inGains + k, in);
            StoreDF(outGains + k, processedKey ? SetD(1.0) : AddD(outT, MulD(outD, p)));
        }
        st.inputGain = Settle(inTarget, inDistance * powers[count]);
        st.outputGain = processedKey ? 1.0 : Settle(outTarget, outDistance * powers[count]);
    }

    // The target once the distance is lost in its rounding (and long before it would turn
    // denormal).
    static double Settle(double target, double distance) {
        return AbsD(distance) <= 1e-12 * AbsD(target) + 1e-30 ? target : target + distance;
    }

    // Pass 2, in groups of four samples: in turn i filter j works group i - 2j and the detector
    // follows the last filter by one group, so the recursions are independent within a turn and
    // their latencies overlap; a stage reads what the one before it wrote two turns earlier, long
    // enough ago to come straight from the cache. The feed-forward sums and the detector's products
    // go a vector at a time; in the steady turns of the AVX2 build the three filters' recursions
    // are the lanes of one vector.
    static constexpr std::int32_t kGroup = 4;
    static constexpr std::int32_t kLag = 2;
    static_assert(kGroup % kWD == 0);
    // The group stage s (filters 0..2, then the detector) works in turn i: i - Offset(s).
    static constexpr std::int32_t Offset(std::int32_t stage) {
        return stage < Filters ? kLag * stage : (Filters == 0 ? 0 : kLag * (Filters - 1) + 1);
    }
    static constexpr std::int32_t kDepth = Offset(Filters);

    // A filter's feed-forward sum at k from its input line `in` (which has its two samples
    // before the chunk in front).
    static double FeedForwardAt(const KeyFilter& f, const double* in, const float* noise10, std::int32_t k) {
        return MulAdd(f.b2, in[k - 2], MulAdd(f.b1, in[k - 1], MulAdd(f.b0, in[k], double(noise10[k]))));
    }

    // Filter j >= 1's feed-forward sums over group g, from the previous filter's outputs.
    __attribute__((always_inline)) inline void GroupSums(const KeyFilter& f, const double* in, std::int32_t g,
                                                         double* sums) const {
        const VD b0 = SetD(f.b0), b1 = SetD(f.b1), b2 = SetD(f.b2);
#pragma GCC unroll 4
        for (std::int32_t j = 0; j < kGroup; j += kWD) {
            const std::int32_t k = g * kGroup + j;
            VD t = MulAddD(b0, LoadD(in + k), LoadFD(noises10 + k));
            t = MulAddD(b1, LoadD(in + k - 1), t);
            t = MulAddD(b2, LoadD(in + k - 2), t);
            StoreD(sums + j, t);
        }
    }

    // The detector over group g of the filtered key: its products a vector at a time, the mean
    // square sample by sample.
    template <bool StoreKeys>
    __attribute__((always_inline)) inline void DetectGroup(const double* filtered, double& meanSquare, double keep,
                                                           double gain, std::int32_t g) {
        alignas(32) double squares[kGroup];
        double means[kGroup];
#pragma GCC unroll 4
        for (std::int32_t j = 0; j < kGroup; j += kWD) {
            const std::int32_t k = g * kGroup + j;
            const VD key = MulD(LoadD(filtered + k), LoadD(keyFactors + k));
            StoreD(squares + j, MulD(MulD(key, key), SetD(gain)));
            StoreDF(magnitudes + k, AbsD(key));
            if constexpr (StoreKeys)
                StoreDF(processedKeys + k, key);
        }
#pragma GCC unroll 4
        for (std::int32_t j = 0; j < kGroup; ++j) {
            meanSquare = MulAdd(meanSquare, keep, squares[j]);
            means[j] = meanSquare;
        }
        // Gathered in registers: a vector load of values just stored one by one would wait.
        float* const to = meanSquares + g * kGroup;
#if defined(__AVX2__)
        StoreDF(to, MaxDV(_mm256_set_pd(means[3], means[2], means[1], means[0]), SetD(kMeanSquareFloor)));
#else
        StoreDF(to, MaxDV(_mm_set_pd(means[1], means[0]), SetD(kMeanSquareFloor)));
        StoreDF(to + 2, MaxDV(_mm_set_pd(means[3], means[2]), SetD(kMeanSquareFloor)));
#endif
    }

    template <bool StoreKeys>
    void DetectAt(const double* filtered, double& meanSquare, double keep, double gain, std::int32_t k) {
        const double key = filtered[k] * keyFactors[k];
        if constexpr (StoreKeys)
            processedKeys[k] = float(key);
        meanSquare = MulAdd(meanSquare, keep, key * key * gain);
        meanSquares[k] = float(MaxD(meanSquare, kMeanSquareFloor));
        magnitudes[k] = float(AbsD(key));
    }

    // Turn i with each stage that has a group to work on, stage by stage.
    template <bool StoreKeys>
    __attribute__((always_inline)) inline void Turn(std::int32_t i, std::int32_t groups, KeyFilter* f,
                                                    double& meanSquare, double keep, double gain, double* const* out,
                                                    const double* filtered) {
        for (std::int32_t s = 0; s < Filters; ++s) {
            const std::int32_t g = i - Offset(s);
            if (g < 0 || g >= groups)
                continue;
            alignas(32) double sums[kGroup];
            if (s == 0)
                for (std::int32_t j = 0; j < kGroup; ++j)
                    sums[j] = feedForward[g * kGroup + j];
            else
                GroupSums(f[s], out[s - 1], g, sums);
#pragma GCC unroll 4
            for (std::int32_t j = 0; j < kGroup; ++j)
                out[s][g * kGroup + j] = f[s].Recur(sums[j]);
        }
        const std::int32_t g = i - Offset(Filters);
        if (g >= 0 && g < groups)
            DetectGroup<StoreKeys>(filtered, meanSquare, keep, gain, g);
    }

#if defined(__AVX2__)
    // 4 x 4 transpose: rows a, b, c, d become columns.
    static __attribute__((always_inline)) inline void Transpose(VD& a, VD& b, VD& c, VD& d) {
        const VD t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
        const VD t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
        a = _mm256_permute2f128_pd(t0, t2, 0x20);
        b = _mm256_permute2f128_pd(t1, t3, 0x20);
        c = _mm256_permute2f128_pd(t0, t2, 0x31);
        d = _mm256_permute2f128_pd(t1, t3, 0x31);
    }

    // A steady turn (every stage at work, two or three filters): the filters' recursions as the
    // lanes of one vector (lane j: filter j's output before in `last`, the one before in `before`).
    template <bool StoreKeys>
    __attribute__((always_inline)) inline void LanesTurn(std::int32_t i, KeyFilter* f, VD& last, VD& before, VD na1,
                                                         VD na2, double& meanSquare, double keep, double gain,
                                                         double* const* out, const double* filtered) {
        alignas(32) double sums1[kGroup], sums2[kGroup];
        const std::int32_t g0 = i, g1 = i - Offset(1), g2 = i - Offset(2);
        VD s0 = LoadD(feedForward + g0 * kGroup);
        GroupSums(f[1], out[0], g1, sums1);
        VD s1 = LoadD(sums1);
        VD s2 = SetD(0.0);
        if constexpr (Filters >= 3) {
            GroupSums(f[2], out[1], g2, sums2);
            s2 = LoadD(sums2);
        }
        VD s3 = SetD(0.0);
        Transpose(s0, s1, s2, s3);
        VD y0 = MulAddD(na1, last, MulAddD(na2, before, s0));
        VD y1 = MulAddD(na1, y0, MulAddD(na2, last, s1));
        VD y2 = MulAddD(na1, y1, MulAddD(na2, y0, s2));
        VD y3 = MulAddD(na1, y2, MulAddD(na2, y1, s3));
        before = y2;
        last = y3;
        Transpose(y0, y1, y2, y3);
        StoreD(out[0] + g0 * kGroup, y0);
        StoreD(out[1] + g1 * kGroup, y1);
        if constexpr (Filters >= 3)
            StoreD(out[2] + g2 * kGroup, y2);
        DetectGroup<StoreKeys>(filtered, meanSquare, keep, gain, i - Offset(Filters));
    }
#endif

    template <bool StoreKeys, typename Job>
    void KeyLoop(std::int32_t count, Job& outerJob) {
        // The job's state in registers, not behind the reference.
        Job job = outerJob;
        double meanSquare = st.meanSquare;
        const double gain = st.rmsCoefficient, keep = 1.0 - st.rmsCoefficient;
        KeyFilter f[3] = {filter[0], filter[1], filter[2]};
        // Each filter's output line, its two samples before the chunk in front.
        double* const out[3] = {stageBuffer[0] + 4, stageBuffer[1] + 4, stageBuffer[2] + 4};
        out[0][-1] = f[1].x1;
        out[0][-2] = f[1].x2;
        out[1][-1] = f[2].x1;
        out[1][-2] = f[2].x2;
        const double* const filtered = Filters == 0 ? keys : out[Filters - 1];

        // Each turn takes a group of the job along.
        const std::int32_t groups = count / kGroup;
        std::int32_t turns = 0;
        if (groups > kDepth) {
            for (std::int32_t i = 0; i < kDepth; ++i, ++turns) {
                Turn<StoreKeys>(i, groups, f, meanSquare, keep, gain, out, filtered);
                job.Group(i);
            }
#if defined(__AVX2__)
            if constexpr (Filters >= 2) {
                VD last = _mm256_set_pd(0.0, f[2].y1, f[1].y1, f[0].y1);
                VD before = _mm256_set_pd(0.0, f[2].y2, f[1].y2, f[0].y2);
                const VD na1 = _mm256_set_pd(0.0, f[2].na1, f[1].na1, f[0].na1);
                const VD na2 = _mm256_set_pd(0.0, f[2].na2, f[1].na2, f[0].na2);
                for (std::int32_t i = kDepth; i < groups; ++i, ++turns) {
                    LanesTurn<StoreKeys>(i, f, last, before, na1, na2, meanSquare, keep, gain, out, filtered);
                    job.Group(i);
                }
                alignas(32) double lasts[4], befores[4];
                StoreD(lasts, last);
                StoreD(befores, before);
                for (std::int32_t s = 0; s < 3; ++s) {
                    f[s].y1 = lasts[s];
                    f[s].y2 = befores[s];
                }
            } else
#endif
            {
                for (std::int32_t i = kDepth; i < groups; ++i, ++turns) {
                    Turn<StoreKeys>(i, groups, f, meanSquare, keep, gain, out, filtered);
                    job.Group(i);
                }
            }
            for (std::int32_t i = groups; i < groups + kDepth; ++i, ++turns) {
                Turn<StoreKeys>(i, groups, f, meanSquare, keep, gain, out, filtered);
                job.Group(i);
            }
        } else {
            // Too few groups to fill the pipe: every turn, with the stages that have work.
            for (std::int32_t i = 0; i < groups + kDepth; ++i)
                Turn<StoreKeys>(i, groups, f, meanSquare, keep, gain, out, filtered);
        }
        for (std::int32_t g = turns; g < kChunk / kGroup; ++g)
            job.Group(g);
        // The rest of the chunk, stage after stage.
        const std::int32_t rest = groups * kGroup;
        if constexpr (Filters >= 1)
            for (std::int32_t k = rest; k < count; ++k)
                out[0][k] = f[0].Recur(feedForward[k]);
        for (std::int32_t s = 1; s < Filters; ++s)
            for (std::int32_t k = rest; k < count; ++k)
                out[s][k] = f[s].Recur(FeedForwardAt(f[s], out[s - 1], noises10, k));
        for (std::int32_t k = rest; k < count; ++k)
            DetectAt<StoreKeys>(filtered, meanSquare, keep, gain, k);

        // The filters' inputs went straight into their feed-forward sums.
        f[0].x1 = keys[count - 1];
        f[0].x2 = keys[count - 2];
        for (std::int32_t s = 1; s < Filters; ++s) {
            f[s].x1 = out[s - 1][count - 1];
            f[s].x2 = out[s - 1][count - 2];
        }
        filter[0] = f[0];
        filter[1] = f[1];
        filter[2] = f[2];
        st.meanSquare = meanSquare;
        outerJob = job;
        const std::int32_t padding = RoundUp(count, kWF) - count;
        ZeroFloats(meanSquares + count, padding);
        ZeroFloats(magnitudes + count, padding);
        ZeroFloats(processedKeys + count, padding);
    }

    // The first filter's feed-forward sums, many at a time (its inputs are all known).
    void FeedForward(std::int32_t padded) {
        const KeyFilter& f = filter[0];
        const VD b0 = SetD(f.b0), b1 = SetD(f.b1), b2 = SetD(f.b2);
        for (std::int32_t k = 0; k < padded; k += kWD) {
            VD t = MulAddD(b0, LoadD(keys + k), LoadFD(noises10 + k));
            t = MulAddD(b1, LoadD(keys + k - 1), t);
            t = MulAddD(b2, LoadD(keys + k - 2), t);
            StoreD(feedForward + k, t);
        }
    }

    template <typename Job>
    void KeyFront(std::int32_t count, Job& job) {
        if constexpr (Filters >= 1)
            FeedForward(RoundUp(count, kWF));
        if (b.audition >= kAuditionKeyOut)
            KeyLoop<true>(count, job);
        else
            KeyLoop<false>(count, job);
    }

    void KeyRest(std::int32_t count) {
        const std::int32_t padded = RoundUp(count, kWF);
        if (b.audition == kAuditionKeyOut)
            for (std::int32_t c = 0; c < Channels; ++c)
                CopyFloats(outs[c], processedKeys, count);
        // The delay lines' input: the input-gained audio, or the processed key itself.
        for (std::int32_t k = 0; k < padded; k += kWF) {
            const VF noise = LoadF(noises + k);
            if (b.audition == kAuditionProcessedKey) {
                const VF key = AddF(noise, LoadF(processedKeys + k));
                for (std::int32_t c = 0; c < Channels; ++c)
                    StoreF(dry[c] + k, key);
            } else {
                const VF gain = LoadF(inGains + k);
                for (std::int32_t c = 0; c < Channels; ++c)
                    StoreF(dry[c] + k, AddF(MulF(gain, LoadF(dry[c] + k)), noise));
            }
        }
    }

    // Pass 3.
    void Levels(std::int32_t padded) {
        for (std::int32_t k = 0; k < padded; k += kWF) {
            const VF rms = SqrtF(LoadF(meanSquares + k));
            StoreF(linears + k, b.rms ? rms : MaxVF(rms, LoadF(magnitudes + k)));
        }
        LinearToDecibelsChunk(linears, levels, padded);
    }

    // Pass 4a: the zone of each level (the active levels rise, so counting those at or below the
    // level finds it; none below the first active one), its target gain and coefficients.
    void GainLaw(std::int32_t start, std::int32_t count, std::int32_t padded) {
#if defined(__AVX2__)
        const VF inTable = LoadF(b.tableIn), outTable = LoadF(b.tableOut), slopeTable = LoadF(b.slopes);
        const VF attackTable = LoadF(b.attack), releaseTable = LoadF(b.release);
        const VI first = SetI(std::uint32_t(b.firstActive)), zero = SetI(0u);
        const VF firstIn = SetF(b.firstIn), gainBelow = SetF(b.gainBelow), cap = SetF(st.holdCap);
        const VF attackBound = SetF(b.attackBound), releaseBound = SetF(b.releaseBound);
        const VI lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const VI bounded = SetI(std::uint32_t(MinI(count, b.boundLast - start + 1)));
        for (std::int32_t k = 0; k < padded; k += kWF) {
            const VF level = LoadF(levels + k);
            VI below = zero;
            for (std::int32_t j = 0; j < 5; ++j)
                below = _mm256_sub_epi32(below, AsI(LeF(SetF(thresholds[j]), level)));
            const VI none = EqI(below, zero);
            const VI entry = AndNotI(none, AddI(first, below));
            const VI at = _mm256_max_epi32(_mm256_sub_epi32(entry, SetI(1u)), zero);
            const VF in = _mm256_permutevar8x32_ps(inTable, at);
            const VF curve = SubF(AddF(MulF(SubF(level, in), _mm256_permutevar8x32_ps(slopeTable, entry)),
                                       _mm256_permutevar8x32_ps(outTable, at)),
                                  level);
            const VF onCurve = _mm256_andnot_ps(AsF(none), GtF(level, firstIn));
            const VF target = AddF(SelectF(onCurve, curve, gainBelow), LoadF(noises + k));
            StoreF(targets + k, target);
            // Just after a curve change, the samples before `bounded` are held to the bounds.
            const VF bound = AsF(_mm256_cmpgt_epi32(bounded, AddI(lanes, SetI(std::uint32_t(k)))));
            VF attack = _mm256_permutevar8x32_ps(attackTable, entry);
            VF release = _mm256_permutevar8x32_ps(releaseTable, entry);
            attack = SelectF(bound, MinVF(attack, attackBound), attack);
            release = SelectF(bound, MinVF(release, releaseBound), release);
            StoreCoefficients(attacks + k, attackKeeps + k, attack);
            StoreCoefficients(releases + k, releaseKeeps + k, release);
            StoreCoefficients(releasesHeld + k, releaseHeldKeeps + k, MinVF(release, cap));
            StorePairs(envelopeInputs + 2 * k, _mm256_cvtps_pd(_mm256_castps256_ps128(level)),
                       _mm256_cvtps_pd(_mm256_castps256_ps128(target)));
            StorePairs(envelopeInputs + 2 * k + 2 * kWD, _mm256_cvtps_pd(_mm256_extractf128_ps(level, 1)),
                       _mm256_cvtps_pd(_mm256_extractf128_ps(target, 1)));
        }
#else
        for (std::int32_t k = 0; k < padded; ++k) {
            const float level = levels[k];
            std::int32_t below = 0;
            for (std::int32_t j = 0; j < 5; ++j)
                below += thresholds[j] <= level ? 1 : 0;
            const std::int32_t entry = below == 0 ? 0 : b.firstActive + below;
            const std::int32_t at = entry == 0 ? 0 : entry - 1;
            const bool onCurve = below != 0 && level > b.firstIn;
            const float curve = (level - b.tableIn[at]) * b.slopes[entry] + b.tableOut[at] - level;
            targets[k] = (onCurve ? curve : b.gainBelow) + noises[k];
            attackF[k] = b.attack[entry];
            releaseF[k] = b.release[entry];
        }
        // Just after a curve change, the bounds.
        const std::int32_t bounded = MinI(count, b.boundLast - start + 1);
        for (std::int32_t k = 0; k < bounded; ++k) {
            attackF[k] = MinF(attackF[k], b.attackBound);
            releaseF[k] = MinF(releaseF[k], b.releaseBound);
        }
        // The envelope's coefficients in double, each with its complement; its inputs in pairs.
        const VD cap = SetD(double(st.holdCap)), one = SetD(1.0);
        for (std::int32_t k = 0; k < padded; k += kWD) {
            const VD attack = LoadFD(attackF + k), release = LoadFD(releaseF + k);
            const VD held = MinD(release, cap);
            StoreD(attacks + k, attack);
            StoreD(releases + k, release);
            StoreD(releasesHeld + k, held);
            StoreD(attackKeeps + k, SubD(one, attack));
            StoreD(releaseKeeps + k, SubD(one, release));
            StoreD(releaseHeldKeeps + k, SubD(one, held));
            StorePairs(envelopeInputs + 2 * k, LoadFD(levels + k), LoadFD(targets + k));
        }
#endif
    }

#if defined(__AVX2__)
    // Eight coefficients in double, and their complements.
    static __attribute__((always_inline)) inline void StoreCoefficients(double* to, double* keeps, VF c) {
        const VD low = _mm256_cvtps_pd(_mm256_castps256_ps128(c));
        const VD high = _mm256_cvtps_pd(_mm256_extractf128_ps(c, 1));
        const VD one = SetD(1.0);
        StoreD(to, low);
        StoreD(to + kWD, high);
        StoreD(keeps, SubD(one, low));
        StoreD(keeps + kWD, SubD(one, high));
    }
#endif

    // Pass 4b: one envelope for level and gain (side by side in one register); the release is
    // held off for a while after a rise. Without branches, as the level crosses its smoothed
    // value at random: the three candidate steps are all taken and the right one chosen. Runs a
    // group of four samples at a time, alongside another chunk's key path.
    // A plain value: the key loop works on a copy of it in registers.
    struct EnvelopeJob {
        Engine* e;
        std::int32_t count;
        __m128d state, hold, holdLength, two, one;

        EnvelopeJob(Engine& engine, std::int32_t frames)
            : e(&engine), count(frames), state(_mm_set_pd(engine.st.previousGain, engine.st.smoothedLevel)),
              hold(_mm_set1_pd(double(engine.st.holdCounter))), holdLength(_mm_set1_pd(double(engine.st.holdLength))),
              two(_mm_set1_pd(2.0)), one(_mm_set1_pd(1.0)) {}

        __attribute__((always_inline)) inline void Step(std::int32_t k) {
            const __m128d input = _mm_load_pd(e->envelopeInputs + 2 * k);
            const __m128d below = _mm_cmplt_pd(input, state);
            const __m128d falling = _mm_unpacklo_pd(below, below);
            const __m128d held = _mm_cmpge_pd(hold, two);
            // state (1 - c) + input c: one multiply-add from the state for each coefficient.
            const __m128d attack =
                MulAdd2(state, _mm_load1_pd(e->attackKeeps + k), _mm_mul_pd(input, _mm_load1_pd(e->attacks + k)));
            const __m128d release =
                MulAdd2(state, _mm_load1_pd(e->releaseKeeps + k), _mm_mul_pd(input, _mm_load1_pd(e->releases + k)));
            const __m128d releaseHeld = MulAdd2(state, _mm_load1_pd(e->releaseHeldKeeps + k),
                                                _mm_mul_pd(input, _mm_load1_pd(e->releasesHeld + k)));
            state = Select2(falling, Select2(held, releaseHeld, release), attack);
            hold = Select2(falling, _mm_and_pd(held, _mm_sub_pd(hold, one)), holdLength);
            _mm_store_pd(e->envelopeStates + 2 * k, state);
        }
        __attribute__((always_inline)) inline void Group(std::int32_t g) {
            const std::int32_t from = g * kGroup;
            if (from + kGroup <= count) {
#pragma GCC unroll 4
                for (std::int32_t j = 0; j < kGroup; ++j)
                    Step(from + j);
            } else {
                for (std::int32_t k = from; k < count; ++k)
                    Step(k);
            }
        }
        void Finish() {
            e->st.smoothedLevel = _mm_cvtsd_f64(state);
            e->st.previousGain = _mm_cvtsd_f64(_mm_unpackhi_pd(state, state));
            e->st.holdCounter = std::int32_t(_mm_cvtsd_f64(hold));
            for (std::int32_t k = 2 * count; k < 2 * RoundUp(count, kWF); ++k)
                e->envelopeStates[k] = 0.0;
            e->EnvelopeMeters(count);
        }
    };

    // The block's highest level, with the target gain at its first sample.
    void EnvelopeMeters(std::int32_t count) {
        const std::int32_t whole = count / kWF * kWF;
        VF loud = SetF(maxLevel);
        for (std::int32_t k = 0; k < whole; k += kWF)
            loud = MaxVF(loud, LoadF(levels + k));
        float loudest = MaxOfLanes(loud);
        for (std::int32_t k = whole; k < count; ++k)
            loudest = MaxF(loudest, levels[k]);
        if (loudest > maxLevel) {
            // Its first sample.
            std::int32_t k = 0;
            const VF wanted = SetF(loudest);
            for (; k < whole; k += kWF) {
                const int found = MaskOfF(EqF(LoadF(levels + k), wanted));
                if (found != 0) {
                    k += __builtin_ctz(unsigned(found));
                    break;
                }
            }
            while (k + 1 < count && !(levels[k] == loudest))
                ++k;
            maxLevel = loudest;
            gainAtMaxLevel = targets[k];
        }
    }

    // The gains out of the envelope's states with the block's lowest and highest of them, then
    // as factors.
    void Gains(std::int32_t count, std::int32_t padded) {
        const std::int32_t whole = count / kWF * kWF;
        VF low = SetF(__builtin_inff()), high = SetF(-__builtin_inff());
        for (std::int32_t k = 0; k < padded; k += kWF) {
            const VF g = SecondsOfPairs(envelopeStates + 2 * k);
            StoreF(gains + k, g);
            if (k < whole) {
                low = MinVF(low, g);
                high = MaxVF(high, g);
            }
        }
        float lowest = -MaxOfLanes(XorF(low, SetF(-0.0f))), highest = MaxOfLanes(high);
        for (std::int32_t k = whole; k < count; ++k) {
            lowest = MinF(lowest, gains[k]);
            highest = MaxF(highest, gains[k]);
        }
        lowestGain = MinF(lowestGain, lowest - b.gainBelow);
        highestGain = MaxF(highestGain, highest - b.gainBelow);
        DecibelsToLinearChunk(gains, padded);
    }

    struct NoJob {
        void Group(std::int32_t) {}
    };

    static __m128d Select2(__m128d mask, __m128d a, __m128d b) {
#if defined(__AVX2__)
        return _mm_blendv_pd(b, a, mask);
#else
        return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
#endif
    }
    static __m128d MulAdd2(__m128d a, __m128d b, __m128d c) {
#if defined(__FMA__)
        return _mm_fmadd_pd(a, b, c);
#else
        return _mm_add_pd(_mm_mul_pd(a, b), c);
#endif
    }

    // Copies `count` samples between a chunk array and a ring of st.lineLength from `at` on.
    void ToRing(float* ring, std::int32_t at, const float* from, std::int32_t count) const {
        const std::int32_t first = MinI(count, st.lineLength - at);
        CopyFloats(ring + at, from, first);
        CopyFloats(ring, from + first, count - first);
    }
    void FromRing(float* to, const float* ring, std::int32_t at, std::int32_t count) const {
        const std::int32_t first = MinI(count, st.lineLength - at);
        CopyFloats(to, ring + at, first);
        CopyFloats(to + first, ring, count - first);
    }
    std::int32_t Wrap(std::int32_t p) const {
        return p >= st.lineLength ? p - st.lineLength : (p < 0 ? p + st.lineLength : p);
    }

    // Pass 6: look-ahead delay, gains, limiter and outputs.
    void Outputs(std::int32_t start, std::int32_t count, std::int32_t padded) {
        // A chunk's samples go in first: the lines are a chunk longer than the longest delay.
        const std::int32_t position = st.position;
        for (std::int32_t c = 0; c < Channels; ++c)
            ToRing(st.delay[c], position, dry[c], count);
        // The level line is written one place further on, so its delay is one sample longer.
        ToRing(st.levelDelay, Wrap(position + 1), linears, count);

        // The read position glides one sample per sample to its target.
        const std::int32_t target = b.targetOffset;
        std::int32_t offset = st.offset;
        if (offset == target) {
            const std::int32_t read = Wrap(position + offset);
            for (std::int32_t c = 0; c < Channels; ++c)
                FromRing(delayed[c], st.delay[c], read, count);
            FromRing(delayedLevels, st.levelDelay, read, count);
        } else {
            for (std::int32_t k = 0; k < count; ++k) {
                offset += offset < target ? 1 : (offset > target ? -1 : 0);
                std::int32_t read = position + k + offset;
                read = Wrap(read >= st.lineLength ? read - st.lineLength : read);
                for (std::int32_t c = 0; c < Channels; ++c)
                    delayed[c][k] = st.delay[c][read];
                delayedLevels[k] = st.levelDelay[read];
            }
        }
        st.offset = offset;
        st.position = Wrap(position + count);
        for (std::int32_t c = 0; c < Channels; ++c)
            ZeroFloats(delayed[c] + count, padded - count);
        ZeroFloats(delayedLevels + count, padded - count);

        VF maxOut = SetF(maxOutput);
        VF inMax[Channels], yMax[Channels];
        for (std::int32_t c = 0; c < Channels; ++c) {
            inMax[c] = SetF(inPeak[c]);
            yMax[c] = SetF(outPeak[c]);
        }
        for (std::int32_t k = 0; k < padded; k += kWF) {
            const VF gain = LoadF(gains + k);
            maxOut = MaxVF(maxOut, MulF(gain, LoadF(delayedLevels + k)));
            const VF total = MulF(gain, LoadF(outGains + k));
            for (std::int32_t c = 0; c < Channels; ++c) {
                const VF d = LoadF(delayed[c] + k);
                inMax[c] = MaxVF(inMax[c], AbsF(d));
                const VF y = MulF(d, total);
                yMax[c] = MaxVF(yMax[c], AbsF(y));
                StoreF(ys[c] + k, y);
            }
        }
        maxOutput = MaxOfLanes(maxOut);
        for (std::int32_t c = 0; c < Channels; ++c)
            inPeak[c] = MaxOfLanes(inMax[c]);

        // An idle limiter (its envelopes at rest, nothing above the knee) passes the chunk as it is.
        bool resting = true;
        float loudest = 0.0f;
        for (std::int32_t c = 0; c < Channels; ++c) {
            resting = resting && !(st.envelope[c] > kLimiterEnvelopeFloor);
            loudest = MaxF(loudest, MaxOfLanes(yMax[c]));
        }
        const bool limiting = b.limiter && !(resting && !(loudest > kLimiterKnee));
        if (limiting)
            Limiter(count, padded);

        for (std::int32_t c = 0; c < Channels; ++c) {
            if (limiting) {
                VF outMax = SetF(outPeak[c]);
                for (std::int32_t k = 0; k < padded; k += kWF)
                    outMax = MaxVF(outMax, AbsF(LoadF(ys[c] + k)));
                outPeak[c] = MaxOfLanes(outMax);
            } else {
                outPeak[c] = MaxOfLanes(yMax[c]);
            }
            // Bypassed: the delayed input; auditioning the key as it comes or leaves the filters:
            // the key written earlier; otherwise the processed audio.
            const float* source = b.bypass ? delayed[c] : (writeProcessed ? ys[c] : outs[c]);
            CopyFloats(b.out[c] + start, source, count);
        }
    }

    // The soft limiter, per channel with envelope e (0..1): above the knee e rises and blends the
    // curve 1 - (u - 1.5)^2 / 2 into the signal, which meets the line at 0.5 and reaches the
    // ceiling at 1.5; below it e falls. Nothing passes the ceiling. The recursion keeps only the
    // envelope (the channels side by side in one register); the curve follows many at a time.
    void Limiter(std::int32_t count, std::int32_t padded) {
        // Channels interleaved.
        for (std::int32_t k = 0; k < padded; k += 4) {
            if constexpr (Channels == 2) {
                const __m128 l = _mm_loadu_ps(ys[0] + k), r = _mm_loadu_ps(ys[1] + k);
                _mm_storeu_ps(limiterIn + 2 * k, _mm_unpacklo_ps(l, r));
                _mm_storeu_ps(limiterIn + 2 * k + 4, _mm_unpackhi_ps(l, r));
            } else {
                _mm_storeu_ps(limiterIn + k, _mm_loadu_ps(ys[0] + k));
            }
        }
        const __m128 knee = _mm_set1_ps(kLimiterKnee), end = _mm_set1_ps(kLimiterCurveEnd);
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(), floor = _mm_set1_ps(kLimiterEnvelopeFloor);
        const __m128 attack = _mm_set1_ps(b.limiterAttack), release = _mm_set1_ps(b.limiterRelease);
        // At the curve's end the envelope goes to 1: a step of 2 gets it there.
        const __m128 endStep = _mm_set1_ps(2.0f);
        __m128 e = _mm_setr_ps(st.envelope[0], Channels == 2 ? st.envelope[1] : 0.0f, 0.0f, 0.0f);
        for (std::int32_t k = 0; k < count; ++k) {
            const __m128 y = Channels == 2
                                 ? _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(limiterIn + 2 * k)))
                                 : _mm_load_ss(limiterIn + k);
            const __m128 u = _mm_and_ps(y, absMask);
            const __m128 above = _mm_cmpgt_ps(u, knee);
            const __m128 step = Select4(_mm_cmpge_ps(u, end), endStep, attack);
            const __m128 up = _mm_min_ps(_mm_add_ps(e, step), one);
            const __m128 down = Select4(_mm_cmpgt_ps(e, floor), _mm_max_ps(_mm_sub_ps(e, release), zero), e);
            const __m128 current = Select4(above, up, e);
            e = Select4(above, up, down);
            if constexpr (Channels == 2)
                _mm_store_sd(reinterpret_cast<double*>(limiterEnv + 2 * k), _mm_castps_pd(current));
            else
                _mm_store_ss(limiterEnv + k, current);
        }
        ZeroFloats(limiterEnv + Channels * count, Channels * (padded - count));
        st.envelope[0] = _mm_cvtss_f32(e);
        if constexpr (Channels == 2)
            st.envelope[1] = _mm_cvtss_f32(_mm_shuffle_ps(e, e, 1));

        // The curve, from each sample's envelope after its attack.
        const VF softStart = SetF(kLimiterSoftStart), vEnd = SetF(kLimiterCurveEnd), vOne = SetF(1.0f);
        const VF vFloor = SetF(kLimiterEnvelopeFloor), half = SetF(0.5f), ceiling = SetF(kLimiterCeiling);
        const VF sign = SetF(-0.0f);
        const std::int32_t total = Channels * padded;
        for (std::int32_t k = 0; k < total; k += kWF) {
            const VF y = LoadF(limiterIn + k);
            const VF env = LoadF(limiterEnv + k);
            const VF u = AbsF(y);
            const VF d = SubF(u, vEnd);
            const VF blend = AddF(MulF(SubF(vOne, MulF(MulF(d, d), half)), env), MulF(SubF(vOne, env), u));
            const VF curve = SelectF(GeF(u, vEnd), ceiling, SelectF(GtF(u, softStart), blend, u));
            const VF v = MinVF(SelectF(GtF(env, vFloor), curve, u), ceiling);
            StoreF(limiterIn + k, XorF(v, AndF(y, sign)));
        }
        // Back to one array per channel.
        for (std::int32_t k = 0; k < padded; k += 4) {
            if constexpr (Channels == 2) {
                const __m128 a = _mm_loadu_ps(limiterIn + 2 * k), c = _mm_loadu_ps(limiterIn + 2 * k + 4);
                _mm_storeu_ps(ys[0] + k, _mm_shuffle_ps(a, c, _MM_SHUFFLE(2, 0, 2, 0)));
                _mm_storeu_ps(ys[1] + k, _mm_shuffle_ps(a, c, _MM_SHUFFLE(3, 1, 3, 1)));
            } else {
                _mm_storeu_ps(ys[0] + k, _mm_loadu_ps(limiterIn + k));
            }
        }
    }

    static __m128 Select4(__m128 mask, __m128 a, __m128 b) {
#if defined(__AVX2__)
        return _mm_blendv_ps(b, a, mask);
#else
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
#endif
    }
};

template <std::int32_t Channels, std::int32_t Filters>
void ProcessBlock(KavrelEngineState& state, KavrelBlock& block) {
    Engine<Channels, Filters> engine(state, block);
    engine.Run();
}

constexpr KavrelKernel kKernel = {
    KAVREL_KERNEL_NAME,
    {{ProcessBlock<1, 0>, ProcessBlock<1, 1>, ProcessBlock<1, 2>, ProcessBlock<1, 3>},
     {ProcessBlock<2, 0>, ProcessBlock<2, 1>, ProcessBlock<2, 2>, ProcessBlock<2, 3>}},
    LinearToDecibelsChunk,
    DecibelsToLinearChunk,
};

} // namespace
} // namespace KAVREL_KERNEL_NAMESPACE
