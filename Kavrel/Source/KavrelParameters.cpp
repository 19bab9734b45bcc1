// Host values into the product: at once through the workspace's host forms, after which the audio
// follows everything the change moved; and again in the editor's sync pass through the editor
// forms, whose announcements the open editor hears.
#include <algorithm>
#include <array>
#include <cmath>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelParameterPoster.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/ParameterRecord.h"
#include "VSTFramework/Source/QRBPluginMetaClass.h"

namespace {

// The id without its last character, and that character as a number: 'atz3' -> ('atz0', 3).
constexpr std::uint32_t Family(std::uint32_t id) { return (id & 0xFFFFFF00u) | '0'; }
constexpr std::int32_t Digit(std::uint32_t id) { return std::int32_t(id & 0xFFu) - '0'; }

// The internal zone (or boundary) that a host-numbered id names.
std::int32_t ZoneOf(std::uint32_t id) { return KavrelWorkspace::MapHostZoneIndex(Digit(id) - 1); }

bool IsZoneId(std::uint32_t id) {
    switch (Family(id)) {
    case 'inz0':
        return Digit(id) >= 1 && Digit(id) <= 5;
    case 'rat0':
    case 'atz0':
    case 'rez0':
    case 'aLk0':
    case 'rLk0':
        return Digit(id) >= 1 && Digit(id) <= 4;
    default:
        return false;
    }
}

// Switches, lists and indices: bounded first, so that no host value overflows the conversion
// (the controllers keep their own ranges).
int IntOf(float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); }

bool IsZoneLinkId(std::uint32_t id) { return IsZoneId(id) && (Family(id) == 'aLk0' || Family(id) == 'rLk0'); }

bool IsZoneTimeId(std::uint32_t id) { return IsZoneId(id) && (Family(id) == 'atz0' || Family(id) == 'rez0'); }

bool IsCurveId(std::uint32_t id) {
    for (std::uint32_t curveId : KavrelWorkspace::CurveParameterIds)
        if (curveId == id)
            return true;
    return false;
}

} // namespace

void Kavrel::ApplyZoneOrFilterValue(KavrelWorkspace& workspace, std::uint32_t id, std::int32_t zone,
                                    std::int32_t filter, float value) {
    switch (Family(id)) {
    case 'inz0':
        workspace.SetZoneThresholdFromHost(zone, value, false, true);
        return;
    case 'rat0':
        workspace.SetZoneRatioFromHost(zone, value, 0);
        return;
    case 'atz0':
        workspace.SetZoneAttack(zone, value, false);
        return;
    case 'rez0':
        workspace.SetZoneRelease(zone, value, false);
        return;
    case 'aLk0':
        workspace.SetControllerFromHost(*workspace.GetZoneAttackLinkController(zone), IntOf(value));
        return;
    case 'rLk0':
        workspace.SetControllerFromHost(*workspace.GetZoneReleaseLinkController(zone), IntOf(value));
        return;
    case 'kfF0':
        workspace.SetKeyFilterFreq(filter, value, false);
        return;
    case 'kfg0':
        workspace.SetKeyFilterGain(filter, value, false);
        return;
    case 'kfS0':
        workspace.SetKeyFilterShape(filter, value, false);
        return;
    case 'kfE0':
        workspace.SetKeyFilterEnabled(filter, value != 0.0f, false);
        return;
    case 'kfT0':
        workspace.SetControllerFromHost(*workspace.GetKeyFilterTypeController(filter), IntOf(value));
        return;
    default:
        return;
    }
}

Kavrel::ParameterValues Kavrel::AllParameterValues() {
    ParameterValues values{};
    const int count = std::min(GetPluginMetaClass()->GetNumParameters(), int(values.size()));
    for (int i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] = GetParameterValueByIndex(i);
    return values;
}

void Kavrel::SetParameterValue(const ParameterRecord* record, float value) {
    if (!record || std::isnan(value))
        return PluginCore::SetParameterValue(record, value);
    // A restore brings every value, the links among them after the times: the times wait for the
    // links, which decide how a time spreads to other zones.
    if (mRestoring && IsZoneTimeId(record->mId)) {
        mQueuedTimes.emplace_back(record, value);
        return;
    }
    // A host change goes into the workspace through its host forms, which announce nothing, and
    // can move other values there (a threshold moves Max Out, a linked time the other zones'
    // times, a key filter type that filter's settings, automatic gain the output gain). The
    // audio follows all of it now, editor or not; and the host, which keeps, saves and restores
    // its own copy of every value, is told each value that did not end where it set or left it.
    const bool batch = mBatch || mRestoring;
    const ParameterValues before = AllParameterValues();
    PluginCore::SetParameterValue(record, value);
    mProcessor->FollowWorkspace();
    const ParameterValues after = AllParameterValues();
    const int count = std::min(GetPluginMetaClass()->GetNumParameters(), int(after.size()));
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const ParameterRecord* moved = GetPluginMetaClass()->GetParameterByIndex(static_cast<int>(i));
        if (!moved)
            continue;
        // The host's delay compensation follows the delay the audio gets.
        if (moved->mId == 'look' && (moved == record || after[i] != before[i]))
            UpdateLatency();
        // A batch brings every value itself; a value taken only with the editor open is not
        // the host's to correct.
        if (batch || (moved->mFlags & kParamFollowsHostOnlyWithEditor))
            continue;
        const bool changed = moved == record ? std::fabs(after[i] - value) > 1.0e-4f * std::max(1.0f, std::fabs(value))
                                             : after[i] != before[i];
        if (changed)
            PostParameterToHost(moved->mId, after[i], false);
    }
}

bool Kavrel::ApplyParameterValue(const ParameterRecord* record, float value) {
    KavrelWorkspace* workspace = GetCurrentWorkspace();
    // A value that is no number changes nothing, and the core keeps no record of it.
    if (!record || !workspace || std::isnan(value))
        return false;
    const std::uint32_t id = record->mId;
    if (mBatch && IsCurveId(id)) {
        mQueuedCurveValues[id] = value;
        if (!KavrelWorkspace::HasCompleteCurve(mQueuedCurveValues))
            return false;
        try {
            workspace->ApplyQueuedCurve(mQueuedCurveValues);
        } catch (...) {
            // A curve the workspace cannot take leaves the one it has.
        }
        EndParameterBatch();
        return true;
    }
    const std::int32_t zone = ZoneOf(id);
    // A zone below the map takes no host change; a restore gives it its links and times back
    // all the same, for the map it had when they were set.
    const bool restoringZone = (mRestoring || mRestoringTimes) && (IsZoneTimeId(id) || IsZoneLinkId(id));
    if (IsZoneId(id) && !workspace->IsZoneActive(zone) && !restoringZone)
        return false;
    const std::int32_t filter = KavrelParameterPoster::GetKeyFilterIndexOfId(id);
    if (IsZoneId(id) || filter >= 0) {
        ApplyZoneOrFilterValue(*workspace, id, zone, filter, value);
        return true;
    }
    switch (id) {
    case 'mxOu':
        workspace->SetMaxOutFromHost(value);
        break;
    case '1stZ':
        workspace->SetFirstActiveZoneFromHost(IntOf(value));
        break;
    case 'inGn':
        workspace->SetInputGain(value, false);
        break;
    case 'outG':
        workspace->SetOutputGain(value, false);
        break;
    case 'kgan':
        workspace->SetKeyGain(value, false);
        break;
    case 'look':
        workspace->SetLookAheadTime(value, false);
        break;
    case 'seKf':
        workspace->SetSelectedKeyFilter(IntOf(value), false);
        break;
    case 'kAud':
        mEditorCommon->GetKeyAuditionController()->SetValueSilently(IntOf(value));
        break;
    default:
        if (GenericControl* controller = KavrelParameterPoster::GetWorkspaceControllerOfId(*workspace, id))
            workspace->SetControllerFromHost(*controller, IntOf(value));
        break;
    }
    // The audio follows in the product's SetParameterValue, whatever the change moved.
    return true;
}

void Kavrel::SyncControlsFromParameter(const ParameterRecord* record, float value) {
    InternalChangeGuard guard(*this);
    if (mCurveApplied) {
        mCurveApplied = false;
        CentralController* selector = mEditorCommon->GetWorkspaceSelector();
        selector->ForceSetValue(selector->GetValue());
    }
    KavrelWorkspace* workspace = GetCurrentWorkspace();
    if (!record || !workspace || std::isnan(value))
        return;
    const std::uint32_t id = record->mId;
    const std::int32_t zone = ZoneOf(id);
    if (IsZoneId(id) && !workspace->IsZoneActive(zone))
        return;
    const std::int32_t filter = KavrelParameterPoster::GetKeyFilterIndexOfId(id);
    if (IsZoneId(id) || filter >= 0) {
        switch (Family(id)) {
        case 'inz0':
            workspace->SetZoneThreshold(zone, value, true, true);
            return;
        case 'rat0':
            workspace->SetZoneRatio(zone, value, 0, true);
            return;
        case 'atz0':
            workspace->SetZoneAttack(zone, value, true);
            return;
        case 'rez0':
            workspace->SetZoneRelease(zone, value, true);
            return;
        case 'aLk0':
            workspace->GetZoneAttackLinkController(zone)->ForceSetValue(IntOf(value));
            return;
        case 'rLk0':
            workspace->GetZoneReleaseLinkController(zone)->ForceSetValue(IntOf(value));
            return;
        case 'kfF0':
            workspace->SetKeyFilterFreq(filter, value, true);
            return;
        case 'kfg0':
            workspace->SetKeyFilterGain(filter, value, true);
            return;
        case 'kfS0':
            workspace->SetKeyFilterShape(filter, value, true);
            return;
        case 'kfE0':
            workspace->SetKeyFilterEnabled(filter, value != 0.0f, true);
            return;
        case 'kfT0':
            workspace->GetKeyFilterTypeController(filter)->ForceSetValue(IntOf(value));
            return;
        default:
            return;
        }
    }
    switch (id) {
    case 'mxOu':
        workspace->SetMaxOut(value, true);
        break;
    case '1stZ':
        workspace->SetFirstActiveZone(IntOf(value), true);
        break;
    case 'inGn':
        workspace->SetInputGain(value, true);
        break;
    case 'outG':
        workspace->SetOutputGain(value, true);
        break;
    case 'kgan':
        workspace->SetKeyGain(value, true);
        break;
    case 'look':
        workspace->SetLookAheadTime(value, true);
        // The processor's delay has followed the announcement; the host's delay compensation
        // must follow it too.
        UpdateLatency();
        break;
    case 'seKf':
        workspace->SetSelectedKeyFilter(IntOf(value), true);
        break;
    case 'kAud':
        mEditorCommon->GetKeyAuditionController()->ForceSetValue(IntOf(value));
        break;
    case 'wksp':
        mEditorCommon->GetWorkspaceSelector()->ForceSetValue(IntOf(value));
        break;
    default:
        if (GenericControl* controller = KavrelParameterPoster::GetWorkspaceControllerOfId(*workspace, id))
            controller->ForceSetValue(IntOf(value));
        break;
    }
}
