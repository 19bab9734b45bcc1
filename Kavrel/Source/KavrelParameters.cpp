// Host values into the product: at once through the workspace's host forms, and again in the
// editor's sync pass through its editor forms, whose announcements every follower hears.
#include <algorithm>
#include <array>
#include <cmath>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelParameterPoster.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/ParameterRecord.h"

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

bool IsCurveId(std::uint32_t id) {
    for (std::uint32_t curveId : KavrelWorkspace::CurveParameterIds)
        if (curveId == id)
            return true;
    return false;
}

// The workspace controllers set from plain integer parameters.
GenericControl* WorkspaceController(KavrelWorkspace& workspace, std::uint32_t id) {
    switch (id) {
    case 'kins': return workspace.GetKeyInputController();
    case 'krms': return workspace.GetRMSController();
    case 'limT': return workspace.GetLimiterSpeedController();
    case 'lnkU': return workspace.GetIOMapHandleLinkUpController();
    case 'lnkD': return workspace.GetIOMapHandleLinkDownController();
    case 'ioSc': return workspace.GetIOMapViewController();
    case 'adva': return workspace.GetIOMapAdvancedViewController();
    case 'outA': return workspace.GetAutoOutGainController();
    default: return nullptr;
    }
}

} // namespace

void Kavrel::ApplyZoneOrFilterValue(KavrelWorkspace& workspace, std::uint32_t id, std::int32_t zone,
                                    std::int32_t filter, float value) {
    switch (Family(id)) {
    case 'inz0':
        workspace.SetZoneThresholdFromHost(zone, value, false, true);
        mProcessor->RebuildIOMapTables();
        return;
    case 'rat0':
        workspace.SetZoneRatioFromHost(zone, value, 0);
        mProcessor->RebuildIOMapTables();
        return;
    case 'atz0':
        workspace.SetZoneAttack(zone, value, false);
        mProcessor->ComputeAttackCoefficients(zone);
        return;
    case 'rez0':
        workspace.SetZoneRelease(zone, value, false);
        mProcessor->ComputeReleaseCoefficients(zone);
        return;
    case 'aLk0':
        workspace.GetZoneAttackLinkController(zone)->SetValueSilently(IntOf(value));
        return;
    case 'rLk0':
        workspace.GetZoneReleaseLinkController(zone)->SetValueSilently(IntOf(value));
        return;
    case 'kfF0':
        workspace.SetKeyFilterFreq(filter, value, false);
        mProcessor->UpdateKeyFilterFrequency(filter, false);
        return;
    case 'kfg0':
        workspace.SetKeyFilterGain(filter, value, false);
        mProcessor->UpdateKeyFilterGain(filter, false);
        return;
    case 'kfS0':
        workspace.SetKeyFilterShape(filter, value, false);
        mProcessor->UpdateKeyFilterShape(filter, false);
        return;
    case 'kfE0':
        workspace.SetKeyFilterEnabled(filter, value != 0.0f, false);
        return;
    case 'kfT0':
        workspace.GetKeyFilterTypeController(filter)->SetValueSilently(IntOf(value));
        return;
    default:
        return;
    }
}

void Kavrel::SetParameterValue(const ParameterRecord* record, float value) {
    // A host change of one map value can move others (a threshold moves Max Out, automatic gain
    // the output gain), and the value itself may be held back by its neighbours. The host keeps
    // its own copy of each value, and saves and restores that copy; it must follow, or a restored
    // document is not the map the audio ran on.
    const auto& ids = KavrelWorkspace::CurveParameterIds;
    const bool batch = mBatch;
    std::array<float, ids.size()> before{};
    for (std::size_t i = 0; i < ids.size(); ++i)
        before[i] = mPoster->GetParameterValue(ids[i]);
    PluginCore::SetParameterValue(record, value);
    // A batch brings every map value itself.
    if (!record || batch || mBatch || std::isnan(value))
        return;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const float after = mPoster->GetParameterValue(ids[i]);
        // The host's own value only when it was not taken as given (beyond rounding).
        const bool moved = ids[i] == record->mId
                               ? std::fabs(after - value) > 1.0e-4f * std::max(1.0f, std::fabs(value))
                               : after != before[i];
        if (moved)
            PostParameterToHost(ids[i], after, false);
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
    if (IsZoneId(id) && !workspace->IsZoneActive(zone))
        return false;
    const std::int32_t filter = KavrelParameterPoster::GetKeyFilterIndexOfId(id);
    if (IsZoneId(id) || filter >= 0) {
        ApplyZoneOrFilterValue(*workspace, id, zone, filter, value);
        return true;
    }
    switch (id) {
    case 'mxOu':
        workspace->SetMaxOutFromHost(value);
        mProcessor->RebuildIOMapTables();
        break;
    case '1stZ':
        workspace->SetFirstActiveZoneFromHost(IntOf(value));
        // The first active zone reshapes the curve the audio runs on, as the other map values do.
        mProcessor->RebuildIOMapTables();
        break;
    case 'inGn': workspace->SetInputGain(value, false); break;
    case 'outG': workspace->SetOutputGain(value, false); break;
    case 'kgan': workspace->SetKeyGain(value, false); break;
    case 'look':
        workspace->SetLookAheadTime(value, false);
        // Delay and latency together, with or without an editor: the host's delay compensation
        // must match the delay the audio gets.
        mProcessor->UpdateLookAheadTarget();
        UpdateLatency();
        break;
    case 'outA':
        workspace->GetAutoOutGainController()->SetValueSilently(IntOf(value));
        workspace->UpdateAutoMakeup(false);
        break;
    case 'seKf': workspace->SetSelectedKeyFilter(IntOf(value), false); break;
    case 'kAud': mEditorCommon->GetKeyAuditionController()->SetValueSilently(IntOf(value)); break;
    default:
        if (GenericControl* controller = WorkspaceController(*workspace, id))
            controller->SetValueSilently(IntOf(value));
        break;
    }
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
        case 'inz0': workspace->SetZoneThreshold(zone, value, true, true); return;
        case 'rat0': workspace->SetZoneRatio(zone, value, 0, true); return;
        case 'atz0': workspace->SetZoneAttack(zone, value, true); return;
        case 'rez0': workspace->SetZoneRelease(zone, value, true); return;
        case 'aLk0': workspace->GetZoneAttackLinkController(zone)->ForceSetValue(IntOf(value)); return;
        case 'rLk0': workspace->GetZoneReleaseLinkController(zone)->ForceSetValue(IntOf(value)); return;
        case 'kfF0': workspace->SetKeyFilterFreq(filter, value, true); return;
        case 'kfg0': workspace->SetKeyFilterGain(filter, value, true); return;
        case 'kfS0': workspace->SetKeyFilterShape(filter, value, true); return;
        case 'kfE0': workspace->SetKeyFilterEnabled(filter, value != 0.0f, true); return;
        case 'kfT0': workspace->GetKeyFilterTypeController(filter)->ForceSetValue(IntOf(value)); return;
        default: return;
        }
    }
    switch (id) {
    case 'mxOu': workspace->SetMaxOut(value, true); break;
    case '1stZ': workspace->SetFirstActiveZone(IntOf(value), true); break;
    case 'inGn': workspace->SetInputGain(value, true); break;
    case 'outG': workspace->SetOutputGain(value, true); break;
    case 'kgan': workspace->SetKeyGain(value, true); break;
    case 'look':
        workspace->SetLookAheadTime(value, true);
        // The processor's delay has followed the announcement; the host's delay compensation
        // must follow it too.
        UpdateLatency();
        break;
    case 'seKf': workspace->SetSelectedKeyFilter(IntOf(value), true); break;
    case 'kAud': mEditorCommon->GetKeyAuditionController()->ForceSetValue(IntOf(value)); break;
    case 'wksp': mEditorCommon->GetWorkspaceSelector()->ForceSetValue(IntOf(value)); break;
    default:
        if (GenericControl* controller = WorkspaceController(*workspace, id))
            controller->ForceSetValue(IntOf(value));
        break;
    }
}
