// The workspace's archive object "Thrumvane_Workspace": 30 items in a fixed order. Loading
// changes values silently (no rule applied, no curve version, no announcement); the owner
// announces afterwards. Both hold the workspace mutex.
#include "Kavrel/Source/KavrelWorkspace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "DizeZizaVod/Serialization/Archive.h"
#include "DizeZizaVod/Serialization/ArchiveSequence.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Kavrel/Source/KavrelWorkspaceLimits.h"
#include "VSTOrvak/Source/Decibels.h"

namespace {

void WriteFloats(Serialization::Archive& archive, const char* name, const std::vector<RelaxedAtomic<float>>& values) {
    Serialization::ArchiveSequence sequence(archive, name, static_cast<std::int32_t>(values.size()));
    for (float value : values)
        sequence.WriteFloat(value);
}

void WriteFlags(Serialization::Archive& archive, const char* name, const std::vector<BooleanController*>& flags) {
    Serialization::ArchiveSequence sequence(archive, name, static_cast<std::int32_t>(flags.size()));
    for (const BooleanController* flag : flags)
        sequence.WriteBool(flag->IsOn());
}

// The values a stored number may take: those the workspace's own setters allow.
struct Range {
    float lo = -std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::max();
};

// A stored number that is not a finite float counts as missing, and one beyond the range is
// taken to its end: either would silence or break the audio (a damaged text with an output gain
// of 1e30 would reach the host at that level).
float Finite(double value, float defaultValue, Range range) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return defaultValue;
    return KavrelWorkspaceLimits::Clamp(static_cast<float>(value), range.lo, range.hi);
}

float ReadFloat(Serialization::Archive& archive, const char* name, float defaultValue, Range range = {}) {
    return Finite(archive.ReadFloat(name, defaultValue), defaultValue, range);
}

// The workspace's counts are fixed: entries past the stored size take the default, stored
// elements past the workspace's count are ignored. Each entry is stored as soon as it is read.
void ReadFloats(Serialization::Archive& archive, const char* name, std::vector<RelaxedAtomic<float>>& values,
                float defaultValue, Range range) {
    Serialization::ArchiveSequence sequence(archive, name);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const auto index = static_cast<std::int32_t>(k);
        values[k] = index < sequence.GetSize() ? Finite(sequence.ReadFloat(index, defaultValue), defaultValue, range)
                                               : defaultValue;
    }
}

// As ReadFloats, but failures are the caller's: the load goes on and the values read so far stay.
void ReadFloatsGuarded(Serialization::Archive& archive, const char* name, std::vector<RelaxedAtomic<float>>& values,
                       float defaultValue, Range range = {}) {
    try {
        ReadFloats(archive, name, values, defaultValue, range);
    } catch (const Serialization::XMLArchive::ParseException&) {
        // A damaged text is no missing value: the whole load is refused.
        throw;
    } catch (...) {
    }
}

void ReadFlags(Serialization::Archive& archive, const char* name, const std::vector<BooleanController*>& flags,
               bool defaultValue) {
    Serialization::ArchiveSequence sequence(archive, name);
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const auto index = static_cast<std::int32_t>(k);
        const bool on = index < sequence.GetSize() ? sequence.ReadBool(index, defaultValue) : defaultValue;
        flags[k]->SetValueSilently(on ? 1 : 0);
    }
}

void ReadBool(Serialization::Archive& archive, const char* name, BooleanController& controller, bool defaultValue) {
    controller.SetValueSilently(archive.ReadBool(name, defaultValue) ? 1 : 0);
}

void ReadInt(Serialization::Archive& archive, const char* name, CentralController& controller,
             std::int32_t defaultValue) {
    // The controller keeps the value inside its range.
    controller.SetValueSilently(archive.ReadInt(name, defaultValue));
}

std::string KeyFilterTypeName(std::int32_t filter) { return "mKeyFilterTypeController" + std::to_string(filter); }

} // namespace

void KavrelWorkspace::Save(Serialization::Archive& archive) {
    {
        // A whole map, not one half-way through a host change.
        const IOMapReadLock map(*this, true);
        SaveItems(archive);
    }
    // A host change made just before could not reach the curve table meanwhile.
    AnnounceMissedRead();
}

void KavrelWorkspace::SaveItems(Serialization::Archive& archive) {
    archive.WriteInt("mNumZones", mNumZones);
    WriteFloats(archive, "mZoneAttack", mZoneAttack);
    WriteFloats(archive, "mZoneRelease", mZoneRelease);
    WriteFloats(archive, "mZoneInBoundaries", mZoneInBoundaries);
    WriteFloats(archive, "mZoneOutBoundaries", mZoneOutBoundaries);
    WriteFlags(archive, "mZoneAttackLink", mZoneAttackLink);
    WriteFlags(archive, "mZoneReleaseLink", mZoneReleaseLink);
    WriteFlags(archive, "mZoneRatioLock", mZoneRatioLock);
    archive.WriteInt("mFirstActiveZone", mFirstActiveZone);
    archive.WriteFloat("mInputGain", mInputGain);
    archive.WriteFloat("mOutputGain", mOutputGain);
    archive.WriteBool("mAutoOutGainController", mAutoOutGainController.IsOn());
    archive.WriteBool("mTopZoneRatioExtController", mTopZoneRatioExtController.IsOn());
    archive.WriteBool("mRMSController", mRMSController.IsOn());
    archive.WriteInt("mLimiterSpeedController", mLimiterSpeedController.GetValue());
    archive.WriteBool("mIOMapHandleLinkUpController", mIOMapHandleLinkUpController.IsOn());
    archive.WriteBool("mIOMapHandleLinkDownController", mIOMapHandleLinkDownController.IsOn());
    for (std::int32_t filter = 0; filter < kNumKeyFilters; ++filter)
        archive.WriteInt(KeyFilterTypeName(filter).c_str(), mKeyFilterTypeControllers[filter]->GetValue());
    archive.WriteInt("mKeyFilterSelected", mKeyFilterSelected);
    archive.WriteInt("mKeyInputController", mKeyInputController.GetValue());
    {
        Serialization::ArchiveSequence enabled(archive, "mKeyFilterEnabled", kNumKeyFilters);
        for (std::int32_t on : mKeyFilterEnabled)
            enabled.WriteBool(on != 0);
    }
    WriteFloats(archive, "mKeyFilterFreq", mKeyFilterFreq);
    WriteFloats(archive, "mKeyFilterGain", mKeyFilterGain);
    WriteFloats(archive, "mKeyFilterShape", mKeyFilterShape);
    archive.WriteFloat("mKeyGain", mKeyGain);
    archive.WriteInt("mIOMapViewController", mIOMapViewController.GetValue());
    archive.WriteInt("mIOMapAdvancedViewController", mIOMapAdvancedViewController.GetValue());
    archive.WriteFloat("mLookAheadTime", mLookAheadTime);
}

void KavrelWorkspace::Load(Serialization::Archive& archive) {
    // Holds the map as an editor edit does: host changes of it are dropped meanwhile, and none
    // lands between the levels read here.
    IOMapChangeGuard guard(*this);
    // Read for its type check only: the rest of the product is built for five boundaries.
    archive.ReadInt("mNumZones", 5);
    ReadFloatsGuarded(archive, "mZoneAttack", mZoneAttack, 0.01f, {0.00002f, 0.5f});
    ReadFloatsGuarded(archive, "mZoneRelease", mZoneRelease, 0.05f, {0.005f, 5.0f});
    ReadFloatsGuarded(archive, "mZoneInBoundaries", mZoneInBoundaries, 0.0f, {kLevelMin, kLevelMax});
    ReadFloatsGuarded(archive, "mZoneOutBoundaries", mZoneOutBoundaries, 0.0f, {kLevelMin, kLevelMax});
    ReadFlags(archive, "mZoneAttackLink", mZoneAttackLink, true);
    ReadFlags(archive, "mZoneReleaseLink", mZoneReleaseLink, true);
    ReadFlags(archive, "mZoneRatioLock", mZoneRatioLock, false);
    // An index into the boundaries: kept to the zones below the top boundary.
    mFirstActiveZone = std::clamp(archive.ReadInt("mFirstActiveZone", 0), 0, GetTopBoundary() - 1);
    const Range gains{DecibelsToLinear(-36.5f), DecibelsToLinear(36.5f)};
    mInputGain = ReadFloat(archive, "mInputGain", 1.0f, gains);
    mOutputGain = ReadFloat(archive, "mOutputGain", 1.0f, gains);
    mSavedOutputGain = mOutputGain;
    ReadBool(archive, "mAutoOutGainController", mAutoOutGainController, false);
    ReadBool(archive, "mTopZoneRatioExtController", mTopZoneRatioExtController, false);
    ReadBool(archive, "mRMSController", mRMSController, false);
    ReadInt(archive, "mLimiterSpeedController", mLimiterSpeedController, 0);
    ReadBool(archive, "mIOMapHandleLinkUpController", mIOMapHandleLinkUpController, false);
    ReadBool(archive, "mIOMapHandleLinkDownController", mIOMapHandleLinkDownController, false);
    const std::int32_t filterTypeDefaults[kNumKeyFilters] = {1, 0, 2};
    for (std::int32_t filter = 0; filter < kNumKeyFilters; ++filter)
        ReadInt(archive, KeyFilterTypeName(filter).c_str(), *mKeyFilterTypeControllers[filter],
                filterTypeDefaults[filter]);
    // An index into the key filters.
    mKeyFilterSelected = std::clamp(archive.ReadInt("mKeyFilterSelected", 0), 0, kNumKeyFilters - 1);
    ReadInt(archive, "mKeyInputController", mKeyInputController, 0);
    try {
        Serialization::ArchiveSequence enabled(archive, "mKeyFilterEnabled");
        for (std::int32_t filter = 0; filter < kNumKeyFilters; ++filter)
            mKeyFilterEnabled[filter] = filter < enabled.GetSize() && enabled.ReadBool(filter, false) ? 1 : 0;
    } catch (const Serialization::XMLArchive::ParseException&) {
        throw;
    } catch (...) {
    }
    ReadFloatsGuarded(archive, "mKeyFilterFreq", mKeyFilterFreq, 0.0125f);
    ReadFloatsGuarded(archive, "mKeyFilterGain", mKeyFilterGain, 0.0f);
    ReadFloatsGuarded(archive, "mKeyFilterShape", mKeyFilterShape, 0.5f);
    // Into the setters' ranges (a shelf's turnover side of 1 kHz included), as every other
    // loaded value: a missing frequency would otherwise be 0.0125 Hz.
    for (std::int32_t filter = 0; filter < kNumKeyFilters; ++filter) {
        SetKeyFilterFreq(filter, mKeyFilterFreq[filter], false);
        SetKeyFilterGain(filter, mKeyFilterGain[filter], false);
        SetKeyFilterShape(filter, mKeyFilterShape[filter], false);
    }
    mKeyGain = ReadFloat(archive, "mKeyGain", 0.0f, {-20.0f, 20.0f});
    ReadInt(archive, "mIOMapViewController", mIOMapViewController, 1);
    ReadInt(archive, "mIOMapAdvancedViewController", mIOMapAdvancedViewController, 0);
    mLookAheadTime = ReadFloat(archive, "mLookAheadTime", 0.0f, {0.0f, 0.01f});
}
