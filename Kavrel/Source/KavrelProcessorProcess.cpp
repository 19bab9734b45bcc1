// KavrelProcessor: the audio path of one block, Reset and the zone lookup.
#include "Kavrel/Source/KavrelProcessor.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

inline std::int32_t ZoneOf(const float* in, std::int32_t firstActive, std::int32_t top, float level) {
    std::int32_t zone = -1;
    for (std::int32_t j = firstActive; j <= top && in[j] <= level; ++j)
        zone = j;
    return zone;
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
    // The key: -1 the mean of every input, 0 .. channels - 1 one input, kSideChain the side chain.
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
    return ZoneOf(table.in.data(), firstActive, top, level);
}

void KavrelProcessor::Reset() {
    for (auto& line : mDelayLines)
        std::fill(line.begin(), line.end(), 0.0f);
    std::fill(mLevelDelayLine.begin(), mLevelDelayLine.end(), 0.0f);
    mHoldCounter = 0;
    mPreviousGain = 0.0f;
    mSmoothedLevel = -60.0f;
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

        meters = mNumChannels == 2 ? ProcessBlock<2>(s, in, out, frames) : ProcessBlock<1>(s, in, out, frames);
        for (std::int32_t i = 0; i < s.numFilters; ++i)
            StoreFilterBlock(s.filters[i]);
    }
    PostMeters(meters);
}

template <std::int32_t Channels>
KavrelProcessor::BlockMeters KavrelProcessor::ProcessBlock(BlockSettings& s, float** in, float** out,
                                                           std::int32_t frames) {
    BlockMeters m;
    // Running state in locals for the loop.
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
    float envelope[Channels];
    float* delay[Channels];
    float inPeak[Channels];
    float outPeak[Channels];
    for (std::int32_t c = 0; c < Channels; ++c) {
        envelope[c] = mLimiterEnvelopes[c];
        delay[c] = mDelayLines[c].data();
        inPeak[c] = outPeak[c] = 0.0f;
    }
    float* levelDelay = mLevelDelayLine.data();
    const std::int32_t length = mDelayLength;
    const float* tableIn = s.table->in.data();
    const float* tableOut = s.table->out.data();
    const float* slopes = s.table->slopes.data();
    const std::int32_t holdLength = mHoldLength;
    const float holdCap = mHoldReleaseCap;
    const double rmsCoefficient = mRMSCoefficient;
    const double smoothing = mGainSmoothingCoefficient;
    const double keyScale = s.keyChannel < 0 ? 1.0 / Channels : 1.0;
    const bool writeProcessed = s.audition == KavrelEditorCommon::kAuditionOff ||
                                s.audition == KavrelEditorCommon::kAuditionProcessedKey;
    std::uint32_t seed = LoadDenormalSeed();

    for (std::int32_t i = 0; i < frames; ++i) {
        // Inputs are read before anything is written: the host may process in place.
        float x[Channels];
        for (std::int32_t c = 0; c < Channels; ++c)
            x[c] = CleanSample(in[c][i]);
        const float noise = NextDenormalNoise(seed);

        // Key path, in double precision.
        double keySum;
        if (s.keyIsSideChain)
            keySum = s.sideChain ? double(CleanSample(s.sideChain[i])) : double(x[0]);
        else if (s.keyChannel >= 0)
            keySum = x[s.keyChannel];
        else {
            keySum = x[0];
            for (std::int32_t c = 1; c < Channels; ++c)
                keySum += x[c];
        }
        double key = keySum * keyScale + double(noise) + kKeyFloor;
        if (s.audition == KavrelEditorCommon::kAuditionKeyIn)
            for (std::int32_t c = 0; c < Channels; ++c)
                out[c][i] = float(key);
        for (std::int32_t f = 0; f < s.numFilters; ++f)
            key = FilterProcessSample(s.filters[f], key, noise);
        key *= s.keyGain;
        if (!s.keyIsSideChain)
            key *= inGain;
        const float processedKey = float(key);
        if (s.audition >= KavrelEditorCommon::kAuditionKeyOut)
            for (std::int32_t c = 0; c < Channels; ++c)
                out[c][i] = processedKey;
        const double magnitude = std::fabs(key);
        meanSquare += (key * key - meanSquare) * rmsCoefficient;
        const double rms = std::sqrt(meanSquare);
        const double linear = s.rms ? rms : std::max(rms, magnitude);
        const float level = FastLinearToDecibels(float(linear));

        // Gain smoothing and the delay input.
        inGain += (s.inputGain - inGain) * smoothing;
        outGain += (s.outputGain - outGain) * smoothing;
        if (s.audition == KavrelEditorCommon::kAuditionProcessedKey) {
            outGain = 1.0;
            for (std::int32_t c = 0; c < Channels; ++c)
                delay[c][write] = noise + processedKey;
        } else {
            const float inGainNow = float(inGain);
            for (std::int32_t c = 0; c < Channels; ++c)
                delay[c][write] = inGainNow * x[c] + noise;
        }
        if (++write == length)
            write = 0;

        // Gain law of the zone the level lies in.
        const std::int32_t zone = ZoneOf(tableIn, s.firstActive, s.top, level);
        float target = zone >= 0 && level > s.firstIn
                           ? (level - tableIn[zone]) * slopes[zone + 1] + tableOut[zone] - level
                           : s.gainBelow;
        target += noise;
        if (level > m.maxLevel) {
            m.maxLevel = level;
            m.gainAtMaxLevel = target;
        }

        // One envelope for level and gain; release held off for a while after a rise.
        float coefficient;
        if (level < smoothed) {
            const float release = s.release[zone + 1];
            if (--hold < 1) {
                hold = 0;
                coefficient = release;
            } else {
                coefficient = std::min(release, holdCap);
            }
            coefficient = std::min(coefficient, releaseBound);
        } else {
            coefficient = std::min(s.attack[zone + 1], attackBound);
            hold = holdLength;
        }
        smoothed += (level - smoothed) * coefficient;
        previousGain += (target - previousGain) * coefficient;
        const float gain = float(previousGain);
        const float relative = gain - s.gainBelow;
        m.lowestGain = std::min(m.lowestGain, relative);
        m.highestGain = std::max(m.highestGain, relative);

        // Look-ahead: the read position glides one sample per sample to its target.
        if (offset < targetOffset)
            ++offset;
        else if (offset > targetOffset)
            --offset;
        std::int32_t read = readBase + offset;
        if (read < 0)
            read += length;
        else if (read >= length)
            read -= length;

        const float gainLinear = FastDecibelsToLinear(gain);
        levelDelay[write] = float(linear);
        m.maxOutput = std::max(m.maxOutput, gainLinear * levelDelay[read]);
        const float total = gainLinear * float(outGain);

        for (std::int32_t c = 0; c < Channels; ++c) {
            const float dry = delay[c][read];
            float y = dry * total;
            inPeak[c] = std::max(inPeak[c], std::fabs(dry));
            if (s.limiter) {
                float e = envelope[c];
                const float u = std::fabs(y);
                float v = u;
                const bool aboveKnee = u > kLimiterKnee;
                if (aboveKnee)
                    e = std::min(e + s.limiterAttackStep, 1.0f);
                if (e > kLimiterEnvelopeFloor) {
                    if (u >= kLimiterCurveEnd) {
                        e = 1.0f;
                        v = kLimiterCeiling;
                    } else if (u > kLimiterSoftStart) {
                        const float d = u - kLimiterCurveEnd;
                        v = (1.0f - d * d * 0.5f) * e + (1.0f - e) * u;
                    }
                    if (!aboveKnee)
                        e = std::max(e - s.limiterReleaseStep, 0.0f);
                }
                if (v > kLimiterCeiling) {
                    if (v >= kLimiterCurveEnd)
                        e = 1.0f;
                    v = kLimiterCeiling;
                }
                y = y < 0.0f ? -v : v;
                envelope[c] = e;
            }
            if (s.bypass)
                out[c][i] = dry;
            else if (writeProcessed)
                out[c][i] = y;
            outPeak[c] = std::max(outPeak[c], std::fabs(y));
        }
        if (++readBase == length)
            readBase = 0;
        if (boundCounter < 1)
            attackBound = releaseBound = kNoBound;
        else
            --boundCounter;
    }

    StoreDenormalSeed(seed);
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
