// KavrelProcessor: construction, set-up for a rate, binding to the workspace, its messages, the
// per-zone coefficients and the curve table.
#include "Kavrel/Source/KavrelProcessor.h"

#include <algorithm>

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTOrvak/Source/Decibels.h"
#include "VSTOrvak/Source/Filters.h"

namespace {

// The sub references tell this object's subscriptions apart: the destructor unsubscribes by them,
// and for the key filters the number also carries the index, so 102 stands for filter 2. Any new
// value must stay clear of 100 to 102.
constexpr MsgSubRef kSubWorkspace = 0;
constexpr MsgSubRef kSubSelector = 1;
constexpr MsgSubRef kSubKeyFilterType = 100; // + key filter

constexpr float kHoldReleaseTime = 0.5f;
constexpr float kAttackBoundTime = 0.02f;
constexpr float kReleaseBoundTime = 2.0f;
constexpr float kRMSTime = 0.05f;
constexpr float kGainSmoothingTime = 0.1f;
constexpr float kBoundTime = 0.005f;
constexpr float kHoldTime = 0.05f;

// The FilterType of each KeyFilterType value.
constexpr FilterType kKeyFilterKinds[KavrelProcessor::kNumKeyFilterTypes] = {
    kFilterParametricEQ, kFilterLoShelfEQ, kFilterHiShelfEQ, kFilterLowpass,
    kFilterHipass,       kFilterBandpass,  kFilterBandReject};

// Per limiter speed: attack and release time (speed 0, off, steps by 1).
constexpr float kLimiterTimes[KavrelProcessor::kNumLimiterSpeeds][2] = {
    {0.0f, 0.0f}, {0.0001f, 0.005f}, {0.001f, 0.05f}, {0.005f, 0.15f}};

// The share of the remaining distance covered in one sample: the envelope steps by state x (1 - c)
// + input x c, so a larger coefficient moves faster.
float Coefficient(float seconds, float rate) { return static_cast<float>(DecayCoefficient(seconds, rate)); }

} // namespace

KavrelProcessor::KavrelProcessor(PluginCore* plugin, KavrelEditorCommon* common, std::int32_t channels)
    : MessagePublisher(plugin), MessageSubscriber<KavrelProcessor>(plugin), mPlugin(plugin), mCommon(common),
      mNumChannels(std::clamp(channels, 1, 2)) {
    // When a constructor throws, the destructor does not run. The vectors free themselves, but the
    // filter bank and list are raw pointers, so the handler has to release them before passing the
    // exception on.
    try {
        mDelayLines.resize(static_cast<std::size_t>(mNumChannels));
        mWorkspace.store(common->GetWorkspace(-1), std::memory_order_release);
        Publish(kMsgClass);

        const std::int32_t boundaries = GetWorkspace()->GetNumBoundaries();
        // Atomics can be neither copied nor moved, so these vectors are built at full size and
        // handed over whole; a resize would not compile. Entry 0 serves levels below the first
        // active zone and entry k + 1 serves zone k, hence more entries than boundaries.
        mAttackCoefficients = std::vector<std::atomic<float>>(static_cast<std::size_t>(boundaries + 2));
        mReleaseCoefficients = std::vector<std::atomic<float>>(static_cast<std::size_t>(boundaries + 2));
        mKernel = &KavrelBestKernel();
        // One entry more than a chunk has samples, because the kernel reads the power before and
        // after each sample's step, up to entry kKavrelChunk. Entry 0 stays 1; the others are
        // filled once a rate is known.
        mSmoothingPowers.assign(static_cast<std::size_t>(kKavrelChunk + 1), 1.0);

        // All 21 filters (3 indices x 7 types) must exist before AttachToWorkspace, which selects
        // and updates them.
        mFilterBank = NewFilterBank();
        mFilterList = NewFilterList(mFilterBank);
        for (std::int32_t i = 0; i < kNumKeyFilters; ++i)
            for (std::int32_t t = 0; t < kNumKeyFilterTypes; ++t)
                mKeyFilters[i][t] = CreateFilter(mFilterList, t, kKeyFilterKinds[t]);

        // The rate is still 0 here, so the coefficient and look-ahead functions return early and
        // only the parts that need no rate take effect. SetSampleRate then computes the rest from
        // the workspace bound here.
        AttachToWorkspace();
        SetSampleRate(PluginCore::kDefaultSampleRate, PluginCore::kDefaultBlockSize);
        Subscribe(common->GetWorkspaceSelector()->GetMsgClassId(), kSubSelector,
                  &KavrelProcessor::OnWorkspaceSelectorChanged, true);
    } catch (...) {
        ReleaseKeyFilters();
        throw;
    }
}

KavrelProcessor::~KavrelProcessor() {
    // Stop listening before the filters go.
    Unsubscribe(kSubSelector);
    Unsubscribe(kSubWorkspace);
    for (std::int32_t i = 0; i < kNumKeyFilters; ++i)
        Unsubscribe(kSubKeyFilterType + i);
    ReleaseKeyFilters();
}

// Serves both the destructor and a constructor that failed halfway, so either pointer may still be
// null. The list goes before the bank it was made from, and clearing the pointers makes a second
// call harmless.
void KavrelProcessor::ReleaseKeyFilters() {
    if (mFilterList)
        ReleaseFilterList(mFilterList);
    if (mFilterBank)
        DestroyFilterBank(mFilterBank);
    mFilterList = nullptr;
    mFilterBank = nullptr;
    for (auto& filters : mKeyFilters)
        filters.fill(nullptr);
}

// The minimum of 2 keeps the longest look-ahead, this length less 2, from going negative: at a
// rate of 100 the product truncates to 0, the length becomes 2 and the longest delay 0.
std::int32_t KavrelProcessor::DelayLengthForRate(float rate) {
    // The single-precision 0.01 (0.0099999998) in double arithmetic: 440 at 44100 Hz.
    return std::max(static_cast<std::int32_t>(double(rate) * double(0.01f)), 2);
}

std::int32_t KavrelProcessor::LookAheadDelayForRate(float rate, float seconds) {
    // Limited in double first: a huge time would not fit the integer.
    const double longest = double(DelayLengthForRate(rate) - 2);
    // At 44100 Hz, 0.005 s gives 220 samples, while 0.02 s would give 882 and is cut to 438. A
    // negative or NaN time fails the test below and gives 0.
    const double wanted = double(rate) * double(seconds);
    return static_cast<std::int32_t>(wanted > 0.0 ? std::min(wanted, longest) : 0.0);
}

float KavrelProcessor::GetAttackCoefficient(std::int32_t entry) const {
    return mAttackCoefficients[static_cast<std::size_t>(entry)].load(std::memory_order_relaxed);
}

float KavrelProcessor::GetReleaseCoefficient(std::int32_t entry) const {
    return mReleaseCoefficients[static_cast<std::size_t>(entry)].load(std::memory_order_relaxed);
}

void KavrelProcessor::SetSampleRate(float rate, std::int32_t blockSize) {
    if (!(rate > 0.0f))
        return;
    KeepKeyFilterFrequencies(rate);
    mSampleRate = rate;
    mBlockSize = blockSize;
    mEngine.holdLength = static_cast<std::int32_t>(2.0 * (double(rate) * double(kHoldTime)));
    mHoldReleaseCap = Coefficient(kHoldReleaseTime, rate);
    mEngine.holdCap = mHoldReleaseCap;

    // The lines run a chunk longer than the longest delay, so that the kernel can put a chunk
    // in before it takes the delayed samples out.
    mDelayLength = DelayLengthForRate(rate);
    const auto lineLength = static_cast<std::size_t>(mDelayLength + kKavrelChunk);
    for (auto& line : mDelayLines)
        line.assign(lineLength, 0.0f);
    mLevelDelayLine.assign(lineLength, 0.0f);
    mEngine.lineLength = static_cast<std::int32_t>(lineLength);
    for (std::size_t c = 0; c < mDelayLines.size(); ++c)
        mEngine.delay[c] = mDelayLines[c].data();
    mEngine.levelDelay = mLevelDelayLine.data();

    ComputeAttackCoefficients(-1);
    ComputeReleaseCoefficients(-1);
    RebuildIOMapTables();
    Reset();

    mGainSmoothingCoefficient = Coefficient(kGainSmoothingTime, rate);
    mRMSCoefficient = Coefficient(kRMSTime, rate);
    mEngine.rmsCoefficient = mRMSCoefficient;
    // The gliding gains in closed form: the distance to the target shrinks by this per sample.
    const double keep = 1.0 - double(mGainSmoothingCoefficient);
    for (std::size_t k = 1; k < mSmoothingPowers.size(); ++k)
        mSmoothingPowers[k] = mSmoothingPowers[k - 1] * keep;
    mEngine.smoothingPowers = mSmoothingPowers.data();
    mAttackBound = Coefficient(kAttackBoundTime, rate);
    mReleaseBound = Coefficient(kReleaseBoundTime, rate);
    mBoundLength = mBoundCounter = static_cast<std::int32_t>(double(rate) * double(kBoundTime));

    for (std::int32_t s = 0; s < kNumLimiterSpeeds; ++s) {
        mLimiterSteps[s][0] = float(1.0 / std::max(1.0, double(rate) * double(kLimiterTimes[s][0])));
        mLimiterSteps[s][1] = float(1.0 / std::max(1.0, double(rate) * double(kLimiterTimes[s][1])));
    }
    for (std::int32_t i = 0; i < kNumKeyFilters; ++i)
        UpdateKeyFilter(i, true);
    UpdateLookAheadTarget();
    Reset();
}

void KavrelProcessor::AttachToWorkspace() {
    KavrelWorkspace* ws = mCommon->GetWorkspace(-1);
    if (!ws)
        return;
    mWorkspace.store(ws, std::memory_order_release);
    Subscribe(ws->GetMsgClassId(KavrelWorkspace::kMsgClass), kSubWorkspace, &KavrelProcessor::OnWorkspaceMessage, true);
    for (std::int32_t i = 0; i < kNumKeyFilters; ++i)
        Subscribe(ws->GetKeyFilterTypeController(i)->GetMsgClassId(), kSubKeyFilterType + i,
                  &KavrelProcessor::OnKeyFilterTypeChanged, true);
    ComputeAttackCoefficients(-1);
    ComputeReleaseCoefficients(-1);
    RebuildIOMapTables();
    for (std::int32_t i = 0; i < kNumKeyFilters; ++i) {
        // Takes the type and clears the Filter's state, without touching the workspace.
        SelectKeyFilterType(i, false, false);
        UpdateKeyFilter(i, true);
    }
    UpdateLookAheadTarget();
}

void KavrelProcessor::FollowWorkspace() {
    KavrelWorkspace* ws = GetWorkspace();
    if (!ws)
        return;
    // The table only when the map differs from the one it was built from: a new table holds
    // the envelope to its bounds for a while, which an unrelated change must not do.
    // A rebuilt table brings both coefficient sets with it.
    if (!RebuildIOMapTables(true)) {
        ComputeAttackCoefficients(-1);
        ComputeReleaseCoefficients(-1);
    }
    for (std::int32_t i = 0; i < kNumKeyFilters; ++i) {
        if (ws->GetKeyFilterTypeController(i)->GetValue() != mCurrentType[i].load(std::memory_order_relaxed))
            SelectKeyFilterType(i, true, false);
        UpdateKeyFilterFrequency(i, false);
        UpdateKeyFilterGain(i, false);
        UpdateKeyFilterShape(i, false);
    }
    UpdateLookAheadTarget();
}

KavrelProcessor::MapState KavrelProcessor::MapOf(const KavrelWorkspace& ws) {
    MapState map;
    for (std::int32_t b = 0; b < ws.GetNumBoundaries() && b < kMaxBoundaries; ++b) {
        map.in[static_cast<std::size_t>(b)] = ws.GetZoneBoundary(b, false);
        map.out[static_cast<std::size_t>(b)] = ws.GetZoneBoundary(b, true);
    }
    map.firstActive = ws.GetFirstActiveZone();
    map.topRatioExtension = ws.GetTopZoneRatioExtController()->GetValue();
    return map;
}

void KavrelProcessor::KeepKeyFilterFrequencies(float rate) {
    // Filters keep frequencies relative to the rate: those of the types not in use follow a new
    // rate here, so that a type chosen again has the frequency in Hz that it had.
    if (!(mSampleRate > 0.0f) || rate == mSampleRate)
        return;
    const float scale = mSampleRate / rate;
    for (auto& filters : mKeyFilters)
        for (Filter* filter : filters)
            if (filter && (GetFilterParameterMask(GetFilterType(filter)) & kFilterParamFrequency))
                SetFilterParameter(filter, kFilterParamFrequency,
                                   GetFilterParameter(filter, kFilterParamFrequency) * scale);
}

void KavrelProcessor::UpdateLookAheadTarget() {
    const KavrelWorkspace* ws = GetWorkspace();
    if (!ws || !(mSampleRate > 0.0f))
        return;
    // Stored negated because the kernel adds the offset to its write position to find where to
    // read: a delay of 220 samples is kept as -220.
    mLookAheadTarget.store(-LookAheadDelayForRate(mSampleRate, ws->GetLookAheadTime()), std::memory_order_relaxed);
}

void KavrelProcessor::OnWorkspaceSelectorChanged(MsgCode code) {
    if (code != kMsgControlValueChanged)
        return;
    AttachToWorkspace();
    SendKeyFilterResponse(-1);
}

void KavrelProcessor::OnWorkspaceMessage(MsgCode code) {
    const auto a = static_cast<std::int32_t>(CurrentA());
    const bool filterIndex = a >= 0 && a < kNumKeyFilters;
    switch (code) {
    case KavrelWorkspace::kMsgIOMap:
        RebuildIOMapTables();
        break;
    case KavrelWorkspace::kMsgAttack:
        ComputeAttackCoefficients(a);
        break;
    case KavrelWorkspace::kMsgRelease:
        ComputeReleaseCoefficients(a);
        break;
    case KavrelWorkspace::kMsgKeyFilterFreq:
        if (filterIndex)
            UpdateKeyFilterFrequency(a, true);
        break;
    case KavrelWorkspace::kMsgKeyFilterGain:
        if (filterIndex)
            UpdateKeyFilterGain(a, true);
        break;
    case KavrelWorkspace::kMsgKeyFilterShape:
        if (filterIndex)
            UpdateKeyFilterShape(a, true);
        break;
    case KavrelWorkspace::kMsgKeyFilterEnabled:
        SendKeyFilterResponse(a);
        break;
    case KavrelWorkspace::kMsgLookAhead:
        UpdateLookAheadTarget();
        break;
    case kMsgClassDestroyed:
        // The workspace goes before the processor only when its owner is being torn down.
        mWorkspace.store(nullptr, std::memory_order_release);
        break;
    default:
        break;
    }
}

void KavrelProcessor::OnKeyFilterTypeChanged(MsgCode code) {
    if (code != kMsgControlValueChanged)
        return;
    // Undoes the addition made when subscribing, so one handler serves all three type controllers.
    const std::int32_t index = CurrentSubRef() - kSubKeyFilterType;
    SelectKeyFilterType(index, true, true);
    SendKeyFilterResponse(index);
}

void KavrelProcessor::SendKeyFilterResponse(std::int32_t index) { Send(kMsgClass, kMsgKeyFilterResponse, index, 0); }

// --- Coefficients and curve table --------------------------------------------------------------

namespace {

// Coefficient entry k + 1 for zone k from time(k), for one zone or all (-1); entry 0 follows the
// first active zone's.
template <typename Time>
void StoreZoneCoefficients(std::vector<std::atomic<float>>& entries, const KavrelWorkspace& ws, std::int32_t zone,
                           float rate, Time&& time) {
    const std::int32_t count = ws.GetNumBoundaries();
    if (zone >= count)
        return;
    // A zone of -1 walks through them all; any other is stored once and the loop left, so zone 2
    // writes entry 3 alone.
    for (std::int32_t k = zone < 0 ? 0 : zone; k < count; ++k) {
        entries[static_cast<std::size_t>(k + 1)].store(Coefficient(time(k), rate), std::memory_order_relaxed);
        if (zone >= 0)
            break;
    }
    // Levels below the first active zone borrow its coefficient: if that is zone 1, entry 0 copies
    // entry 2. A change to any other single zone leaves entry 0 as it was.
    const std::int32_t first = ws.GetFirstActiveZone();
    if (zone < 0 || zone == first)
        entries[0].store(entries[static_cast<std::size_t>(first + 1)].load(std::memory_order_relaxed),
                         std::memory_order_relaxed);
}

} // namespace

void KavrelProcessor::ComputeReleaseCoefficients(std::int32_t zone) {
    const KavrelWorkspace* ws = GetWorkspace();
    if (!ws || !(mSampleRate > 0.0f))
        return;
    StoreZoneCoefficients(mReleaseCoefficients, *ws, zone, mSampleRate,
                          [ws](std::int32_t k) { return ws->GetZoneRelease(k); });
}

void KavrelProcessor::ComputeAttackCoefficients(std::int32_t zone) {
    const KavrelWorkspace* ws = GetWorkspace();
    if (!ws || !(mSampleRate > 0.0f))
        return;
    // The lowest expander zone: in and above it, the shortest attacks are lengthened the more,
    // the further its ratio lies below 1.
    std::int32_t expander = -1;
    float ratio = 1.0f;
    for (KavrelWorkspace::ZoneIterator it(*ws, false); it.IsValid(); it.Next()) {
        const float r = ws->GetZoneRatio(it.GetZone());
        if (r < 1.0f) {
            expander = it.GetZone();
            ratio = r;
            break;
        }
    }
    const float floorTime = mExpanderAttackFloor + 0.001f;
    StoreZoneCoefficients(mAttackCoefficients, *ws, zone, mSampleRate, [&](std::int32_t k) {
        const float t = ws->GetZoneAttack(k);
        // With the floor at 0.0011 s, an attack of 0.0001 s and a ratio of 0.5 give 0.0011 - 0.909
        // x 0.5 x 0.001, about 0.00065 s. At the floor itself the reduction is zero, so the result
        // joins the unchanged times without a jump.
        if (expander != -1 && expander <= k && t < floorTime)
            return floorTime - ((floorTime - t) / floorTime) * ratio * 0.001f;
        return t;
    });
}

bool KavrelProcessor::RebuildIOMapTables(bool onlyWhenChanged) {
    const KavrelWorkspace* ws = GetWorkspace();
    if (!ws)
        return false;
    // Never half of a map that another thread is changing; when that thread holds it, the
    // workspace has this table rebuilt once the map is let go.
    const KavrelWorkspace::IOMapReadLock map(*ws, false);
    const MapState current = MapOf(*ws);
    if (!map.IsHeld() || (onlyWhenChanged && current == mTableMap))
        return false;
    mTables.Rebuild(*ws);
    mTableMap = current;
    // Both coefficient sets: the entry below the map follows the first active zone.
    ComputeAttackCoefficients(-1);
    ComputeReleaseCoefficients(-1);
    return true;
}
