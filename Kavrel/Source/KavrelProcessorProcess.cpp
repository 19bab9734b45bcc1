// KavrelProcessor: the audio path of one block, Reset and the zone lookup.
#include "Kavrel/Source/KavrelProcessor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Kavrel/Source/KavrelChunkDecibels.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/Decibels.h"
#include "VSTOrvak/Source/Filters.h"

namespace {

constexpr double kKeyFloor = 1e-10;      // keeps the detector off zero in silence
constexpr float kNoBound = 1000.0f;      // above every coefficient
constexpr float kLimiterKnee = 0.70795f; // about -3 dB
constexpr float kLimiterSoftStart = 0.5f;
constexpr float kLimiterCurveEnd = 1.5f;
constexpr float kLimiterCeiling = 1.0f;
constexpr float kLimiterEnvelopeFloor = 1e-6f;
constexpr float kLevelMeterFloor = -100.0f;
// Host samples beyond this magnitude are clipped to it (about +180 dBFS): no gain of the path
// can then overflow a running state.
constexpr float kInputLimit = 1e9f;

// A host sample as the engine takes it: NaN, infinities and denormal numbers count as silence
// (one NaN would otherwise stay in the detector for good; denormals are slow to compute with).
// Integer tests only, so a denormal never reaches the floating-point unit.
inline float CleanSample(float x) {
    const std::uint32_t exponent = std::bit_cast<std::uint32_t>(x) & 0x7F800000u;
    const float v = exponent != 0 && exponent != 0x7F800000u ? x : 0.0f;
    return std::min(std::max(v, -kInputLimit), kInputLimit);
}

// The soft limiter on one sample with its envelope e (0..1): above the knee e rises and blends
// the curve 1 - (u - 1.5)^2 / 2 into the signal, which meets the line at 0.5 and reaches the
// ceiling at 1.5; below it e falls. Nothing passes the ceiling. Written without branches.
inline float Limit(float y, float& e, float attackStep, float releaseStep) {
    const float u = std::fabs(y);
    const bool above = u > kLimiterKnee;
    float env = above ? std::min(e + attackStep, 1.0f) : e;
    const bool active = env > kLimiterEnvelopeFloor;
    const bool atEnd = u >= kLimiterCurveEnd;
    const float d = u - kLimiterCurveEnd;
    const float blend = (1.0f - d * d * 0.5f) * env + (1.0f - env) * u;
    float v = active ? (atEnd ? kLimiterCeiling : (u > kLimiterSoftStart ? blend : u)) : u;
    env = active && atEnd ? 1.0f : env;
    env = active && !above ? std::max(env - releaseStep, 0.0f) : env;
    env = v >= kLimiterCurveEnd ? 1.0f : env;
    v = std::min(v, kLimiterCeiling);
    e = env;
    // v >= 0: the sign of y by its bit, as a branch on it would be mispredicted at every turn.
    const std::uint32_t sign = std::uint32_t(0) - std::uint32_t(y < 0.0f);
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) ^ (sign & 0x80000000u));
}

// f(channel) for each channel with the channel as a constant, so that per-channel states in
// small arrays stay in registers.
template <std::int32_t Channels, typename F>
inline void ForEachChannel(F&& f) {
    f(std::integral_constant<std::int32_t, 0>{});
    if constexpr (Channels > 1)
        f(std::integral_constant<std::int32_t, 1>{});
    static_assert(Channels == 1 || Channels == 2);
}

} // namespace

// Everything a block reads, taken once at its start.
struct KavrelProcessor::BlockSettings {
    const IOMapTable* table = nullptr;
    std::int32_t firstActive = 0;
    std::int32_t top = 0;
    float firstIn = 0.0f;
    float gainBelow = 0.0f;
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    double keyGain = 1.0;
    bool rms = false;
    // The key: the side chain (or, without one, input 0 unscaled), input keyChannel alone, or
    // the mean of every input (keyChannel -1).
    std::int32_t keyChannel = -1;
    bool keyIsSideChain = false;
    const float* sideChain = nullptr;
    std::int32_t audition = 0;
    bool bypass = false;
    bool limiter = false;
    float limiterAttackStep = 1.0f;
    float limiterReleaseStep = 1.0f;
    std::int32_t numFilters = 0;
    FilterBlock filters[kNumKeyFilters] = {};
    float attack[8] = {};
    float release[8] = {};
    float attackBound = kNoBound;
    float releaseBound = kNoBound;
};

std::int32_t KavrelProcessor::FindZone(const IOMapTable& table, std::int32_t firstActive, std::int32_t top,
                                       float level) {
    std::int32_t zone = -1;
    for (std::int32_t j = firstActive; j <= top && table.in[static_cast<std::size_t>(j)] <= level; ++j)
        zone = j;
    return zone;
}

void KavrelProcessor::Reset() {
    for (auto& line : mDelayLines)
        std::fill(line.begin(), line.end(), 0.0f);
    std::fill(mLevelDelayLine.begin(), mLevelDelayLine.end(), 0.0f);
    mHoldCounter = 0;
    mPreviousGain = 0.0;
    mSmoothedLevel = -60.0;
    mMeanSquare = 0.0f;
    mWritePosition = mReadBase = 0;
    mLookAheadOffset = 0;
    std::fill(mLimiterEnvelopes.begin(), mLimiterEnvelopes.end(), 0.0f);
    for (auto& filters : mKeyFilters)
        for (Filter* filter : filters)
            if (filter)
                ResetFilterState(filter);
}

void KavrelProcessor::Process(float** in, float** out, const float* sideChain, std::int32_t frames, bool bypass) {
    if (frames < 0 || !in || !out)
        frames = 0;
    BlockSettings s;
    bool tableChanged = false;
    s.table = &mTables.TakeLatest(tableChanged);
    KavrelWorkspace* ws = GetWorkspace();

    // The curve just changed: attack and release are held to the bounds for a while.
    if (tableChanged)
        mBoundCounter = mBoundLength;
    if (mBoundCounter != 0) {
        s.attackBound = mAttackBound;
        s.releaseBound = mReleaseBound;
    }
    std::fill(mInputPeaks.begin(), mInputPeaks.end(), 0.0f);
    std::fill(mOutputPeaks.begin(), mOutputPeaks.end(), 0.0f);

    BlockMeters meters;
    if (ws && frames > 0) {
        s.firstActive = s.table->firstActiveZone;
        s.top = ws->GetTopBoundary();
        s.firstIn = s.table->in[static_cast<std::size_t>(s.firstActive)];
        s.gainBelow = s.table->gainBelow;
        s.inputGain = ws->GetInputGain();
        s.outputGain = ws->GetOutputGain();
        s.keyGain = DecibelsToLinear(ws->GetKeyGain());
        s.rms = ws->GetRMSController()->GetValue() != 0;
        const std::int32_t keyInput = ws->GetKeyInputController()->GetValue();
        if (keyInput == ws->GetExternalKeyIndex()) {
            s.keyIsSideChain = true;
            s.sideChain = sideChain;
            s.keyChannel = 0;
        } else if (keyInput >= 0 && keyInput < mNumChannels) {
            s.keyChannel = keyInput;
        }
        s.audition = std::clamp(mCommon->GetKeyAuditionController()->GetValue(), 0, 3);
        s.bypass = bypass;
        const std::int32_t speed = std::clamp(ws->GetLimiterSpeedController()->GetValue(), 0, kNumLimiterSpeeds - 1);
        s.limiter = speed != 0;
        s.limiterAttackStep = mLimiterSteps[speed][0];
        s.limiterReleaseStep = mLimiterSteps[speed][1];
        for (std::int32_t i = 0; i < kNumKeyFilters; ++i) {
            Filter* filter = ws->IsKeyFilterEnabled(i) ? CurrentKeyFilter(i) : nullptr;
            if (filter)
                s.filters[s.numFilters++] = FilterBlockView(filter);
        }
        const std::size_t entries = std::min(mAttackCoefficients.size(), std::size(s.attack));
        for (std::size_t k = 0; k < entries; ++k) {
            s.attack[k] = mAttackCoefficients[k].load(std::memory_order_relaxed);
            s.release[k] = mReleaseCoefficients[k].load(std::memory_order_relaxed);
        }

        // One loop per channel count and number of key filters, each with its state in registers.
        const bool stereo = mNumChannels == 2;
        switch (s.numFilters) {
        case 0: meters = stereo ? ProcessBlock<2, 0>(s, in, out, frames) : ProcessBlock<1, 0>(s, in, out, frames); break;
        case 1: meters = stereo ? ProcessBlock<2, 1>(s, in, out, frames) : ProcessBlock<1, 1>(s, in, out, frames); break;
        case 2: meters = stereo ? ProcessBlock<2, 2>(s, in, out, frames) : ProcessBlock<1, 2>(s, in, out, frames); break;
        default: meters = stereo ? ProcessBlock<2, 3>(s, in, out, frames) : ProcessBlock<1, 3>(s, in, out, frames); break;
        }
        for (std::int32_t i = 0; i < s.numFilters; ++i)
            StoreFilterBlock(s.filters[i]);
    }
    PostMeters(meters);
}

template <std::int32_t Channels, std::int32_t Filters>
KavrelProcessor::BlockMeters KavrelProcessor::ProcessBlock(BlockSettings& s, float** in, float** out,
                                                           std::int32_t frames) {
    BlockMeters m;
    // Settings and running state in locals for the loop: the output stores could otherwise
    // alias every float member and force reloads.
    double meanSquare = mMeanSquare;
    double smoothed = mSmoothedLevel;
    double previousGain = mPreviousGain;
    std::int32_t hold = mHoldCounter;
    double inGain = mInputGainState;
    double outGain = mOutputGainState;
    std::int32_t write = mWritePosition;
    std::int32_t readBase = mReadBase;
    std::int32_t offset = mLookAheadOffset;
    const std::int32_t targetOffset = mLookAheadTarget.load(std::memory_order_relaxed);
    std::int32_t boundCounter = mBoundCounter;
    float attackBound = s.attackBound;
    float releaseBound = s.releaseBound;
    // One named local per filter, so that their states stay in registers.
    FilterBlock filter0 = s.filters[0], filter1 = s.filters[1], filter2 = s.filters[2];
    float envelope[Channels];
    float* delay[Channels];
    float inPeak[Channels];
    float outPeak[Channels];
    for (std::int32_t c = 0; c < Channels; ++c) {
        envelope[c] = mLimiterEnvelopes[c];
        delay[c] = mDelayLines[c].data();
        inPeak[c] = outPeak[c] = 0.0f;
    }
    float* const levelDelay = mLevelDelayLine.data();
    const std::int32_t length = mDelayLength;
    // The table of a five-boundary map: six entries each.
    float tableIn[6] = {}, tableOut[6] = {}, slopes[6] = {}, attack[8], release[8];
    const std::size_t entries = std::min<std::size_t>(s.table->in.size(), 6);
    std::copy_n(s.table->in.data(), entries, tableIn);
    std::copy_n(s.table->out.data(), entries, tableOut);
    std::copy_n(s.table->slopes.data(), entries, slopes);
    std::copy_n(s.attack, 8, attack);
    std::copy_n(s.release, 8, release);
    const std::int32_t firstActive = s.firstActive;
    const std::int32_t top = s.top;
    // The active boundaries' levels; the others lie above every level (NaN included).
    float thresholds[5];
    for (std::int32_t j = 0; j < 5; ++j)
        thresholds[j] = j >= firstActive && j <= top ? tableIn[j] : std::numeric_limits<float>::infinity();
    const float firstIn = s.firstIn;
    const float gainBelow = s.gainBelow;
    const double inputGain = s.inputGain;
    const double outputGain = s.outputGain;
    const double keyGain = s.keyGain;
    const bool rmsMode = s.rms;
    const bool keyIsSideChain = s.keyIsSideChain;
    const float* const sideChain = s.sideChain;
    const std::int32_t keyChannel = s.keyChannel;
    const std::int32_t audition = s.audition;
    const bool bypass = s.bypass;
    const bool limiter = s.limiter;
    const float limiterAttack = s.limiterAttackStep;
    const float limiterRelease = s.limiterReleaseStep;
    const std::int32_t holdLength = mHoldLength;
    const float holdCap = mHoldReleaseCap;
    const double rmsCoefficient = mRMSCoefficient;
    const double smoothing = mGainSmoothingCoefficient;
    const double keyScale = keyChannel < 0 ? 1.0 / Channels : 1.0;
    const bool writeProcessed = audition == KavrelEditorCommon::kAuditionOff ||
                                audition == KavrelEditorCommon::kAuditionProcessedKey;
    float maxLevel = m.maxLevel, gainAtMaxLevel = m.gainAtMaxLevel, maxOutput = m.maxOutput;
    float lowestGain = m.lowestGain, highestGain = m.highestGain;
    std::uint32_t seed = LoadDenormalSeed();

    // The block runs in chunks, each in passes: the recursions (key path, envelope, delay and
    // limiter) stay sample by sample, while the decibel conversions between them, which are
    // long but independent from sample to sample, run back to back and overlap.
    constexpr std::int32_t kChunk = 64;
    // The gains are converted four at a time: lanes past the chunk's end read these zeros.
    float noises[kChunk], linears[kChunk], levels[kChunk], gains[kChunk] = {}, outGains[kChunk];
    double keys[kChunk], meanSquares[kChunk], magnitudes[kChunk];
    float delayInputs[Channels][kChunk];
    for (std::int32_t start = 0; start < frames; start += kChunk) {
        const std::int32_t count = std::min(kChunk, frames - start);

        // Pass 1: the clean inputs (kept in delayInputs until pass 2 scales them), the noise and
        // the key before its filters. Inputs are read before anything is written: the host may
        // process in place.
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t i = start + k;
            for (std::int32_t c = 0; c < Channels; ++c)
                delayInputs[c][k] = CleanSample(in[c][i]);
            const float noise = NextDenormalNoise(seed);
            noises[k] = noise;

            double keySum;
            if (keyIsSideChain)
                keySum = sideChain ? double(CleanSample(sideChain[i])) : double(delayInputs[0][k]);
            else if (keyChannel >= 0)
                keySum = delayInputs[keyChannel][k];
            else {
                keySum = delayInputs[0][k];
                for (std::int32_t c = 1; c < Channels; ++c)
                    keySum += delayInputs[c][k];
            }
            const double key = keySum * keyScale + double(noise) + kKeyFloor;
            keys[k] = key;
            if (audition == KavrelEditorCommon::kAuditionKeyIn)
                for (std::int32_t c = 0; c < Channels; ++c)
                    out[c][i] = float(key);
        }

        // Pass 2: the key filters, then the detector and the gain smoothing. Each stage works one
        // sample behind the stage before it, so the recursions of the stages are independent
        // within a step and their latencies overlap.
        for (std::int32_t step = 0; step < count + Filters; ++step) {
            if constexpr (Filters >= 1)
                if (step < count)
                    keys[step] = FilterProcessSample(filter0, keys[step], noises[step]);
            if constexpr (Filters >= 2)
                if (step >= 1 && step - 1 < count)
                    keys[step - 1] = FilterProcessSample(filter1, keys[step - 1], noises[step - 1]);
            if constexpr (Filters >= 3)
                if (step >= 2 && step - 2 < count)
                    keys[step - 2] = FilterProcessSample(filter2, keys[step - 2], noises[step - 2]);
            const std::int32_t k = step - Filters;
            if (k < 0)
                continue;
            const float noise = noises[k];
            double key = keys[k] * keyGain;
            if (!keyIsSideChain)
                key *= inGain;
            const float processedKey = float(key);
            if (audition >= KavrelEditorCommon::kAuditionKeyOut)
                for (std::int32_t c = 0; c < Channels; ++c)
                    out[c][start + k] = processedKey;
            meanSquare += (key * key - meanSquare) * rmsCoefficient;
            meanSquares[k] = meanSquare;
            magnitudes[k] = std::fabs(key);

            inGain += (inputGain - inGain) * smoothing;
            outGain += (outputGain - outGain) * smoothing;
            if (audition == KavrelEditorCommon::kAuditionProcessedKey) {
                outGain = 1.0;
                for (std::int32_t c = 0; c < Channels; ++c)
                    delayInputs[c][k] = noise + processedKey;
            } else {
                const float inGainNow = float(inGain);
                for (std::int32_t c = 0; c < Channels; ++c)
                    delayInputs[c][k] = inGainNow * delayInputs[c][k] + noise;
            }
            outGains[k] = float(outGain);
        }

        // Pass 3: the detected levels, linear and in dB.
        for (std::int32_t k = 0; k < count; ++k) {
            const double rms = std::sqrt(meanSquares[k]);
            linears[k] = float(rmsMode ? rms : std::max(rms, magnitudes[k]));
            levels[k] = FastLinearToDecibels(linears[k]);
        }

        // Pass 4: gain law and envelope.
        for (std::int32_t k = 0; k < count; ++k) {
            const float level = levels[k];
            // The zone the level lies in: the active levels rise, so counting those at or below
            // the level finds it without a branch; -1 below the first active one.
            std::int32_t below = 0;
            for (std::int32_t j = 0; j < 5; ++j)
                below += thresholds[j] <= level ? 1 : 0;
            const std::int32_t zone = below == 0 ? -1 : firstActive - 1 + below;
            const std::int32_t entry = zone + 1;
            const std::int32_t at = zone < 0 ? 0 : zone;
            const bool onCurve = zone >= 0 && level > firstIn;
            const float curve = (level - tableIn[at]) * slopes[entry] + tableOut[at] - level;
            const float target = (onCurve ? curve : gainBelow) + noises[k];
            const bool louder = level > maxLevel;
            maxLevel = louder ? level : maxLevel;
            gainAtMaxLevel = louder ? target : gainAtMaxLevel;

            // One envelope for level and gain; release held off for a while after a rise.
            const bool falling = level < smoothed;
            const std::int32_t held = hold - 1;
            const float releaseNow = release[entry];
            const float releaseHeld = held < 1 ? releaseNow : std::min(releaseNow, holdCap);
            const float coefficient =
                falling ? std::min(releaseHeld, releaseBound) : std::min(attack[entry], attackBound);
            hold = falling ? (held < 1 ? 0 : held) : holdLength;
            smoothed += (level - smoothed) * coefficient;
            previousGain += (target - previousGain) * coefficient;
            const float gain = float(previousGain);
            gains[k] = gain;
            const float relative = gain - gainBelow;
            lowestGain = std::min(lowestGain, relative);
            highestGain = std::max(highestGain, relative);

            const bool boundsOver = boundCounter < 1;
            attackBound = boundsOver ? kNoBound : attackBound;
            releaseBound = boundsOver ? kNoBound : releaseBound;
            boundCounter -= boundsOver ? 0 : 1;
        }

        // Pass 5: the gains as factors.
        FastDecibelsToLinearChunk(gains, count);

        // Pass 6: look-ahead delay, limiter and outputs.
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t i = start + k;
            for (std::int32_t c = 0; c < Channels; ++c)
                delay[c][write] = delayInputs[c][k];
            write = write + 1 == length ? 0 : write + 1;

            // The read position glides one sample per sample to its target.
            offset += offset < targetOffset ? 1 : (offset > targetOffset ? -1 : 0);
            std::int32_t read = readBase + offset;
            read += read < 0 ? length : (read >= length ? -length : 0);

            const float gainLinear = gains[k];
            levelDelay[write] = linears[k];
            maxOutput = std::max(maxOutput, gainLinear * levelDelay[read]);
            const float total = gainLinear * outGains[k];

            ForEachChannel<Channels>([&](auto channel) {
                constexpr std::int32_t c = decltype(channel)::value;
                const float dry = delay[c][read];
                float y = dry * total;
                inPeak[c] = std::max(inPeak[c], std::fabs(dry));
                if (limiter)
                    y = Limit(y, envelope[c], limiterAttack, limiterRelease);
                if (bypass)
                    out[c][i] = dry;
                else if (writeProcessed)
                    out[c][i] = y;
                outPeak[c] = std::max(outPeak[c], std::fabs(y));
            });
            readBase = readBase + 1 == length ? 0 : readBase + 1;
        }
    }

    StoreDenormalSeed(seed);
    s.filters[0] = filter0;
    s.filters[1] = filter1;
    s.filters[2] = filter2;
    m.maxLevel = maxLevel;
    m.gainAtMaxLevel = gainAtMaxLevel;
    m.maxOutput = maxOutput;
    m.lowestGain = lowestGain;
    m.highestGain = highestGain;
    mMeanSquare = float(meanSquare);
    mSmoothedLevel = smoothed;
    mPreviousGain = previousGain;
    mHoldCounter = hold;
    mInputGainState = inGain;
    mOutputGainState = outGain;
    mWritePosition = write;
    mReadBase = readBase;
    mLookAheadOffset = offset;
    mBoundCounter = boundCounter;
    for (std::int32_t c = 0; c < Channels; ++c) {
        mLimiterEnvelopes[c] = envelope[c];
        mInputPeaks[c] = inPeak[c];
        mOutputPeaks[c] = outPeak[c];
    }
    return m;
}

void KavrelProcessor::PostMeters(const BlockMeters& m) {
    const std::int32_t channels = std::min(mNumChannels, mCommon->GetNumMeterChannels());
    for (std::int32_t c = 0; c < channels; ++c) {
        mCommon->GetOutputMeter(c)->Post(mOutputPeaks[c]);
        mCommon->GetInputMeter(c)->Post(mInputPeaks[c]);
    }
    mCommon->GetLevelMeter(0)->Post(m.maxLevel);
    mCommon->GetLevelMeter(1)->Post(m.maxOutput);
    // The point on the transfer curve.
    mCommon->GetLevelMeter(2)->Post(m.maxLevel > kLevelMeterFloor ? m.maxLevel + m.gainAtMaxLevel : m.maxLevel);
    mCommon->GetGainMeter(false)->Post(m.lowestGain);
    mCommon->GetGainMeter(true)->Post(-m.highestGain);
}
