// KavrelProcessor: the audio path of one block, Reset and the zone lookup.
#include "Kavrel/Source/KavrelProcessor.h"

#include <algorithm>

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTOrvak/Source/Decibels.h"
#include "VSTOrvak/Source/Filters.h"

namespace {

// At or below this level PostMeters leaves the gain out of the transfer curve point.
constexpr float kLevelMeterFloor = -100.0f;

} // namespace

// Finds the last boundary not above level, stopping at the first one that is, so the inputs must
// ascend. With inputs -60, -40, -20 and level -30 it returns 1; a level equal to a boundary
// belongs to the zone starting there. The result is -1 below the first active boundary or when
// firstActive exceeds top.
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
    mEngine.holdCounter = 0;
    mEngine.previousGain = 0.0;
    mEngine.smoothedLevel = -60.0;
    mEngine.meanSquare = 0.0;
    mEngine.position = 0;
    mEngine.offset = 0;
    mEngine.envelope[0] = mEngine.envelope[1] = 0.0f;
    // Covers the filters of every type, not just the selected ones; slots may be null.
    for (auto& filters : mKeyFilters)
        for (Filter* filter : filters)
            if (filter)
                ResetFilterState(filter);
}

void KavrelProcessor::Process(float** in, float** out, const float* sideChain, std::int32_t frames, bool bypass) {
    // Bad arguments become an empty block instead of an early return, so a new table is still
    // taken, its bound period still starts and the meters are still posted.
    if (frames < 0 || !in || !out)
        frames = 0;
    KavrelBlock block;
    bool tableChanged = false;
    const IOMapTable& table = mTables.TakeLatest(tableChanged);
    KavrelWorkspace* ws = GetWorkspace();

    // The curve just changed: attack and release are held to the bounds for a while.
    if (tableChanged)
        mBoundCounter = mBoundLength;
    // The counter is copied before this block's frames are subtracted at the end. With
    // mBoundLength 1000 and blocks of 400 frames, boundLast is 1000, 600, then 200, and the fourth
    // block has no bounds.
    if (mBoundCounter != 0) {
        block.attackBound = mAttackBound;
        block.releaseBound = mReleaseBound;
        // The bounds hold through the frame at which the counter runs out.
        block.boundLast = mBoundCounter;
    }

    if (ws && frames > 0) {
        block.frames = frames;
        block.in = in;
        block.out = out;
        block.firstActive = table.firstActiveZone;
        block.top = ws->GetTopBoundary();
        block.firstIn = table.in[static_cast<std::size_t>(block.firstActive)];
        block.gainBelow = table.gainBelow;
        // The table of a five-boundary map: six entries each.
        const std::size_t entries = std::min(table.in.size(), std::size(block.tableIn));
        // The count comes from table.in and block.tableIn but serves all three copies, so the out
        // and slopes arrays on both sides must be at least as long.
        std::copy_n(table.in.data(), entries, block.tableIn);
        std::copy_n(table.out.data(), entries, block.tableOut);
        std::copy_n(table.slopes.data(), entries, block.slopes);
        const std::size_t coefficients = std::min<std::size_t>(mAttackCoefficients.size(), std::size(block.attack));
        for (std::size_t k = 0; k < coefficients; ++k) {
            block.attack[k] = mAttackCoefficients[k].load(std::memory_order_relaxed);
            block.release[k] = mReleaseCoefficients[k].load(std::memory_order_relaxed);
        }
        block.inputGain = ws->GetInputGain();
        block.outputGain = ws->GetOutputGain();
        block.keyGain = DecibelsToLinear(ws->GetKeyGain());
        block.rms = ws->GetRMSController()->GetValue() != 0;
        const std::int32_t keyInput = ws->GetKeyInputController()->GetValue();
        // Tested before the channel range, so the external key wins if its index also fits a
        // channel. A value matching neither leaves the block's default key settings.
        if (keyInput == ws->GetExternalKeyIndex()) {
            block.keyIsSideChain = true;
            block.sideChain = sideChain;
            block.keyChannel = 0;
        } else if (keyInput >= 0 && keyInput < mNumChannels) {
            block.keyChannel = keyInput;
        }
        block.audition = std::clamp(mCommon->GetKeyAuditionController()->GetValue(), 0, 3);
        block.bypass = bypass;
        const std::int32_t speed = std::clamp(ws->GetLimiterSpeedController()->GetValue(), 0, kNumLimiterSpeeds - 1);
        // Speed 0 switches the limiter off; row 0 of the steps is copied all the same.
        block.limiter = speed != 0;
        block.limiterAttack = mLimiterSteps[speed][0];
        block.limiterRelease = mLimiterSteps[speed][1];
        block.targetOffset = mLookAheadTarget.load(std::memory_order_relaxed);
        // The block holds pointers into this local array, so it must live until the kernel
        // returns. Slots fill without gaps: with filters 0 and 2 enabled, they take slots 0 and 1
        // and numFilters is 2.
        FilterBlock filters[kNumKeyFilters];
        for (std::int32_t i = 0; i < kNumKeyFilters; ++i) {
            Filter* filter = ws->IsKeyFilterEnabled(i) ? CurrentKeyFilter(i) : nullptr;
            if (filter) {
                filters[block.numFilters] = FilterBlockView(filter);
                block.filters[block.numFilters] = &filters[block.numFilters];
                ++block.numFilters;
            }
        }
        block.seed = LoadDenormalSeed();

        // The first index picks the two-channel variant, with any other channel count using entry
        // 0; the second is the number of filters packed above, from 0 to kNumKeyFilters.
        mKernel->process[mNumChannels == 2 ? 1 : 0][block.numFilters](mEngine, block);

        // The seed and the filter views were worked on as local copies, so they are written back
        // here for the next block to continue from.
        StoreDenormalSeed(block.seed);
        for (std::int32_t i = 0; i < block.numFilters; ++i)
            StoreFilterBlock(filters[i]);
    }
    mBoundCounter = std::max(mBoundCounter - std::max(frames, 0), 0);
    PostMeters(block);
}

void KavrelProcessor::PostMeters(const KavrelBlock& m) {
    // Limited by both counts, so neither the meters nor the processor's channels are overrun.
    const std::int32_t channels = std::min(mNumChannels, mCommon->GetNumMeterChannels());
    for (std::int32_t c = 0; c < channels; ++c) {
        mCommon->GetOutputMeter(c)->Post(m.outPeak[c]);
        mCommon->GetInputMeter(c)->Post(m.inPeak[c]);
    }
    mCommon->GetLevelMeter(0)->Post(m.maxLevel);
    mCommon->GetLevelMeter(1)->Post(m.maxOutput);
    // The point on the transfer curve.
    mCommon->GetLevelMeter(2)->Post(m.maxLevel > kLevelMeterFloor ? m.maxLevel + m.gainAtMaxLevel : m.maxLevel);
    mCommon->GetGainMeter(false)->Post(m.lowestGain);
    // The sign is flipped, so a highest gain of 6 is posted as -6.
    mCommon->GetGainMeter(true)->Post(-m.highestGain);
}
