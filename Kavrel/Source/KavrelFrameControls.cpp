// The main editor frame's sliders both ways (slider steps to workspace values and back) and the
// texts of its read-outs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelFrame.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTFramework/Source/PluginUIRoot.h"

namespace {

// Gives at most 15 characters: snprintf cuts longer output and still terminates it. The arguments
// pass through C varargs, so each must match its conversion in the format, a double for %f and an
// int for %d.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Keeps a slider position within the step tables before it is used as an index: -3 becomes 0 and
// 120 becomes 99.
std::int32_t ClampStep(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, KavrelFrame::kNumSteps - 1); }

// A value in slider steps, cut toward zero to a whole step. A value that a step wrote comes back
// through single precision (and the gains through their linear form) a hair short of that step:
// it counts as the step, so that a slider set by the hand stays where it was put.
std::int32_t WholeSteps(double steps) {
    // In steps, so it is far too small to lift a true in-between value: 6.99999 becomes 7.00009
    // and counts as 7, while 6.5 still gives 6.
    constexpr double kStepTolerance = 1e-4;
    // The nudge goes away from zero on either side. With a fixed positive one, -6.99999 would be
    // cut to -6 instead of -7.
    return static_cast<std::int32_t>(std::trunc(steps + (steps < 0.0 ? -kStepTolerance : kStepTolerance)));
}

// Filter types without a gain: the pass and notch kinds.
bool HasGain(std::int32_t type) { return type < 3 || type > 6; }

} // namespace

// A value between two entries takes the upper one. The small allowance matters when a value comes
// back slightly too high: for an entry of 2.0 and a value of 2.00001, the search starts from about
// 1.9998 and still finds 2.0, where a plain comparison would slip to the next step.
std::int32_t KavrelFrame::StepIndexOf(const std::array<float, kNumSteps>& table, float value) {
    // A ratio comes back recomputed from the zone's boundaries, a few units of single precision
    // off the entry that set it; the entries lie at least 1% apart.
    const float lowest = value - std::fabs(value) * 1e-4f;
    // fabs above keeps the limit below the value for negative input too.
    const auto found = std::find_if(table.begin(), table.end(), [lowest](float entry) { return entry >= lowest; });
    // NaN also ends at the last index, because no comparison with it holds.
    return found == table.end() ? kNumSteps - 1 : static_cast<std::int32_t>(found - table.begin());
}

std::string KavrelFrame::FormatTimeReadout(float seconds) {
    // Compared in single precision, so that 0.01 s reads 10 ms rather than 10.0 ms.
    const double t = seconds;
    // Callers pass -1 for an inactive zone to get the dashes. Zero is a real time and reads as 0
    // in microseconds.
    if (seconds < 0.0f)
        return "--";
    // 0xB5 is the micro sign in Latin-1, a single byte and not UTF-8. A hex escape swallows every
    // hex digit that follows it; the s ends it here, but a unit starting with a letter from a to f
    // would not. 0.00025 s reads as 250.
    if (seconds < 0.001f)
        return Format("%.0f \xB5s", t * 1000000.0);
    // One decimal is kept only in this range: 0.0025 s reads 2.5 ms, while 0.025 s falls to the
    // next branch and reads 25 ms.
    if (seconds < 0.01f)
        return Format("%.1f ms", t * 1000.0);
    if (seconds < 1.0f)
        return Format("%.0f ms", t * 1000.0);
    return Format("%.1f s", t);
}

void KavrelFrame::RunSuspended(MsgSubscriptionId subscription, const std::function<void()>& action) {
    MessagingServer* server = Server();
    // With an empty id there is nothing to hold back, and the action runs all the same.
    if (subscription)
        server->SuspendSubscription(subscription, true);
    // A local guard object instead of a plain call after the action, because a destructor also
    // runs when the action throws. Without it the control would stay cut off from its handler.
    struct Resume {
        MessagingServer* server;
        MsgSubscriptionId subscription;
        // Tests the id as the suspension did, so each suspend is matched by exactly one resume.
        ~Resume() {
            if (subscription)
                server->SuspendSubscription(subscription, false);
        }
    } resume{server, subscription};
    action();
}

// Without the suspension, SetValue would reach the slider's handler, which would write the step's
// value to the workspace. An attack time lying between two table entries would then be replaced by
// the upper entry just by being displayed.
void KavrelFrame::SetSuspended(MsgSubRef subRef, GenericControl* control, std::int32_t value) {
    RunSuspended(MessageSubscriber<KavrelFrame>::GetSubscription(subRef), [&] { control->SetValue(value); });
}

// key is a ControlKey here, not a sub-ref; the two number ranges are separate, so the lookups
// mustn't be exchanged.
void KavrelFrame::SetContainerSuspended(std::int32_t key, GenericControl* control, std::int32_t value) {
    RunSuspended(ControlContainer::GetSubscription(key), [&] { control->SetValue(value); });
}

void KavrelFrame::SetReadoutText(TextFrame* readout, const std::string& text) { readout->SetText(text, true); }

// --- Zone sliders ----------------------------------------------------------------------------

void KavrelFrame::TellOtherZonesCapture(const std::vector<FilledPixMapSlider*>& sliders, std::int32_t zone,
                                        bool started) {
    // Reports a press on one zone's slider for the same slider of the other active zones as well.
    // With four zones, zone 0 inactive and zone 1 pressed, zones 2 and 3 are reported. The pressed
    // slider is left out, and without a root there is nobody to tell.
    PluginUIRoot* root = GetRoot();
    if (!root)
        return;
    for (std::int32_t z = 0; z < mNumZones; ++z) {
        if (z == zone || !Workspace()->IsZoneActive(z))
            continue;
        if (started)
            root->OnCaptureStarted(sliders[static_cast<std::size_t>(z)]);
        else
            root->OnCaptureEnded(sliders[static_cast<std::size_t>(z)]);
    }
}

void KavrelFrame::OnAttackSlider(MsgCode code) {
    // Attack sliders are subscribed as 100 + zone, the number UpdateAttackControls suspends. If
    // the two differ, the wrong zone is set or the suspension misses its target.
    const std::int32_t zone = CurrentSubRef() - 100;
    if (code == kMsgControlValueChanged)
        Workspace()->SetZoneAttack(zone, AttackStepTable[ClampStep(mAttackSliders[zone]->GetValue())], true);
    else if (code == kMsgControlPressBegan || code == kMsgControlPressEnded)
        TellOtherZonesCapture(mAttackSliders, zone, code == kMsgControlPressBegan);
}

void KavrelFrame::OnReleaseSlider(MsgCode code) {
    // Same scheme with a base of 200, so sub-ref 202 is the release slider of zone 2.
    const std::int32_t zone = CurrentSubRef() - 200;
    if (code == kMsgControlValueChanged)
        Workspace()->SetZoneRelease(zone, ReleaseStepTable[ClampStep(mReleaseSliders[zone]->GetValue())], true);
    else if (code == kMsgControlPressBegan || code == kMsgControlPressEnded)
        TellOtherZonesCapture(mReleaseSliders, zone, code == kMsgControlPressBegan);
}

void KavrelFrame::OnRatioSlider(MsgCode code) {
    // Ratio sliders start at 300.
    const std::int32_t zone = CurrentSubRef() - 300;
    const std::size_t z = static_cast<std::size_t>(zone);
    FilledPixMapSlider* slider = mZoneRows[z].ratio;
    PluginUIRoot* root = GetRoot();
    switch (code) {
    case kMsgControlPressBegan:
        // A new drag starts with no result carried over from the last one.
        mCompensate[z] = false;
        // With automatic gain the host sees the output gain touched along with the ratio.
        if (Workspace()->IsAutoOutGainOn())
            RegisterParameter(slider, 'outG', 1, true);
        break;
    case kMsgControlPressEnded:
        mCompensate[z] = false;
        // Done without asking about automatic gain again. The registration depended on its state
        // at the press, and it may have been switched off since.
        if (root)
            root->UnregisterParameterFrame(slider, 'outG');
        break;
    case kMsgControlValueChanged: {
        const float ratio = RatioStepTable[ClampStep(slider->GetValue())];
        // The flag goes in as 1 or 0 and comes back from the workspace for the next step of the
        // same drag. The first step after a press passes 0; once the call returns nonzero, the
        // following step passes 1.
        mCompensate[z] = Workspace()->SetZoneRatio(zone, ratio, mCompensate[z] ? 1 : 0, true) != 0;
        break;
    }
    default:
        break;
    }
}

// The slider can show only a table entry, the read-out shows the stored time itself, so for a time
// between two steps the two differ slightly.
void KavrelFrame::UpdateAttackControls(std::int32_t zone) {
    SetSuspended(100 + zone, mAttackSliders[zone], StepIndexOf(AttackStepTable, Workspace()->GetZoneAttack(zone)));
    UpdateAttackReadout(zone);
}

void KavrelFrame::UpdateReleaseControls(std::int32_t zone) {
    SetSuspended(200 + zone, mReleaseSliders[zone], StepIndexOf(ReleaseStepTable, Workspace()->GetZoneRelease(zone)));
    UpdateReleaseReadout(zone);
}

// Redoes all zones, unlike the attack and release versions: ratios are recomputed from the zone
// boundaries, so an edit in one zone can't be taken to leave the others as they were.
void KavrelFrame::UpdateRatioControls() {
    for (std::int32_t zone = 0; zone < mNumZones; ++zone) {
        UpdateRatioReadout(zone);
        SetSuspended(300 + zone, mZoneRows[static_cast<std::size_t>(zone)].ratio,
                     StepIndexOf(RatioStepTable, Workspace()->GetZoneRatio(zone)));
    }
}

void KavrelFrame::UpdateZoneRowsEnabled() {
    for (std::int32_t zone = 0; zone < mNumZones; ++zone) {
        const ZoneRow& row = mZoneRows[static_cast<std::size_t>(zone)];
        const bool active = Workspace()->IsZoneActive(zone);
        for (FilledPixMapSlider* slider : {row.attack, row.release, row.ratio}) {
            // An inactive row keeps its slider position but loses fill and thumb, so no value
            // appears to be set.
            slider->SetEnabled(active);
            slider->SetFillVisible(active);
            slider->SetThumbVisible(active);
        }
        for (StaticTextPMFrame* readout : {row.attackReadout, row.releaseReadout, row.ratioReadout})
            readout->SetEnabled(active);
        // The texts depend on the zone's activity too, switching between dashes and the value, so
        // they are rewritten along with the enabled state.
        UpdateAttackReadout(zone);
        UpdateReleaseReadout(zone);
        UpdateRatioReadout(zone);
    }
}

void KavrelFrame::UpdateAttackReadout(std::int32_t zone) {
    const bool active = Workspace()->IsZoneActive(zone);
    SetReadoutText(mZoneRows[static_cast<std::size_t>(zone)].attackReadout,
                   FormatTimeReadout(active ? Workspace()->GetZoneAttack(zone) : -1.0f));
}

void KavrelFrame::UpdateReleaseReadout(std::int32_t zone) {
    const bool active = Workspace()->IsZoneActive(zone);
    SetReadoutText(mZoneRows[static_cast<std::size_t>(zone)].releaseReadout,
                   FormatTimeReadout(active ? Workspace()->GetZoneRelease(zone) : -1.0f));
}

void KavrelFrame::UpdateRatioReadout(std::int32_t zone) {
    // The same dashes FormatTimeReadout gives; a ratio has its own formatter, so the inactive case
    // is handled here.
    std::string text = "--";
    if (Workspace()->IsZoneActive(zone)) {
        char buffer[16];
        FormatRatioText(Workspace()->GetZoneRatio(zone), false, buffer, sizeof buffer);
        text = buffer;
    }
    SetReadoutText(mZoneRows[static_cast<std::size_t>(zone)].ratioReadout, text);
}

void KavrelFrame::UpdateActiveZoneLabel() {
    // n boundaries enclose n - 1 zones, and the zones from the first active one upward count. Five
    // boundaries with zone 1 as the first active give 5 - 1 - 1 = 3.
    const std::int32_t active = Workspace()->GetNumBoundaries() - 1 - Workspace()->GetFirstActiveZone();
    SetReadoutText(mActiveZoneLabel, Format("%d", active));
}

// --- Gain, key gain and look-ahead -------------------------------------------------------------

void KavrelFrame::OnInputGainSlider(MsgCode code) {
    // One step is half a decibel, so position 7 sets 3.5 dB. The product is exact in single
    // precision.
    if (code == kMsgControlValueChanged)
        Workspace()->SetInputGain(mInputGainSlider->GetValue() * 0.5f, true);
}

void KavrelFrame::OnOutputGainSlider(MsgCode code) {
    if (code == kMsgControlValueChanged)
        Workspace()->SetOutputGain(mOutputGainSlider->GetValue() * 0.5f, true);
}

void KavrelFrame::OnKeyGainSlider(MsgCode code) {
    if (code == kMsgControlValueChanged)
        Workspace()->SetKeyGain(mKeyGainSlider->GetValue() * 0.5f, true);
}

void KavrelFrame::OnLookAheadSlider(MsgCode code) {
    // One step is 0.2 ms: position 25 sets 5 ms. UpdateLookAheadControls multiplies by the
    // inverse, 5000, and the two factors have to change together.
    if (code == kMsgControlValueChanged)
        Workspace()->SetLookAheadTime(mLookAheadSlider->GetValue() * 0.0002f, true);
}

void KavrelFrame::OnLatencyControlReleased(MsgCode code) {
    // Once per gesture, not at every step of it.
    if (code == kMsgControlPressEnded)
        mCore->UpdateLatency();
}

void KavrelFrame::UpdateGainSliders(bool input, bool output) {
    if (output) {
        // A gain off the half-decibel grid is cut toward zero for the slider only: 3.3 dB gives
        // 6.6 steps and position 6, while the read-out says 3.3.
        SetSuspended('ousl', mOutputGainSlider, WholeSteps(Workspace()->GetOutputGainDb() * 2.0));
        UpdateGainReadout(false);
    }
    if (input) {
        SetSuspended('insl', mInputGainSlider, WholeSteps(Workspace()->GetInputGainDb() * 2.0));
        UpdateGainReadout(true);
    }
}

void KavrelFrame::UpdateGainReadout(bool input) {
    const float dB = input ? Workspace()->GetInputGainDb() : Workspace()->GetOutputGainDb();
    SetReadoutText(input ? mInputGainReadout : mOutputGainReadout, Format("%.1f", double(dB)));
}

void KavrelFrame::UpdateKeyGainControls() {
    const double twice = 2.0 * Workspace()->GetKeyGain();
    // A wider tolerance than in WholeSteps, 0.05 of a step or 0.025 dB: 3.48 dB gives 6.96 and
    // counts as position 7, but 3.4 dB gives 6.8 and stays at 6.
    const double rounded = twice >= 0.0 ? std::trunc(twice + 0.05) : std::trunc(twice - 0.05);
    SetSuspended('kgsl', mKeyGainSlider, static_cast<std::int32_t>(rounded));
    KeyReadout(kReadoutKeyGain);
}

void KavrelFrame::UpdateLookAheadControls() {
    // 5 ms in single precision lies just under 0.005, so the product falls a hair short of 25;
    // WholeSteps brings it back to that position.
    SetSuspended('loks', mLookAheadSlider, WholeSteps(double(Workspace()->GetLookAheadTime()) * 5000.0));
    KeyReadout(kReadoutLookAhead);
}

// --- Key section -------------------------------------------------------------------------------

void KavrelFrame::KeyReadout(std::int32_t index) {
    KavrelWorkspace* ws = Workspace();
    const std::int32_t f = ws->GetSelectedKeyFilter();
    const bool enabled = ws->IsKeyFilterEnabled(f);
    const std::int32_t type = ws->GetKeyFilterTypeController(f)->GetValue();
    StaticTextPMFrame* readout = mKeyReadouts[static_cast<std::size_t>(index)];
    // Stays as the text for a value the selected filter doesn't offer.
    std::string text = "-";
    bool shown = true;
    switch (index) {
    case kReadoutFrequency:
        shown = enabled;
        if (shown)
            text = Format("%.0f", double(ws->GetKeyFilterFreq(f)));
        break;
    case kReadoutGain:
        // An enabled filter of type 3 to 6 still shows frequency and shape, but has a dash and a
        // disabled read-out here.
        shown = enabled && HasGain(type);
        if (shown)
            text = Format("%.1f", double(ws->GetKeyFilterGain(f)));
        break;
    case kReadoutShape:
        // The stored shape isn't the number shown. The processor converts it, and needs the
        // filter's index to do so.
        shown = enabled;
        if (shown)
            text = Format("%.2f", double(mCore->GetProcessor()->ShapeToDisplay(f, ws->GetKeyFilterShape(f))));
        break;
    case kReadoutKeyGain:
        text = Format("%.1f dB", double(ws->GetKeyGain()));
        break;
    case kReadoutLookAhead: {
        const double t = ws->GetLookAheadTime();
        // A count of samples holds for one rate only, so the rate used is kept beside the text.
        mReadoutSampleRate = mCore->GetSampleRate();
        // The controller's value picks the unit. In samples, a fraction of a sample is cut off.
        if (mEditorCommon->GetLookAheadInSamplesController()->GetValue() != 0)
            text = Format("%d", static_cast<int>(std::trunc(t * mReadoutSampleRate)));
        else
            text = Format("%.1f ms", t * 1000.0);
        break;
    }
    default:
        return;
    }
    // Key gain and look-ahead don't belong to a filter, so their enabled state is left alone.
    if (index <= kReadoutShape)
        readout->SetEnabled(shown);
    SetReadoutText(readout, text);
}

void KavrelFrame::UpdateFilterTypeLabel() {
    const std::int32_t type = Workspace()->GetKeyFilterTypeController(Workspace()->GetSelectedKeyFilter())->GetValue();
    // The default covers types 3, 4, 5 and those from 7 up.
    std::int32_t label = 0; // "Q"
    if (type == 0 || type == 6)
        label = 2; // "B"
    else if (type == 1 || type == 2)
        label = 1; // "S"
    mFilterTypeLabel->SetValue(label);
}

void KavrelFrame::RegisterKeyFilterParameters() {
    PluginUIRoot* root = GetRoot();
    if (!root)
        return;
    // The same nine frames serve whichever filter is selected. Their old registrations go first,
    // otherwise they would still stand for the previous filter's parameters beside the new ones.
    for (std::int32_t v = 0; v < 3; ++v) {
        root->UnregisterParameterFrame(mKeyReadouts[static_cast<std::size_t>(v)], PluginUIRoot::kAllParameters);
        root->UnregisterParameterFrame(GetStepArrow(v, false), PluginUIRoot::kAllParameters);
        root->UnregisterParameterFrame(GetStepArrow(v, true), PluginUIRoot::kAllParameters);
    }
    const std::int32_t f = Workspace()->GetSelectedKeyFilter();
    // Leaves after the clearing above, so for a disabled filter the frames stand for no parameter.
    if (!Workspace()->IsKeyFilterEnabled(f))
        return;
    // Ids of the first filter. With the usual packing the last character is the lowest byte, so
    // adding the filter's index counts up the digit: filter 1 turns kfF1 into kfF2.
    const std::uint32_t ids[] = {'kfF1', 'kfg1', 'kfS1'};
    for (std::int32_t v = 0; v < 3; ++v) {
        const std::uint32_t id = ids[v] + static_cast<std::uint32_t>(f);
        RegisterParameter(mKeyReadouts[static_cast<std::size_t>(v)], id, 0);
        RegisterParameter(GetStepArrow(v, false), id, 1);
        RegisterParameter(GetStepArrow(v, true), id, 1);
    }
}

void KavrelFrame::UpdateKeyInputLabel() {
    std::string text;
    // With no meta class, or one of another kind, the cast gives null and the label is emptied.
    if (auto* metaClass = dynamic_cast<QRBKavrelMetaClass*>(mMetaClass.GetMetaClass())) {
        text = metaClass->GetKeyInputValueName(mCore->GetChannelConfiguration(),
                                               Workspace()->GetKeyInputController()->GetValue());
        // Keeps what stands before the first semicolon. Without one, find returns npos and substr
        // keeps the whole name.
        text = text.substr(0, text.find(';'));
    }
    SetReadoutText(mKeyInputLabel, text);
}
