// The main editor frame's button actions, settings files, and its binding to the current
// workspace and to what that workspace announces.
#include <cmath>
#include <memory>
#include <sstream>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelFrame.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicatorClearGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Controls/IncDecControlGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/RadioControlGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTFramework/Source/PluginUIRoot.h"

namespace {
// Loading and saving share this one constant, so a saved file carries the extension that the load
// asks for.
constexpr const char* kSettingsExtension = ".thr";
}

// Command buttons act on a non-zero value, so their return to 0 does nothing. Only the filter
// switches use the value as an on or off state. The step, view, look-ahead and workspace cases
// ignore it and read the control or the model instead.
void KavrelFrame::OnControlValueChanged(std::int32_t key, std::int32_t value, GenericControl* control) {
    switch (key) {
    case kKeyResetCurve:
        if (value != 0)
            Workspace()->ResetTransferCurve(true);
        break;
    case kKeyFilterEnable:
    case kKeyFilterEnable + 1:
    case kKeyFilterEnable + 2:
        // Key 14, for example, gives 14 - 13 = 1, the second filter.
        Workspace()->SetKeyFilterEnabled(key - kKeyFilterEnable, value != 0, true);
        break;
    case kKeyFrequencyStep:
    case kKeyGainStep:
    case kKeyShapeStep:
        StepSelectedFilter(key, control);
        break;
    case kKeyLoad:
        if (value != 0)
            LoadSettingsFile();
        break;
    case kKeySave:
        if (value != 0)
            SaveSettingsFile();
        break;
    case kKeyClear:
        if (value != 0) {
            // The index -1 is also what BindToWorkspace passes to fetch the current workspace.
            mEditorCommon->RestoreDefaultWorkspace(-1);
            Invalidate();
        }
        break;
    case kKeyCopy:
        if (value != 0)
            mEditorCommon->CopyWorkspace();
        break;
    case kKeyLogo:
    case kKeyProductPicture:
        // The root is tested first because the frame may not have one.
        if (value != 0 && GetRoot())
            GetRoot()->ShowAboutFrame();
        break;
    case kKeyAdvancedView: {
        // Read from the workspace: the button follows whichever one is current.
        const bool advanced = Workspace()->GetIOMapAdvancedViewController()->GetValue() != 0;
        mLinkUpButton->SetEnabled(advanced);
        mLinkDownButton->SetEnabled(advanced);
        break;
    }
    case kKeyLookAheadSamples:
        // Only the unit of the text has changed, not the look-ahead itself, so the slider is left
        // alone.
        KeyReadout(kReadoutLookAhead);
        break;
    case kKeyWorkspace:
        BindToWorkspace();
        break;
    default:
        break;
    }
}

// Turns one arrow press into one step of the selected key filter. The target holds 1 for up,
// another non-zero value for down and 0 at rest. When the selected filter is disabled, the press
// is used up without changing anything.
void KavrelFrame::StepSelectedFilter(std::int32_t key, GenericControl* target) {
    if (!target)
        return;
    // Has to be read before the value is cleared below; afterwards it would come out as -1 for
    // both arrows.
    const std::int32_t direction = target->GetValue() == 1 ? 1 : -1;
    // A value of 0 means no press, although the line above has already turned it into a downward
    // direction.
    if (target->GetValue() == 0)
        return;
    // Back to rest, so that the next press of the same arrow counts as a change again. Done
    // silently, or the reset itself would be reported.
    target->SetValueSilently(0);
    KavrelWorkspace* ws = Workspace();
    const std::int32_t f = ws->GetSelectedKeyFilter();
    if (!ws->IsKeyFilterEnabled(f))
        return;
    if (key == kKeyFrequencyStep) {
        const double fc = ws->GetKeyFilterFreq(f);
        // The step is 1 below 100, 10 from 100 up to 1000, and 50 from 1000 on. It is chosen by
        // the present value in both directions, so going up from 990 gives 1000, while going down
        // from 1000 gives 950.
        const double step = fc < 100.0 ? 1.0 : (fc < 1000.0 ? 10.0 : 50.0);
        const double signedStep = direction * step;
        // Dividing by the signed step lets one formula serve both directions and puts the result
        // on a multiple of the step. Up from 123: 12.3 is cut to 12, plus 1 is 13, times 10 is
        // 130. Down from 120: -12 plus 1 is -11, times -10 is 110.
        const double next = (std::trunc(fc / signedStep) + 1.0) * signedStep;
        ws->SetKeyFilterFreq(f, static_cast<float>(next), true);
    } else if (key == kKeyGainStep) {
        // Gain and shape move by a fixed amount from the present value and, unlike the frequency,
        // are not drawn to a grid. No limit is applied at this point.
        ws->SetKeyFilterGain(f, ws->GetKeyFilterGain(f) + (direction > 0 ? 0.1f : -0.1f), true);
    } else {
        ws->SetKeyFilterShape(f, ws->GetKeyFilterShape(f) + (direction > 0 ? 0.01f : -0.01f), true);
    }
}

void KavrelFrame::LoadSettingsFile() {
    // The destructor runs on each return below and also if loading throws, so the frame is
    // repainted whether or not a file was read.
    struct Repaint {
        KavrelFrame* frame;
        ~Repaint() { frame->Invalidate(); }
    } repaint{this};
    DrawContext* window = GetRoot() ? GetRoot()->GetWindowContext() : nullptr;
    if (!window)
        return;
    std::size_t length = 0;
    // The unique_ptr takes ownership and frees the buffer with delete[], so the window has to hand
    // over memory made with new[]. A null result ends the load with the settings untouched.
    std::unique_ptr<char[]> buffer(window->OpenSettingsFile(kSettingsExtension, length));
    if (!buffer)
        return;
    // Never past what was read; the core reads up to the first zero byte.
    mCore->LoadSettingsXML(std::string(buffer.get(), length));
}

void KavrelFrame::SaveSettingsFile() {
    DrawContext* window = GetRoot() ? GetRoot()->GetWindowContext() : nullptr;
    if (!window)
        return;
    // The whole text is built in memory first, so its size is known and an exception while writing
    // it leaves before the window is asked to save.
    std::ostringstream out;
    mCore->SaveSettingsXML(out);
    const std::string text = out.str();
    QRBPluginMetaClass* metaClass = mMetaClass.GetMetaClass();
    const char* signature = metaClass ? metaClass->GetSignature() : nullptr;
    // A std::string must not be built from a null pointer, so a missing meta class or signature is
    // replaced before the suffix is added.
    const std::string defaultName = std::string(signature ? signature : "") + " Settings";
    // The text as written, with one more zero byte after it.
    window->SaveSettingsFile(text.c_str(), text.size() + 1, defaultName, kSettingsExtension);
}

// Suspending 'l1st' keeps the copied value from coming back as a choice made by the user.
void KavrelFrame::SetSelectorFromWorkspace() {
    SetSuspended('l1st', mFirstActiveZoneSelector, Workspace()->GetFirstActiveZone());
}

// Safe to read as three stages: fetch the workspace, attach or subscribe to its controllers, then
// refresh what is not attached. Each run uses the same subscription references. A control added to
// the frame has to be handled here as well, or it would keep showing the former workspace after a
// switch.
void KavrelFrame::BindToWorkspace() {
    // Comes first, because the helpers called below read the model through Workspace() and would
    // otherwise show the former one.
    mWorkspace = mEditorCommon->GetWorkspace(-1);
    KavrelWorkspace* ws = mWorkspace;
    const bool advanced = ws->GetIOMapAdvancedViewController()->GetValue() != 0;
    Subscribe(ws->GetMsgClassId(KavrelWorkspace::kMsgClass), 50, &KavrelFrame::OnWorkspaceMessage, true);

    SetSelectorFromWorkspace();
    Subscribe(ws->GetIOMapViewController()->GetMsgClassId(), 'iozm', &KavrelFrame::OnViewScaleChanged, true);

    ws->GetIOMapHandleLinkUpController()->AttachControl(mLinkUpButton);
    ws->GetIOMapHandleLinkDownController()->AttachControl(mLinkDownButton);
    // Set straight from the new workspace, without waiting for a kKeyAdvancedView event.
    mLinkUpButton->SetEnabled(advanced);
    mLinkDownButton->SetEnabled(advanced);

    for (std::int32_t i = 0; i < mNumZones; ++i) {
        const ZoneRow& row = mZoneRows[static_cast<std::size_t>(i)];
        ws->GetZoneAttackLinkController(i)->AttachControl(row.attackLink);
        ws->GetZoneReleaseLinkController(i)->AttachControl(row.releaseLink);
        UpdateAttackControls(i);
        UpdateReleaseControls(i);
    }
    UpdateRatioControls();
    UpdateZoneRowsEnabled();

    ws->GetRMSController()->AttachControl(mRMSButton);
    ws->GetAutoOutGainController()->AttachControl(mAutoOutGainButton);
    ws->GetLimiterSpeedController()->AttachControl(mLimiterGroup);
    ws->GetIOMapViewController()->AttachControl(mViewScaleButton);
    ws->GetIOMapAdvancedViewController()->AttachControl(mAdvancedViewButton);
    mKeyInputArrows->SetTarget(ws->GetKeyInputController());

    for (std::int32_t k = 0; k < KavrelWorkspace::kNumKeyFilters; ++k) {
        const KeyFilterRow& row = mKeyFilterRows[static_cast<std::size_t>(k)];
        CentralController* type = ws->GetKeyFilterTypeController(k);
        type->AttachControl(row.type);
        // The enable button is not attached to a controller, so its state is copied. With the
        // container's subscription suspended, the copy does not return as a call to
        // SetKeyFilterEnabled.
        SetContainerSuspended(kKeyFilterEnable + k, row.enable, ws->IsKeyFilterEnabled(k) ? 1 : 0);
        // Adding k gives each filter its own reference. With the usual compilers the last
        // character is the lowest byte, so k = 1 gives 'kfT2'.
        Subscribe(type->GetMsgClassId(), 'kfT1' + k, &KavrelFrame::OnKeyFilterTypeChanged, true);
    }
    UpdateFilterTypeLabel();
    Subscribe(ws->GetAutoOutGainController()->GetMsgClassId(), 'aoga', &KavrelFrame::OnAutoOutGainChanged, true);
    Subscribe(ws->GetKeyInputController()->GetMsgClassId(), 'keyi', &KavrelFrame::OnKeyInputChanged, true);

    KeyReadout(kReadoutFrequency);
    KeyReadout(kReadoutGain);
    KeyReadout(kReadoutShape);
    RegisterKeyFilterParameters();
    UpdateKeyGainControls();
    UpdateLookAheadControls();
    UpdateFloatingMeterScale();

    UpdateGainSliders(true, true);
    UpdateActiveZoneLabel();
    UpdateOutputGainEnabled();
    UpdateKeyInputLabel();
    mClearGroup->ClearAll();
}

void KavrelFrame::UpdateOutputGainEnabled() {
    const bool manual = !Workspace()->IsAutoOutGainOn();
    mOutputGainSlider->SetEnabled(manual);
    mOutputGainReadout->SetEnabled(manual);
}

void KavrelFrame::OnWorkspaceMessage(MsgCode code) {
    const std::int32_t a = static_cast<std::int32_t>(CurrentA());
    // The argument is a zone for some codes and a filter for others, so this result is used only
    // by the attack and release cases. With four zones, a message for zone 4 refreshes nothing.
    const bool zone = a >= 0 && a < mNumZones;
    switch (code) {
    case KavrelWorkspace::kMsgInputGain:
        UpdateGainSliders(true, false);
        break;
    case KavrelWorkspace::kMsgOutputGain:
        UpdateGainSliders(false, true);
        break;
    case KavrelWorkspace::kMsgAttack:
        if (zone)
            UpdateAttackControls(a);
        break;
    case KavrelWorkspace::kMsgRelease:
        if (zone)
            UpdateReleaseControls(a);
        break;
    case KavrelWorkspace::kMsgFirstActiveZone:
        SetSelectorFromWorkspace();
        UpdateZoneRowsEnabled();
        UpdateActiveZoneLabel();
        break;
    case KavrelWorkspace::kMsgIOMap:
        UpdateRatioControls();
        break;
    case KavrelWorkspace::kMsgKeyGain:
        UpdateKeyGainControls();
        break;
    case KavrelWorkspace::kMsgLookAhead:
        UpdateLookAheadControls();
        break;
    case KavrelWorkspace::kMsgKeyFilterFreq:
        KeyReadout(kReadoutFrequency);
        break;
    case KavrelWorkspace::kMsgKeyFilterGain:
        KeyReadout(kReadoutGain);
        break;
    case KavrelWorkspace::kMsgKeyFilterShape:
        KeyReadout(kReadoutShape);
        UpdateFilterTypeLabel();
        break;
    case KavrelWorkspace::kMsgKeyFilterEnabled:
        // Runs before the shared refresh below because it may move the selection, and the
        // read-outs should show the filter that ends up selected. A number out of range skips this
        // step but still gets the refresh.
        if (a >= 0 && a < KavrelWorkspace::kNumKeyFilters)
            OnKeyFilterEnabledChanged(a);
        [[fallthrough]];
    case KavrelWorkspace::kMsgKeyFilterSelected:
        KeyReadout(kReadoutFrequency);
        KeyReadout(kReadoutGain);
        KeyReadout(kReadoutShape);
        UpdateFilterTypeLabel();
        RegisterKeyFilterParameters();
        break;
    default:
        break;
    }
}

// Keeps the selection on an enabled filter as long as there is one. A filter just switched on
// becomes the selected one; if the selected filter is switched off, the lowest enabled one takes
// over. With 0 and 2 on and 2 selected, switching 2 off selects 0. When none is left on, the
// selection stays where it was.
void KavrelFrame::OnKeyFilterEnabledChanged(std::int32_t filter) {
    KavrelWorkspace* ws = Workspace();
    if (ws->IsKeyFilterEnabled(filter)) {
        ws->SetSelectedKeyFilter(filter, true);
    } else if (ws->GetSelectedKeyFilter() == filter) {
        for (std::int32_t k = 0; k < KavrelWorkspace::kNumKeyFilters; ++k)
            if (ws->IsKeyFilterEnabled(k)) {
                ws->SetSelectedKeyFilter(k, true);
                break;
            }
    }
    // The change need not have come from the button, so the button is brought into line with the
    // workspace here.
    SetContainerSuspended(kKeyFilterEnable + filter, mKeyFilterRows[static_cast<std::size_t>(filter)].enable,
                          ws->IsKeyFilterEnabled(filter) ? 1 : 0);
}

void KavrelFrame::OnKeyFilterRowEvent(MsgCode code) {
    // The controls of the row end their clicks with a release; the row's own background, which
    // takes no capture, and the type picture, which is disabled, only hear the press.
    const bool rowBackground = CurrentSubRef() % 10 == 0 && code == kMousePress;
    if (code != kMouseRelease && code != kMsgDisabledPress && !rowBackground)
        return;
    // The reference holds the filter in its tens and the part of the row in its last digit, with 0
    // for the background: 21 is part 1 of filter 2.
    const std::int32_t k = CurrentSubRef() / 10;
    if (k >= 0 && k < KavrelWorkspace::kNumKeyFilters && Workspace()->IsKeyFilterEnabled(k))
        Workspace()->SetSelectedKeyFilter(k, true);
}

void KavrelFrame::OnFirstActiveZoneChanged(MsgCode code) {
    if (code == kMsgControlValueChanged)
        Workspace()->SetFirstActiveZone(mFirstActiveZoneSelector->GetValue(), true);
}

void KavrelFrame::OnLookAheadReadoutEvent(MsgCode code) {
    PluginUIRoot* root = GetRoot();
    if (code != kMousePress || !root || !root->IsControlDown())
        return;
    BooleanController* samples = mEditorCommon->GetLookAheadInSamplesController();
    // Only the switch is flipped here; the read-out is rewritten by the kKeyLookAheadSamples case
    // of OnControlValueChanged.
    samples->SetValue(samples->GetValue() != 0 ? 0 : 1);
}

void KavrelFrame::OnAutoOutGainChanged(MsgCode code) {
    if (code == kMsgControlValueChanged)
        UpdateOutputGainEnabled();
}

void KavrelFrame::OnKeyInputChanged(MsgCode code) {
    if (code == kMsgControlValueChanged)
        UpdateKeyInputLabel();
}

// Shared by the type subscriptions of all key filters. It does not ask which filter changed, and
// refreshes the read-outs and the label in either case.
void KavrelFrame::OnKeyFilterTypeChanged(MsgCode code) {
    if (code != kMsgControlValueChanged)
        return;
    KeyReadout(kReadoutFrequency);
    KeyReadout(kReadoutGain);
    KeyReadout(kReadoutShape);
    UpdateFilterTypeLabel();
}
