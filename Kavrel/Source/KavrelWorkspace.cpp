/*
 * Holds one parameter set and keeps it within its limits. A setter checks and clamps its value,
 * stores it and, when notify is set, announces it on 'main'. Controller changes arrive by two
 * ways, as messages through OnControllerChanged or silently through SetControllerFromHost, and
 * both end in ReactToController, which recomputes the automatic gain or brings a zone into a link.
 * Zone ratios are not stored but derived from neighbouring boundaries whenever they are asked for.
 * Nothing here takes the mutex, so callers that need the map to hold still must arrange that
 * themselves.
 */
#include "Kavrel/Source/KavrelWorkspace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Kavrel/Source/KavrelWorkspaceLimits.h"
#include "VSTFramework/Source/PlatformMutex.h"
#include "VSTOrvak/Source/Decibels.h"
#include "VSTOrvak/Source/FilterTypes.h"

namespace {
// Subscription keys of the workspace's own controllers.
constexpr MsgSubRef kSubAutoGain = 1;
constexpr MsgSubRef kSubTopRatioExtension = 2;
constexpr MsgSubRef kSubRMS = 3;
// The zone is added to the base, so five zones use 100..104 and 200..204. ReactToController
// subtracts the base again, so the ranges must not overlap.
constexpr MsgSubRef kSubAttackLink = 100;  // + zone
constexpr MsgSubRef kSubReleaseLink = 200; // + zone

// Mixing both inputs (-1) needs at least two of them; with one input the range starts at 0.
std::int32_t KeyInputMinimum(const ChannelConfiguration& configuration) { return configuration.inputs >= 2 ? -1 : 0; }

// Inputs count from 0, so two inputs give 1 as the highest, or 2 with a side chain, which is the
// value GetExternalKeyIndex returns.
std::int32_t KeyInputMaximum(const ChannelConfiguration& configuration, bool hasSideChainInput) {
    return configuration.inputs - 1 + (hasSideChainInput ? 1 : 0);
}
} // namespace

using KavrelWorkspaceLimits::Clamp;

// The vectors are sized for five zones here and must agree with mNumZones. The key filter defaults
// fit the types set below: 100 Hz for the low shelf and 10 kHz for the high shelf lie on their own
// sides of the 1 kHz limit.
KavrelWorkspace::KavrelWorkspace(PluginServices* services, const ChannelConfiguration& configuration,
                                 bool hasSideChainInput)
    : MessagePublisher(services), MessageSubscriber<KavrelWorkspace>(services), mConfiguration(configuration),
      mZoneAttack(5, 0.005f), mZoneRelease(5, 0.2f), mZoneInBoundaries(5, 0.0f), mZoneOutBoundaries(5, 0.0f),
      mAutoOutGainController(services, false), mTopZoneRatioExtController(services, false),
      mRMSController(services, false), mLimiterSpeedController(services, 0, 3, 0, 0),
      mIOMapHandleLinkUpController(services, false), mIOMapHandleLinkDownController(services, false),
      mKeyInputController(services, KeyInputMinimum(configuration), KeyInputMaximum(configuration, hasSideChainInput),
                          KeyInputMinimum(configuration), 0),
      mKeyFilterEnabled(kNumKeyFilters, 0), mKeyFilterFreq{100.0f, 1000.0f, 10000.0f},
      mKeyFilterGain(kNumKeyFilters, 0.0f), mKeyFilterShape{1.0f, 0.24623115f, 1.0f},
      mIOMapViewController(services, 0, 2, 1, 0), mIOMapAdvancedViewController(services, false) {
    try {
        mMutex = PlatformMutex::Create();
        mKeyInputController.SetValueSilently(mKeyInputController.GetMinimum());
        // One type per key filter, in index order; SetKeyFilterFreq reads the type back from these
        // controllers to choose its limit.
        const std::int32_t filterTypes[kNumKeyFilters] = {kKeyFilterLowShelf, kKeyFilterParametric,
                                                          kKeyFilterHighShelf};
        for (std::int32_t type : filterTypes) {
            mKeyFilterTypeControllers.push_back(new CentralController(services, 0, kKeyFilterTypeCount - 1, 0, 0));
            mKeyFilterTypeControllers.back()->SetValueSilently(type);
        }
        for (std::int32_t zone = 0; zone < mNumZones; ++zone) {
            mZoneAttackLink.push_back(new BooleanController(services, true));
            mZoneReleaseLink.push_back(new BooleanController(services, true));
            mZoneRatioLock.push_back(new BooleanController(services, false));
        }
        // Both calls are silent. Automatic gain is still off here, so the second one only applies
        // the saved gain of 1.0, which is 0 dB.
        ResetTransferCurve(false);
        UpdateAutoMakeup(false);
        Publish(kMsgClass);
        const auto handler = &KavrelWorkspace::OnControllerChanged;
        // Subscriptions come last, when the controllers and values that the handler touches exist.
        Subscribe(mAutoOutGainController.GetMsgClassId(), kSubAutoGain, handler);
        Subscribe(mTopZoneRatioExtController.GetMsgClassId(), kSubTopRatioExtension, handler);
        Subscribe(mRMSController.GetMsgClassId(), kSubRMS, handler);
        for (std::int32_t zone = 0; zone < mNumZones; ++zone) {
            Subscribe(mZoneAttackLink[zone]->GetMsgClassId(), kSubAttackLink + zone, handler);
            Subscribe(mZoneReleaseLink[zone]->GetMsgClassId(), kSubReleaseLink + zone, handler);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what was created
        // so far is deleted here. The lists hold just the controllers already added, and mMutex is
        // still null if its creation failed, which delete accepts.
        for (auto* controller : mKeyFilterTypeControllers)
            delete controller;
        for (auto* list : {&mZoneAttackLink, &mZoneReleaseLink, &mZoneRatioLock})
            for (auto* controller : *list)
                delete controller;
        delete mMutex;
        throw;
    }
}

KavrelWorkspace::~KavrelWorkspace() {
    // Stop listening before the controllers go, then let them go.
    Unsubscribe(kSubAutoGain);
    Unsubscribe(kSubTopRatioExtension);
    Unsubscribe(kSubRMS);
    for (std::int32_t zone = 0; zone < mNumZones; ++zone) {
        Unsubscribe(kSubAttackLink + zone);
        Unsubscribe(kSubReleaseLink + zone);
    }
    // Done while the controllers and the mutex still exist, so an announcement from the owning
    // instance cannot reach a half-destroyed workspace.
    ReleaseOwner();
    for (auto* controller : mKeyFilterTypeControllers)
        delete controller;
    for (auto* list : {&mZoneAttackLink, &mZoneReleaseLink, &mZoneRatioLock})
        for (auto* controller : *list)
            delete controller;
    delete mMutex;
}

std::int32_t KavrelWorkspace::MapHostZoneIndex(std::int32_t index) {
    if (index >= 0 && index <= 3)
        return 3 - index;
    return index == 4 ? 4 : -1;
}

// Both directions end with zone -1, which IsValid reports. With first active zone 2 the forward
// walk gives 2, 3, 4 and the backward walk 4, 3, 2.
KavrelWorkspace::ZoneIterator::ZoneIterator(const KavrelWorkspace& workspace, bool backward)
    : mWorkspace(workspace), mBackward(backward),
      mZone(backward ? workspace.GetTopBoundary() : workspace.GetFirstActiveZone()) {}

void KavrelWorkspace::ZoneIterator::Next() {
    if (mZone < 0)
        return;
    mZone += mBackward ? -1 : 1;
    // Both ends are tested whatever the direction. The first active zone is read afresh at each
    // step, so a change during the walk takes effect at once.
    if (mZone > mWorkspace.GetTopBoundary() || mZone < mWorkspace.GetFirstActiveZone())
        mZone = -1;
}

void KavrelWorkspace::Announce(MsgCode code, MsgWord a) { Send(kMsgClass, code, a, 0); }

// --- Derived values ----------------------------------------------------------------------------

float KavrelWorkspace::GetZoneRatioAt(std::int32_t zone, float inLevel, float outLevel) const {
    // The ratio is input dB per output dB up to the next boundary: from (-20, -20) to (-10, -15)
    // it is 10 / 5 = 2. Equal output levels divide by zero and give infinity, or NaN when the
    // input levels are equal too; RatioInRange deals with both.
    if (zone + 1 < mNumZones)
        return (mZoneInBoundaries[zone + 1] - inLevel) / (mZoneOutBoundaries[zone + 1] - outLevel);
    // The top zone has no boundary above it, so the given levels are not used. It either continues
    // the slope of the zone below or runs at 1:1.
    return mTopZoneRatioExtController.GetValue() != 0 ? GetZoneRatio(zone - 1) : 1.0f;
}

float KavrelWorkspace::GetZoneRatio(std::int32_t zone) const {
    if (zone + 1 >= mNumZones)
        return GetZoneRatioAt(zone, 0.0f, 0.0f);
    return GetZoneRatioAt(zone, mZoneInBoundaries[zone], mZoneOutBoundaries[zone]);
}

float KavrelWorkspace::RatioInRange(float ratio) {
    // NaN is tested first because std::clamp would hand it back unchanged. An infinite ratio from
    // a flat zone becomes 40, a negative one 0.2.
    return std::isnan(ratio) ? 1.0f : std::clamp(ratio, kRatioMin, kRatioMax);
}

std::pair<bool, bool> KavrelWorkspace::GetZoneRatioLimitFlags(std::int32_t zone) const {
    const float ratio = GetZoneRatio(zone);
    // Works on the raw ratio with a tolerance of 0.01, so 39.995 already counts as the maximum. A
    // NaN ratio fails both comparisons and sets neither flag.
    return {ratio - 0.01f <= kRatioMin, ratio + 0.01f >= kRatioMax};
}

float KavrelWorkspace::GetGainBelowFirstZone() const {
    return mZoneOutBoundaries[mFirstActiveZone] - mZoneInBoundaries[mFirstActiveZone];
}

float KavrelWorkspace::GetInputGainDb() const { return LinearToDecibels(mInputGain); }

float KavrelWorkspace::GetOutputGainDb() const { return LinearToDecibels(mOutputGain); }

// --- Simple setters ----------------------------------------------------------------------------
// A NaN from a host or a typed value changes nothing: it would otherwise pass every clamp.

void KavrelWorkspace::SetInputGain(float dB, bool notify) {
    if (std::isnan(dB))
        return;
    mInputGain = DecibelsToLinear(Clamp(dB, -36.5f, 36.5f));
    if (notify)
        Announce(kMsgInputGain);
}

void KavrelWorkspace::SetOutputGain(float dB, bool notify) {
    // While automatic gain is on, UpdateAutoMakeup owns the value and writes it through
    // ApplyOutputGain, which has no such check.
    if (IsAutoOutGainOn())
        return;
    ApplyOutputGain(dB, notify);
}

void KavrelWorkspace::ApplyOutputGain(float dB, bool notify) {
    if (std::isnan(dB))
        return;
    mOutputGain = DecibelsToLinear(Clamp(dB, -36.5f, 36.5f));
    if (notify)
        Announce(kMsgOutputGain, IsAutoOutGainOn() ? 0 : 1);
}

void KavrelWorkspace::SetKeyGain(float dB, bool notify) {
    if (std::isnan(dB))
        return;
    // Kept in dB, unlike the input and output gains, which are stored as linear factors.
    mKeyGain = Clamp(dB, -20.0f, 20.0f);
    if (notify)
        Announce(kMsgKeyGain);
}

void KavrelWorkspace::SetLookAheadTime(float seconds, bool notify) {
    if (std::isnan(seconds))
        return;
    mLookAheadTime = Clamp(seconds, 0.0f, 0.01f);
    if (notify)
        Announce(kMsgLookAhead);
}

void KavrelWorkspace::SetLookAheadSamples(std::int32_t samples, bool notify) {
    const double rate = GetSampleRate();
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (!(rate > 0.0))
        return;
    // The time in single precision may fall a hair short of the samples; the delay and the
    // read-out count whole samples of it, so it is taken from the side that still holds them.
    float seconds = static_cast<float>(samples / rate);
    // Compared in double, since single precision could hide the shortfall. One step up is enough:
    // the cast rounds to the nearest float, so the next one lies above the exact quotient.
    if (double(seconds) * rate < double(samples))
        seconds = std::nextafter(seconds, std::numeric_limits<float>::infinity());
    SetLookAheadTime(seconds, notify);
}

void KavrelWorkspace::SetSelectedKeyFilter(std::int32_t filter, bool notify) {
    // An index out of range is moved to the nearest filter, whereas the per-filter setters below
    // ignore the call.
    mKeyFilterSelected = std::clamp(filter, 0, kNumKeyFilters - 1);
    if (notify)
        Announce(kMsgKeyFilterSelected);
}

void KavrelWorkspace::SetKeyFilterEnabled(std::int32_t filter, bool on, bool notify) {
    if (filter < 0 || filter >= kNumKeyFilters)
        return;
    mKeyFilterEnabled[filter] = on ? 1 : 0;
    if (notify)
        Announce(kMsgKeyFilterEnabled, filter);
}

void KavrelWorkspace::SetKeyFilterFreq(std::int32_t filter, float hz, bool notify) {
    if (filter < 0 || filter >= kNumKeyFilters || std::isnan(hz))
        return;
    // Shelves turn over at most (low) or at least (high) at 1 kHz.
    const std::int32_t type = mKeyFilterTypeControllers[filter]->GetValue();
    if (type == kKeyFilterLowShelf && hz > 1000.0f)
        hz = 1000.0f;
    if (type == kKeyFilterHighShelf && hz < 1000.0f)
        hz = 1000.0f;
    mKeyFilterFreq[filter] = Clamp(hz, 10.0f, 20000.0f);
    if (notify)
        Announce(kMsgKeyFilterFreq, filter);
}

void KavrelWorkspace::SetKeyFilterGain(std::int32_t filter, float dB, bool notify) {
    if (filter < 0 || filter >= kNumKeyFilters || std::isnan(dB))
        return;
    mKeyFilterGain[filter] = Clamp(dB, -20.0f, 20.0f);
    if (notify)
        Announce(kMsgKeyFilterGain, filter);
}

void KavrelWorkspace::SetKeyFilterShape(std::int32_t filter, float shape, bool notify) {
    if (filter < 0 || filter >= kNumKeyFilters || std::isnan(shape))
        return;
    mKeyFilterShape[filter] = Clamp(shape, 0.0f, 1.0f);
    if (notify)
        Announce(kMsgKeyFilterShape, filter);
}

// Expects a valid zone and a value already clamped, as SetZoneAttack and SetZoneRelease provide.
// The zone itself is always set; the others follow only if both it and they are linked. With zones
// 0, 1 and 3 linked, setting zone 1 also writes 0 and 3, while setting zone 2 writes only zone 2.
void KavrelWorkspace::SetLinkedTime(Values& times, const std::vector<BooleanController*>& links, MsgCode code,
                                    std::int32_t zone, float value, bool notify) {
    times[zone] = value;
    if (notify)
        Announce(code, zone);
    if (!links[zone]->IsOn())
        return;
    for (std::int32_t j = 0; j < mNumZones; ++j) {
        if (j == zone || !links[j]->IsOn())
            continue;
        times[j] = value;
        if (notify)
            Announce(code, j);
    }
}

void KavrelWorkspace::SetZoneAttack(std::int32_t zone, float seconds, bool notify) {
    if (zone < 0 || zone >= mNumZones || std::isnan(seconds))
        return;
    const float value = Clamp(seconds, 0.00002f, 0.5f);
    SetLinkedTime(mZoneAttack, mZoneAttackLink, kMsgAttack, zone, value, notify);
    // The top zone's attack follows the zone just below the top boundary.
    if (zone == mNumZones - 2) {
        mZoneAttack[mNumZones - 1] = value;
        if (notify)
            Announce(kMsgAttack, mNumZones - 1);
    }
}

void KavrelWorkspace::SetZoneRelease(std::int32_t zone, float seconds, bool notify) {
    if (zone < 0 || zone >= mNumZones || std::isnan(seconds))
        return;
    SetLinkedTime(mZoneRelease, mZoneReleaseLink, kMsgRelease, zone, Clamp(seconds, 0.005f, 5.0f), notify);
}

void KavrelWorkspace::SetUnityCurve() {
    // Gives -40, -30, -20, -10 and 0 dB from the lowest boundary to the top. Input equals output,
    // so the zones between boundaries have a ratio of 1. The first active zone is left as it is.
    for (std::int32_t i = 0; i < mNumZones; ++i)
        mZoneInBoundaries[i] = mZoneOutBoundaries[i] = float(mNumZones - i - 1) * -10.0f;
}

void KavrelWorkspace::ResetTransferCurve(bool notify) {
    BumpCurveVersion();
    SetUnityCurve();
    if (notify)
        Announce(kMsgIOMap);
    // Must follow the new curve, because the automatic gain is computed from the top boundary.
    if (IsAutoOutGainOn())
        UpdateAutoMakeup(notify);
}

void KavrelWorkspace::UpdateAutoMakeup(bool notify) {
    // With automatic gain off, the saved gain is put back. It is stored as a linear factor, while
    // ApplyOutputGain takes dB.
    if (!IsAutoOutGainOn()) {
        ApplyOutputGain(LinearToDecibels(mSavedOutputGain), notify);
        return;
    }
    mSavedOutputGain = mOutputGain;
    const std::int32_t top = GetTopBoundary();
    // Makes up what the map takes off at its top: Max In 0 dB and Max Out -12 dB give +12 dB. With
    // RMS on, the dB figure itself is divided by the root of 2, giving about 8.5 dB.
    float gain = mZoneInBoundaries[top] - mZoneOutBoundaries[top];
    if (mRMSController.GetValue() != 0)
        gain /= std::sqrt(2.0f);
    ApplyOutputGain(gain, notify);
}

// --- Controller reactions ----------------------------------------------------------------------

void KavrelWorkspace::OnControllerChanged(MsgCode code) {
    // One handler serves all the subscriptions; the subscription key tells which controller
    // changed.
    if (code == kMsgControlValueChanged)
        ReactToController(CurrentSubRef(), true);
}

void KavrelWorkspace::SetControllerFromHost(GenericControl& controller, std::int32_t value) {
    const std::int32_t before = controller.GetValue();
    controller.SetValueSilently(value);
    // The value is read back instead of comparing the request, so a request that leaves the
    // controller where it was causes no reaction.
    if (controller.GetValue() != before)
        ReactToController(ControllerKey(controller), false);
}

// Recognises a controller by its address. One without a reaction, such as the limiter speed,
// yields -1, which ReactToController ignores.
MsgSubRef KavrelWorkspace::ControllerKey(const GenericControl& controller) const {
    if (&controller == &mAutoOutGainController)
        return kSubAutoGain;
    if (&controller == &mTopZoneRatioExtController)
        return kSubTopRatioExtension;
    if (&controller == &mRMSController)
        return kSubRMS;
    for (std::int32_t zone = 0; zone < mNumZones; ++zone) {
        if (&controller == mZoneAttackLink[zone])
            return kSubAttackLink + zone;
        if (&controller == mZoneReleaseLink[zone])
            return kSubReleaseLink + zone;
    }
    return -1;
}

void KavrelWorkspace::ReactToController(MsgSubRef key, bool notify) {
    if (key == kSubAutoGain) {
        UpdateAutoMakeup(notify);
    } else if (key == kSubTopRatioExtension) {
        // The top zone's slope changes with it: the curve is a new one.
        BumpCurveVersion();
        if (notify)
            Announce(kMsgIOMap);
        if (IsAutoOutGainOn())
            UpdateAutoMakeup(notify);
    } else if (key == kSubRMS) {
        // The detector mode leaves the curve alone, so no version is counted; only the automatic
        // gain depends on it.
        if (IsAutoOutGainOn())
            UpdateAutoMakeup(notify);
    } else if (key >= kSubAttackLink && key < kSubAttackLink + mNumZones) {
        JoinLink(mZoneAttack, mZoneAttackLink, kMsgAttack, key - kSubAttackLink, notify);
    } else if (key >= kSubReleaseLink && key < kSubReleaseLink + mNumZones) {
        JoinLink(mZoneRelease, mZoneReleaseLink, kMsgRelease, key - kSubReleaseLink, notify);
    }
}

void KavrelWorkspace::JoinLink(Values& times, const std::vector<BooleanController*>& links, MsgCode code,
                               std::int32_t zone, bool notify) {
    // A zone joining the link takes the time of the first other linked zone below the top zone.
    if (!links[zone]->IsOn())
        return;
    // If zone 2 joins while 0 is unlinked and 1 is linked, it takes the time of zone 1. With no
    // other linked zone it keeps its own, and a zone leaving the link keeps its time as well.
    for (std::int32_t j = 0; j < mNumZones - 1; ++j) {
        if (j != zone && links[j]->IsOn()) {
            times[zone] = times[j];
            if (notify)
                Announce(code, zone);
            return;
        }
    }
}
