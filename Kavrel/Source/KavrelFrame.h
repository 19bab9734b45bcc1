/*
 * Keeps the editor's controls and a workspace in step in both directions. A control change arrives
 * as a message, the matching handler turns the slider position into a model value and passes it to
 * the workspace; the update methods go the other way, reading the workspace and setting slider and
 * read-out text. While they set a control, the frame's own subscription to it is suspended,
 * otherwise the new position would come back as an edit. Zones and key filters are addressed by
 * index throughout, and the per-zone vectors have to stay parallel to one another. Handlers and
 * update methods rely on a workspace already being bound.
 */
#pragma once
// The product's whole editor: every control, read-out, meter and child view laid out on the
// editor bitmap (5555) and bound to the shared editor state and the current workspace.
//
// Positions are editor-bitmap coordinates: the frame shows the bitmap from row 60 and offsets its
// children by (0, -60), so each control sits over the bitmap pixels that form its background.
//
// Layout and construction live in KavrelFrame.cpp, the actions and the binding to a workspace in
// KavrelFrameActions.cpp, the slider and read-out handlers in KavrelFrameControls.cpp, the meters
// and key audition in KavrelFrameMetering.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Controls/ControlContainer.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapDrawFrame.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PictureRef.h"

namespace Artwork {
// Named only, because MakeReadout takes it by reference; a source file that reads its members
// needs the full definition.
struct Box;
}

// The frame stores and passes these types by pointer, so the header can do with their names; a
// source file that calls into one has to include its header.
class AudioMeter;
class AudioOverloadIndicator;
class AudioOverloadIndicatorClearGroup;
class AudioPeakHistogram;
class BooleanButton;
class CentralController;
class FilledPixMapSlider;
class FloatingImageAudioMeter;
class GainReductionMeter;
class GenericControl;
class GraphicControl;
class IncDecControlGroup;
class InstantActionButton;
class Kavrel;
class KavrelEditorCommon;
class KavrelIOMap;
class KavrelKeyFilterPlot;
class KavrelTextEditHandler;
class KavrelWorkspace;
class MeterTap;
class PixMapButton;
class PixMapSlider;
class RadioControlGroup;
class StaticTextPMFrame;
class TextFrame;

// Four roles meet here: a drawn frame, a container whose children report by key, a timer client,
// and a subscriber whose messages are told apart by sub-ref. Container and subscriber both have a
// GetSubscription, so callers must qualify it with the base they mean.
class KavrelFrame : public PixMapDrawFrame,
                    public ControlContainer,
                    public TimerClient<KavrelFrame>,
                    public MessageSubscriber<KavrelFrame> {
public:
    static constexpr int kEditorBitmap = 5555;
    // A control over bitmap row 100 therefore ends up at y = 40 in the frame.
    static constexpr std::int32_t kBitmapRowShown = 60;
    // Length of the three step tables and so the range of the zone sliders: positions run from 0
    // to 99.
    static constexpr std::int32_t kNumSteps = 100;

    // Keys of the frame's container.
    enum ControlKey : std::int32_t {
        kKeyResetCurve = 3,
        // With the next key at 16 there is room for filters 0 to 2, keys 13 to 15. A fourth filter
        // would collide with kKeyFrequencyStep.
        kKeyFilterEnable = 13, // + key filter
        // The three step keys run in the order of the first three read-out indices, so key - 16
        // gives 0 for frequency, 1 for gain and 2 for shape.
        kKeyFrequencyStep = 16,
        kKeyGainStep = 17,
        kKeyShapeStep = 18,
        kKeyLoad = 20,
        kKeySave = 21,
        kKeyClear = 22,
        kKeyCopy = 23,
        kKeyLogo = 24,
        kKeyProductPicture = 25,
        // Multi-character literals have an implementation-defined int value. The usual compilers
        // pack one letter per byte, which puts these far above the small numeric keys, so the two
        // kinds can't clash.
        kKeyLookAheadSamples = 'lasa',
        kKeyAdvancedView = 'adva',
        kKeyWorkspace = 'work'
    };
    enum TimerUserId : std::int32_t { kMeteringTimer = 0, kBlinkTimer = 1 };
    static constexpr std::uint32_t kMeteringTicks = 4;
    static constexpr std::uint32_t kBlinkTicks = 30;
    static constexpr std::int32_t kMeterHoldTicks = 15;
    static constexpr float kOverloadThresholdDb = 1.0f;
    static constexpr float kGainReductionFloorDb = -60.0f;

    // The index is a slider position, the entry the model value it stands for. Entries have to
    // ascend, because StepIndexOf stops at the first one that reaches the value and wouldn't look
    // at a better match further on.
    static const std::array<float, kNumSteps> RatioStepTable;
    static const std::array<float, kNumSteps> AttackStepTable;
    static const std::array<float, kNumSteps> ReleaseStepTable;
    // The first index whose entry is >= value (or a hair below it), or the last index when every
    // entry is smaller.
    static std::int32_t StepIndexOf(const std::array<float, kNumSteps>& table, float value);

    // One zone row (zone 0 the lowest, drawn at the bottom).
    struct ZoneRow {
        // The slider handlers reach attack and release through mAttackSliders and mReleaseSliders
        // but the ratio slider through this struct, so a new row has to be entered in all three
        // places at the same index.
        FilledPixMapSlider* attack = nullptr;
        FilledPixMapSlider* release = nullptr;
        FilledPixMapSlider* ratio = nullptr;
        BooleanButton* attackLink = nullptr;
        BooleanButton* releaseLink = nullptr;
        StaticTextPMFrame* attackReadout = nullptr;
        StaticTextPMFrame* releaseReadout = nullptr;
        StaticTextPMFrame* ratioReadout = nullptr;
    };
    struct KeyFilterRow {
        // One entry per key filter, at the filter's own number.
        PixMapDrawFrame* frame = nullptr;
        PixMapButton* type = nullptr;
        InstantActionButton* previousType = nullptr;
        InstantActionButton* nextType = nullptr;
        BooleanButton* enable = nullptr;
    };
    // The key section's read-outs, indexed by their typed-value code.
    enum KeyReadoutIndex : std::int32_t {
        // Frequency, gain and shape must stay first. KeyReadout treats indices up to kReadoutShape
        // as belonging to the selected filter, and RegisterKeyFilterParameters walks 0 to 2 in
        // this order to pair read-outs with parameter ids.
        kReadoutFrequency = 0,
        kReadoutGain = 1,
        kReadoutShape = 2,
        kReadoutKeyGain = 3,
        kReadoutLookAhead = 4,
        // Not a read-out but the size of mKeyReadouts; a new index goes before it.
        kNumKeyReadouts = 5
    };

    KavrelFrame(Kavrel* core, Frame* parent, const Point& position);
    // C++ doesn't run this when the constructor throws, so what had been made by then has to go
    // through DeleteOwned.
    ~KavrelFrame() override;

    // Static, so the size can be asked for before a frame exists. With the offset of 60, the
    // height of 419 shows bitmap rows 60 to 478.
    static Point GetEditorSize() { return Point{632, 419}; }

    void OnControlValueChanged(std::int32_t key, std::int32_t value, GenericControl* control) override;
    // Other messages of the container's children are dropped. Press and release of the sliders
    // reach their handlers through subscriptions instead.
    void OnControlMessage(std::int32_t, MsgCode, MsgWord, MsgWord) override {}
    // (Re)binds every control, read-out and subscription to the current workspace.
    void BindToWorkspace();

    // "--" below 0, then microseconds, milliseconds or seconds.
    static std::string FormatTimeReadout(float seconds);

    // The frame's parts, for its owner and its tests.
    const ZoneRow& GetZoneRow(std::int32_t zone) const { return mZoneRows[static_cast<std::size_t>(zone)]; }
    std::int32_t GetNumZoneRows() const { return static_cast<std::int32_t>(mZoneRows.size()); }
    // Unchecked, like the accessors for zone rows and read-outs: the index must lie within the
    // vector or array, and a negative one would turn into a huge size_t.
    const KeyFilterRow& GetKeyFilterRow(std::int32_t k) const { return mKeyFilterRows[static_cast<std::size_t>(k)]; }
    StaticTextPMFrame* GetKeyReadout(std::int32_t index) const { return mKeyReadouts[static_cast<std::size_t>(index)]; }
    PixMapSlider* GetInputGainSlider() const { return mInputGainSlider; }
    PixMapSlider* GetOutputGainSlider() const { return mOutputGainSlider; }
    StaticTextPMFrame* GetInputGainReadout() const { return mInputGainReadout; }
    StaticTextPMFrame* GetOutputGainReadout() const { return mOutputGainReadout; }
    PixMapSlider* GetKeyGainSlider() const { return mKeyGainSlider; }
    PixMapSlider* GetLookAheadSlider() const { return mLookAheadSlider; }
    GraphicControl* GetButton(std::int32_t key) const;
    PixMapButton* GetAutoOutGainButton() const { return mAutoOutGainButton; }
    PixMapButton* GetRMSButton() const { return mRMSButton; }
    PixMapButton* GetViewScaleButton() const { return mViewScaleButton; }
    BooleanButton* GetAdvancedViewButton() const { return mAdvancedViewButton; }
    BooleanButton* GetLinkDownButton() const { return mLinkDownButton; }
    BooleanButton* GetLinkUpButton() const { return mLinkUpButton; }
    const std::vector<PixMapButton*>& GetLimiterButtons() const { return mLimiterButtons; }
    const std::vector<PixMapButton*>& GetAuditionButtons() const { return mAuditionButtons; }
    const std::vector<PixMapButton*>& GetWorkspaceButtons() const { return mWorkspaceButtons; }
    InstantActionButton* GetZoneArrow(bool fewer) const { return fewer ? mFewerZonesArrow : mMoreZonesArrow; }
    InstantActionButton* GetKeyInputArrow(bool right) const { return right ? mKeyInputRight : mKeyInputLeft; }
    InstantActionButton* GetKeyGainArrow(bool up) const { return up ? mKeyGainUp : mKeyGainDown; }
    InstantActionButton* GetLookAheadArrow(bool up) const { return up ? mLookAheadUp : mLookAheadDown; }
    // Step arrows of the key section: 0 frequency, 1 gain, 2 shape.
    InstantActionButton* GetStepArrow(std::int32_t value, bool up) const;
    StaticTextPMFrame* GetActiveZoneLabel() const { return mActiveZoneLabel; }
    StaticTextPMFrame* GetKeyInputLabel() const { return mKeyInputLabel; }
    PixMapButton* GetFilterTypeLabel() const { return mFilterTypeLabel; }
    BooleanButton* GetSpeaker() const { return mSpeaker; }
    KavrelIOMap* GetIOMap() const { return mIOMap; }
    KavrelKeyFilterPlot* GetKeyFilterPlot() const { return mKeyFilterPlot; }
    const std::vector<AudioMeter*>& GetLevelMeters() const { return mLevelMeters; }
    const std::vector<AudioPeakHistogram*>& GetHistograms() const { return mHistograms; }
    const std::vector<AudioOverloadIndicator*>& GetOverloadIndicators() const { return mOverloadIndicators; }
    const std::vector<FloatingImageAudioMeter*>& GetFloatingMeters() const { return mFloatingMeters; }
    GainReductionMeter* GetGainReductionMeter() const { return mGainReductionMeter; }
    AudioOverloadIndicatorClearGroup* GetClearGroup() const { return mClearGroup; }
    CentralController* GetFirstActiveZoneSelector() const { return mFirstActiveZoneSelector; }
    // Any index other than 0 yields the second colour, so the two-element array can't be overrun.
    const RGBColor& GetGainColour(std::int32_t index) const { return mGainColours[index == 0 ? 0 : 1]; }

private:
    // Construction (KavrelFrame.cpp).
    void BuildMeters();
    void BuildZoneRows();
    void BuildGainAndTransferMapControls();
    void BuildKeySection();
    void BuildKeyFilterRows();
    void BuildBottomBar();
    StaticTextPMFrame* MakeReadout(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, const RGBColor& colour, std::int32_t offsetX,
                                   std::int32_t baseline, std::int16_t justification);
    StaticTextPMFrame* MakeReadout(Frame* parent, const Artwork::Box& box, const RGBColor& colour, std::int32_t offsetX,
                                   std::int32_t baseline, std::int16_t justification);
    // Taps, children, groups and helpers; also what a failed construction had made.
    void DeleteOwned() noexcept;
    // In the key section style is 0 for read-outs and 1 for step arrows. touchOnly is set where a
    // ratio slider joins the output gain's parameter for the length of a press; that registration
    // is taken back at the root when the press ends.
    void RegisterParameter(Frame* frame, std::uint32_t id, std::int32_t style, bool touchOnly = false);
    RGBColor BitmapColour(std::int32_t x, std::int32_t y);

    // Actions and workspace binding (KavrelFrameActions.cpp).
    void LoadSettingsFile();
    void SaveSettingsFile();
    void StepSelectedFilter(std::int32_t key, GenericControl* target);
    void OnWorkspaceMessage(MsgCode code);
    void OnKeyFilterEnabledChanged(std::int32_t filter);
    void OnKeyFilterRowEvent(MsgCode code);
    void OnFirstActiveZoneChanged(MsgCode code);
    void OnLookAheadReadoutEvent(MsgCode code);
    void OnAutoOutGainChanged(MsgCode code);
    void OnKeyInputChanged(MsgCode code);
    void OnKeyFilterTypeChanged(MsgCode code);
    void SetSelectorFromWorkspace();
    void UpdateOutputGainEnabled();

    // Sliders and read-outs (KavrelFrameControls.cpp).
    void OnAttackSlider(MsgCode code);
    // A handler gets only the message code. Those that serve one slider per zone work the zone out
    // from the current sub-ref, so they have to be entered through message delivery and not called
    // directly.
    void OnReleaseSlider(MsgCode code);
    void OnRatioSlider(MsgCode code);
    void OnInputGainSlider(MsgCode code);
    void OnOutputGainSlider(MsgCode code);
    void OnKeyGainSlider(MsgCode code);
    void OnLookAheadSlider(MsgCode code);
    void OnLatencyControlReleased(MsgCode code);
    // Takes either slider list, which lets the attack and release handlers share it. started tells
    // the beginning of a press from its end; both calls are needed for each gesture.
    void TellOtherZonesCapture(const std::vector<FilledPixMapSlider*>& sliders, std::int32_t zone, bool started);
    // The Update...Controls methods set slider and read-out together, while the Update...Readout
    // methods touch the text alone.
    void UpdateAttackControls(std::int32_t zone);
    void UpdateReleaseControls(std::int32_t zone);
    void UpdateRatioControls();
    // Each flag refreshes one slider with its read-out, independently of the other.
    void UpdateGainSliders(bool input, bool output);
    void UpdateKeyGainControls();
    void UpdateLookAheadControls();
    void UpdateZoneRowsEnabled();
    void UpdateActiveZoneLabel();
    void UpdateFilterTypeLabel();
    // Has to run again whenever another key filter is selected or the selected one is switched on
    // or off, because the same read-outs and arrows then stand for other parameters, or for none.
    void RegisterKeyFilterParameters();
    void UpdateKeyInputLabel();
    // index is a KeyReadoutIndex. The first three texts depend on the selected filter, so a change
    // of selection calls for all three to be redone.
    void KeyReadout(std::int32_t index);
    void UpdateRatioReadout(std::int32_t zone);
    void UpdateGainReadout(bool input);
    void UpdateAttackReadout(std::int32_t zone);
    void UpdateReleaseReadout(std::int32_t zone);
    void SetReadoutText(TextFrame* readout, const std::string& text);
    // Runs the action with the subscription suspended, and resumes it however the action ends.
    void RunSuspended(MsgSubscriptionId subscription, const std::function<void()>& action);
    // Sets a control from the model with one of the frame's subscriptions suspended.
    void SetSuspended(MsgSubRef subRef, GenericControl* control, std::int32_t value);
    // The same for a subscription of the frame's container.
    void SetContainerSuspended(std::int32_t key, GenericControl* control, std::int32_t value);

    // Meters and key audition (KavrelFrameMetering.cpp).
    void MeteringTick();
    void BlinkAuditionButton();
    void OnKeyAuditionChanged(MsgCode code);
    void ApplyKeyAudition(bool on);
    void OnOverloadGroupMessage(MsgCode code);
    void OnCoreClipMessage(MsgCode code);
    void OnViewScaleChanged(MsgCode code);
    void UpdateFloatingMeterScale();

    KavrelWorkspace* Workspace() const { return mWorkspace; }
    MessagingServer* Server() const;

    // This pointer and mEditorCommon have no default initialiser, so the constructor must set
    // both.
    Kavrel* mCore;
    KavrelEditorCommon* mEditorCommon;
    // Handlers and update methods call through this without a null check; it has to be set before
    // a slider message can arrive or a control is refreshed.
    KavrelWorkspace* mWorkspace = nullptr;
    MetaClassHolder mMetaClass;
    PictureRef mSkin;
    OGWorld* mPicture = nullptr;
    RGBColor mGainColours[2]{};
    // Bound of the loops over zones. mZoneRows, mCompensate, mAttackSliders and mReleaseSliders
    // must each hold at least this many entries, since the loops and handlers index them
    // unchecked.
    std::int32_t mNumZones = 4;
    // The rate the look-ahead read-out counted its samples at.
    float mReadoutSampleRate = 0.0f;
    std::int32_t mOutputs = 2;

    CentralController* mFirstActiveZoneSelector = nullptr;
    RadioControlGroup* mLimiterGroup = nullptr;
    RadioControlGroup* mAuditionGroup = nullptr;
    RadioControlGroup* mWorkspaceGroup = nullptr;
    AudioOverloadIndicatorClearGroup* mClearGroup = nullptr;
    KavrelTextEditHandler* mTextEditHandler = nullptr;
    std::array<GenericControl*, 3> mStepTargets{};
    IncDecControlGroup* mKeyInputArrows = nullptr;

    KavrelIOMap* mIOMap = nullptr;
    KavrelKeyFilterPlot* mKeyFilterPlot = nullptr;
    std::vector<AudioMeter*> mLevelMeters;
    std::vector<AudioPeakHistogram*> mHistograms;
    std::vector<AudioOverloadIndicator*> mOverloadIndicators;
    std::vector<FloatingImageAudioMeter*> mFloatingMeters;
    GainReductionMeter* mGainReductionMeter = nullptr;
    // Owned by the frame, as are the floating and gain taps; DeleteOwned disposes of them.
    std::vector<MeterTap*> mLevelTaps;
    std::vector<MeterTap*> mFloatingTaps;
    std::array<MeterTap*, 2> mGainTaps{};

    std::vector<ZoneRow> mZoneRows;
    // One flag per zone that lives for a single ratio drag: cleared at press and at release, and
    // in between it hands the result of one SetZoneRatio call to the next.
    std::vector<bool> mCompensate;
    // Plain lists by zone, in the form TellOtherZonesCapture takes.
    std::vector<FilledPixMapSlider*> mAttackSliders;
    std::vector<FilledPixMapSlider*> mReleaseSliders;
    PixMapSlider* mInputGainSlider = nullptr;
    PixMapSlider* mOutputGainSlider = nullptr;
    StaticTextPMFrame* mInputGainReadout = nullptr;
    StaticTextPMFrame* mOutputGainReadout = nullptr;
    PixMapButton* mAutoOutGainButton = nullptr;
    std::vector<PixMapButton*> mLimiterButtons;
    BooleanButton* mLinkDownButton = nullptr;
    BooleanButton* mLinkUpButton = nullptr;
    InstantActionButton* mFewerZonesArrow = nullptr;
    InstantActionButton* mMoreZonesArrow = nullptr;
    StaticTextPMFrame* mActiveZoneLabel = nullptr;
    PixMapButton* mViewScaleButton = nullptr;
    BooleanButton* mAdvancedViewButton = nullptr;
    PixMapButton* mRMSButton = nullptr;

    std::vector<KeyFilterRow> mKeyFilterRows;
    // A button used as a picture: its value picks the letter shown, 0 for Q, 1 for S and 2 for B.
    PixMapButton* mFilterTypeLabel = nullptr;
    // With this order the up arrow for gain, value 1, is entry 3.
    std::array<InstantActionButton*, 6> mStepArrows{}; // down, up per value
    // Indexed by KeyReadoutIndex.
    std::array<StaticTextPMFrame*, kNumKeyReadouts> mKeyReadouts{};
    InstantActionButton* mKeyInputLeft = nullptr;
    InstantActionButton* mKeyInputRight = nullptr;
    StaticTextPMFrame* mKeyInputLabel = nullptr;
    PixMapSlider* mKeyGainSlider = nullptr;
    InstantActionButton* mKeyGainDown = nullptr;
    InstantActionButton* mKeyGainUp = nullptr;
    // One step is 0.2 ms, where the gain sliders move in steps of 0.5 dB.
    PixMapSlider* mLookAheadSlider = nullptr;
    InstantActionButton* mLookAheadDown = nullptr;
    InstantActionButton* mLookAheadUp = nullptr;
    std::vector<PixMapButton*> mAuditionButtons;
    BooleanButton* mSpeaker = nullptr;
    std::vector<PixMapButton*> mWorkspaceButtons;
};
