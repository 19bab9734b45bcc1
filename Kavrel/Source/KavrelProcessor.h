#pragma once
// The audio engine of one plug-in instance. Per sample: the key (both inputs mixed, one input or
// the side chain) through up to three key filters and the key gain, an RMS or peak detector, the
// zone gain law of the transfer curve, one attack/release envelope with hold and bounds, input
// and output gain smoothing, the look-ahead delay, a soft limiter with four speeds, bypass and
// key audition; meters once per block.
//
// Threads: Process runs on the audio thread and takes no lock. Everything else runs on the thread
// that changes settings (the editor's, or the host's parameter thread). The transfer curve
// arrives through the three curve-table slots, a key filter's settings through its editing set;
// attack and release coefficients, the current key filter types, the look-ahead target and the
// bound workspace are single atomic values. Construction, SetSampleRate and Reset must not run
// while a block is being processed.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "Kavrel/Source/IOMapTableSlots.h"
#include "Kavrel/Source/KavrelEngine.h"
#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"

class KavrelEditorCommon;
class KavrelWorkspace;
class PluginCore;
struct Filter;
struct FilterBank;
struct FilterList;

class KavrelProcessor : public MessagePublisher, public MessageSubscriber<KavrelProcessor> {
public:
    // Message class of the processor: 'kfrs', a key filter's response changed (a = 0..2, or -1
    // for all three; b = 0). Sent synchronously.
    static constexpr MsgClassRef kMsgClass = 'kvpm';
    static constexpr MsgCode kMsgKeyFilterResponse = 'kfrs';

    static constexpr std::int32_t kNumKeyFilters = 3;
    static constexpr std::int32_t kNumKeyFilterTypes = 7;
    static constexpr std::int32_t kNumLimiterSpeeds = 4;

    // Binds to the editor common's current workspace and sets up for 44100 Hz and 1024 frames.
    // plugin: the owning instance (services); channels: 1 or 2.
    KavrelProcessor(PluginCore* plugin, KavrelEditorCommon* common, std::int32_t channels);
    ~KavrelProcessor() override;

    KavrelProcessor(const KavrelProcessor&) = delete;
    KavrelProcessor& operator=(const KavrelProcessor&) = delete;

    // Recomputes everything that depends on the rate (the owner passes PluginCore's), then Reset.
    void SetSampleRate(float rate, std::int32_t blockSize);
    // Binds to the current workspace: coefficients, curve table, key filters, look-ahead target.
    void AttachToWorkspace();
    // Clears the running state (delay lines, detector, envelope, limiter, key filter states);
    // keeps the gain states and the bound counter.
    void Reset();

    // One block. in, out: one array of `frames` samples per channel (they may be the same
    // arrays); sideChain: one array or null; bypass: the output is the delayed, input-gained
    // input. Allocates nothing, takes no lock, raises nothing.
    void Process(float** in, float** out, const float* sideChain, std::int32_t frames, bool bypass);

    // The curve table and the per-zone coefficients (zone -1: all).
    // onlyWhenChanged: not when the map is the one the table was built from.
    // True when the tables were rebuilt (and both coefficient sets with them).
    bool RebuildIOMapTables(bool onlyWhenChanged = false);
    void ComputeAttackCoefficients(std::int32_t zone);
    void ComputeReleaseCoefficients(std::int32_t zone);
    void UpdateLookAheadTarget();
    // Brings everything the audio takes from the workspace up to date with it (curve table,
    // coefficients, key filter types and settings, look-ahead), for changes that were made
    // without announcements, as the host's are. Announces nothing.
    void FollowWorkspace();

    // The highest boundary j from firstActive upward whose input level is at or below level,
    // stopping at the first one above it; -1 when level is below boundary firstActive.
    static std::int32_t FindZone(const IOMapTable& table, std::int32_t firstActive, std::int32_t top, float level);

    // Key filters (index 0..2).
    Filter* GetKeyFilter(std::int32_t index, bool* enabledOut);
    void UpdateKeyFilterFrequency(std::int32_t index, bool notify);
    void UpdateKeyFilterGain(std::int32_t index, bool notify);
    void UpdateKeyFilterShape(std::int32_t index, bool notify);
    void UpdateKeyFilter(std::int32_t index, bool notify);
    void SelectKeyFilterType(std::int32_t index, bool syncWorkspace, bool notify);
    float ShapeToDisplay(std::int32_t index, float shape);
    float ShapeFromDisplay(std::int32_t index, float value);
    float GetKeyFilterShape(std::int32_t index);

    // --- Set-up values, for the owner, the editor and tests -------------------------------------
    float GetSampleRate() const { return mSampleRate; }
    std::int32_t GetBlockSize() const { return mBlockSize; }
    std::int32_t GetNumChannels() const { return mNumChannels; }
    KavrelWorkspace* GetWorkspace() const { return mWorkspace.load(std::memory_order_acquire); }
    // The length of every delay line: int(rate x 0.01f) (440 at 44100 Hz).
    std::int32_t GetDelayLength() const { return mDelayLength; }
    static std::int32_t DelayLengthForRate(float rate);
    // The delay that a look-ahead time gives at a rate, in samples: int(rate x time), at most
    // the delay length - 2. This, not int(rate x time), is the latency the audio really has.
    static std::int32_t LookAheadDelayForRate(float rate, float seconds);
    // The delay the look-ahead is gliding to (samples, >= 0) and the one applied now.
    std::int32_t GetLookAheadDelay() const { return -mLookAheadTarget.load(std::memory_order_relaxed); }
    std::int32_t GetCurrentLookAheadDelay() const { return -mEngine.offset; }
    float GetAttackCoefficient(std::int32_t entry) const;
    float GetReleaseCoefficient(std::int32_t entry) const;
    const IOMapTableSlots& GetCurveTables() const { return mTables; }
    // The kernel that Process runs (the fastest this processor has, unless told another); not
    // while a block is being processed.
    const KavrelKernel& GetKernel() const { return *mKernel; }
    void UseKernel(const KavrelKernel& kernel) { mKernel = &kernel; }

private:
    static constexpr std::int32_t kMaxBoundaries = 5;
    // What the curve table is built from.
    struct MapState {
        std::array<float, kMaxBoundaries> in{};
        std::array<float, kMaxBoundaries> out{};
        std::int32_t firstActive = -1;
        std::int32_t topRatioExtension = -1;
        bool operator==(const MapState&) const = default;
    };
    static MapState MapOf(const KavrelWorkspace& ws);
    void KeepKeyFilterFrequencies(float rate);
    void PostMeters(const KavrelBlock& block);

    void OnWorkspaceSelectorChanged(MsgCode code);
    void OnWorkspaceMessage(MsgCode code);
    void OnKeyFilterTypeChanged(MsgCode code);
    void SendKeyFilterResponse(std::int32_t index);
    Filter* CurrentKeyFilter(std::int32_t index) const;
    void ReleaseKeyFilters();

    PluginCore* mPlugin;
    KavrelEditorCommon* mCommon;
    std::atomic<KavrelWorkspace*> mWorkspace{nullptr};
    std::int32_t mNumChannels;
    float mSampleRate = 0.0f;
    std::int32_t mBlockSize = 0;

    // Entry 0: below the first active zone; entry z + 1: zone z (zone 4 lies above Max In).
    std::vector<std::atomic<float>> mAttackCoefficients;
    std::vector<std::atomic<float>> mReleaseCoefficients;
    float mHoldReleaseCap = 0.0f;
    float mAttackBound = 0.0f;
    float mReleaseBound = 0.0f;
    float mExpanderAttackFloor = 0.0001f;
    std::int32_t mBoundLength = 0;
    std::int32_t mBoundCounter = 0;

    // The audio path's running state; the delay lines and smoothing powers it points into.
    KavrelEngineState mEngine;
    const KavrelKernel* mKernel = nullptr;
    std::int32_t mDelayLength = 0;
    std::vector<std::vector<float>> mDelayLines;
    std::vector<float> mLevelDelayLine;
    std::vector<double> mSmoothingPowers;
    std::atomic<std::int32_t> mLookAheadTarget{0}; // <= 0
    float mGainSmoothingCoefficient = 0.0f;
    float mRMSCoefficient = 0.0f;
    std::array<std::array<float, 2>, kNumLimiterSpeeds> mLimiterSteps{};

    FilterBank* mFilterBank = nullptr;
    FilterList* mFilterList = nullptr;
    std::array<std::array<Filter*, kNumKeyFilterTypes>, kNumKeyFilters> mKeyFilters{};
    std::array<std::atomic<std::int32_t>, kNumKeyFilters> mCurrentType{};

    IOMapTableSlots mTables;
    MapState mTableMap;
};
