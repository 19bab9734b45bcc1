// Layout and construction of the main editor frame on the editor bitmap.
#include "Kavrel/Source/KavrelFrame.h"

#include "Kavrel/Source/AudioPeakHistogram.h"
#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/KavrelKeyFilterPlot.h"
#include "Kavrel/Source/KavrelTextEditHandler.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/SkinLayout.h"
#include "VSTFramework/Source/CoreFramework/Controls/ActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicatorClearGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/FloatingImageAudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/IncDecControlGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/RadioControlGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTFramework/Source/MeterTap.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

// Colour components are 16 bits wide, so 0xFFFF is full intensity and the read-outs' grey 0xBBBB
// is about 73 percent of it.
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kRed{0xFFFF, 0, 0};

// Corner styles of the host highlight.
enum : std::int32_t { kAllCorners = 0, kNoCorners = 1, kLeftCorners = 6, kRightCorners = 7 };

namespace Skin = Artwork::Skin;

// The image origin lies in bitmap coordinates. It equals the control's place only when the picture
// is cut from where the control sits, so the two are kept apart.
Point At(const Skin::Control& c) { return Point{c.imageX, c.imageY}; }

// A button of any kind, placed and drawn as the skin describes it; values 0..maximum.
template <typename Button>
Button* NewButton(Frame* parent, const Skin::Control& c, OGWorld* picture, std::int32_t maximum = 1,
                  std::int32_t defaultValue = 0) {
    // The parent is handed the new button, and nobody else deletes it: the frame's teardown
    // empties its child list. Callers therefore keep the returned pointer only for access, never
    // for ownership.
    return new Button(parent, c.box.x, c.box.y, c.box.w, c.box.h, Point{c.step.dx, c.step.dy}, At(c), picture, 0, 0,
                      maximum, defaultValue, 0);
}

} // namespace

// Construction runs in a fixed order: groups and selectors first, then the child frames that
// attach to them, then the metering timer, the workspace binding and the last subscriptions. The
// Build methods rely on mPicture, mNumZones, the groups and the text edit handler being ready.
KavrelFrame::KavrelFrame(Kavrel* core, Frame* parent, const Point& position)
    : PixMapDrawFrame(parent, position.x, position.y, GetEditorSize().x, GetEditorSize().y, 0, kBitmapRowShown, nullptr,
                      0, 'kvfr'),
      ControlContainer(core, this), TimerClient<KavrelFrame>(core, this), MessageSubscriber<KavrelFrame>(core),
      mCore(core), mEditorCommon(core->GetEditorCommon()), mSkin(GetRoot(), kEditorBitmap) {
    // A constructor that throws never reaches its own destructor, so the handler below does the
    // cleanup and rethrows. DeleteOwned then meets a half-built frame, which is why each pointer
    // it deletes must be null until its object exists.
    try {
        mPicture = mSkin.GetPicture();
        // The range 0..1 is provisional; the real one is set below once the number of zones is
        // known.
        mFirstActiveZoneSelector = new CentralController(core, 0, 1, 0, 'l1st');
        mLimiterGroup = new RadioControlGroup(core, this);
        mAuditionGroup = new RadioControlGroup(core, this);
        mWorkspaceGroup = new RadioControlGroup(core, this);
        mTextEditHandler = new KavrelTextEditHandler(core);

        // Children are placed in coordinates of the whole bitmap, while the frame shows it from
        // row kBitmapRowShown on. The offset reconciles the two: a control at bitmap row
        // kBitmapRowShown + 10 appears at row 10 of the frame.
        SetChildOffset(Point{0, -kBitmapRowShown});
        mWorkspace = mEditorCommon->GetWorkspace(-1);
        // Boundaries enclose the zones, so there is one more of them than zones: five boundaries
        // make four zones. The zone rows and the selector's range are sized from this number.
        mNumZones = mWorkspace->GetNumBoundaries() - 1;
        SetPicture(mPicture, 0, kBitmapRowShown, false);
        // The colours are sampled from the skin, so the picture has to be loaded by now. Index 0
        // is reduction and 1 is boost, the same order as mGainTaps.
        mGainColours[0] = BitmapColour(Skin::kReductionColourX, Skin::kReductionColourY);
        mGainColours[1] = BitmapColour(Skin::kReductionColourX, Skin::kBoostColourY);

        AddControl(mEditorCommon->GetWorkspaceSelector(), kKeyWorkspace, false);
        // The range goes first because the workspace's value may exceed the provisional maximum of
        // 1. The top value is mNumZones - 1, so at least one zone stays active: with four zones
        // the selector runs 0..3. The handler is subscribed after the starting value is in.
        mFirstActiveZoneSelector->SetRange(0, mNumZones - 1);
        mFirstActiveZoneSelector->SetValue(mWorkspace->GetFirstActiveZone());
        Subscribe(mFirstActiveZoneSelector->GetMsgClassId(), 'l1st', &KavrelFrame::OnFirstActiveZoneChanged);

        // Like the other frames built with this frame as parent, the map is not deleted by name;
        // DeleteOwned removes it with the child list.
        mIOMap = new KavrelIOMap(core, this, Point{Skin::kTransferMap.x, Skin::kTransferMap.y},
                                 Point{Skin::kTransferMap.w, Skin::kTransferMap.h}, mPicture);
        BuildMeters();

        // Product picture and logo both open the about picture.
        AddControl(NewButton<ActionButton>(this, Skin::AtOwnPlace(Skin::kProductPicture, {0, 0}), mPicture),
                   kKeyProductPicture, false);
        AddControl(NewButton<ActionButton>(this, Skin::AtOwnPlace(Skin::kLogo, {0, 0}), mPicture), kKeyLogo, false);

        BuildZoneRows();
        BuildGainAndTransferMapControls();
        BuildKeySection();
        BuildBottomBar();

        // The metering tick and the workspace binding start after the last Build method, so
        // neither can meet a meter, slider or read-out that has not been created.
        StartTimer(kTimerPeriodic, kMeteringTicks, &KavrelFrame::MeteringTick, kMeteringTimer);
        BindToWorkspace();
        AddControl(mEditorCommon->GetLookAheadInSamplesController(), kKeyLookAheadSamples, false);
        // The button rather than one workspace's controller: it follows the current workspace.
        AddControl(mAdvancedViewButton, kKeyAdvancedView, false);

        Subscribe(mKeyReadouts[kReadoutLookAhead]->GetMsgClassId(), 'look', &KavrelFrame::OnLookAheadReadoutEvent);
        Subscribe(core->GetMsgClassId(PluginCore::kClipClass), 'clip', &KavrelFrame::OnCoreClipMessage);
        Subscribe(mClearGroup->GetMsgClassId(AudioOverloadIndicatorClearGroup::kMsgClass), 'over',
                  &KavrelFrame::OnOverloadGroupMessage);
    } catch (...) {
        // Cleans up what was built so far, then lets the caller see the original exception. The
        // bases and members that were fully constructed are destroyed by the language afterwards.
        DeleteOwned();
        throw;
    }
}

// The audition controller belongs to the shared state and outlives this window, so it has to be
// switched off explicitly. The subscription is dropped first; otherwise the change would call
// OnKeyAuditionChanged on a frame that is being torn down.
KavrelFrame::~KavrelFrame() {
    // Closing the editor ends key audition; nothing here is redrawn for it.
    Unsubscribe('audi');
    // Destructors are noexcept by default, so an exception escaping from here would end the
    // process. It is swallowed, and the cleanup below still runs.
    try {
        mEditorCommon->GetKeyAuditionController()->SetValue(KavrelEditorCommon::kAuditionOff);
    } catch (...) {
    }
    DeleteOwned();
}

// Shared by the destructor and the constructor's failure path, so it accepts any stage of
// construction: null pointers and empty lists are passed over. The order matters: taps, then child
// frames, then what the children were attached to, and the skin last.
void KavrelFrame::DeleteOwned() noexcept {
    // The managers that created the taps live in KavrelEditorCommon and carry on after the editor
    // closes. A tap is therefore released before it is deleted, and the slot is cleared so that no
    // stale pointer remains.
    auto releaseTap = [](MeterTap*& tap) {
        if (tap) {
            tap->Release();
            delete tap;
            tap = nullptr;
        }
    };
    for (MeterTap*& tap : mLevelTaps)
        releaseTap(tap);
    for (MeterTap*& tap : mFloatingTaps)
        releaseTap(tap);
    for (MeterTap*& tap : mGainTaps)
        releaseTap(tap);
    // The children go while the groups and controllers they are attached to still stand.
    while (!mChildren.empty())
        delete mChildren.front();
    // The step targets are plain controls without a parent frame, so the child list does not cover
    // them. They go after the arrows that step them.
    for (GenericControl*& target : mStepTargets) {
        delete target;
        target = nullptr;
    }
    delete mTextEditHandler;
    mTextEditHandler = nullptr;
    delete mClearGroup;
    mClearGroup = nullptr;
    delete mWorkspaceGroup;
    mWorkspaceGroup = nullptr;
    delete mAuditionGroup;
    mAuditionGroup = nullptr;
    delete mLimiterGroup;
    mLimiterGroup = nullptr;
    delete mFirstActiveZoneSelector;
    mFirstActiveZoneSelector = nullptr;
    // The skin is released last because the children took their images from its picture.
    mSkin.Release();
}

// Without a picture the result is black, the value the colour starts with.
RGBColor KavrelFrame::BitmapColour(std::int32_t x, std::int32_t y) {
    RGBColor colour{0, 0, 0};
    if (mPicture)
        mPicture->GetPixel(Point{x, y}, colour);
    return colour;
}

MessagingServer* KavrelFrame::Server() const { return static_cast<PluginCore*>(mCore)->GetMessagingServer(); }

// Returns null when the control found under the key is not a GraphicControl, because dynamic_cast
// yields null then and for a null input. Keys can also name plain controllers such as the
// workspace selector, so the result needs a check.
GraphicControl* KavrelFrame::GetButton(std::int32_t key) const {
    return dynamic_cast<GraphicControl*>(LookupControl(key));
}

// Arrows lie in pairs, down before up: value 1 has its down arrow at index 2 and its up arrow at
// index 3. BuildKeySection fills the array in the same layout.
InstantActionButton* KavrelFrame::GetStepArrow(std::int32_t value, bool up) const {
    return mStepArrows[static_cast<std::size_t>(2 * value + (up ? 1 : 0))];
}

// Ties a frame to a host parameter. Several frames may share one id, each with the corner style of
// its place in the group (left end, middle, right end), and one frame may be tied to several ids.
// Without a root the call does nothing.
void KavrelFrame::RegisterParameter(Frame* frame, std::uint32_t id, std::int32_t style, bool touchOnly) {
    if (PluginUIRoot* root = GetRoot())
        root->RegisterParameterFrame(frame, id, style, touchOnly);
}

// The place is passed twice: once as the position in the parent and once as the origin in the
// picture. The read-out thus draws its text over the piece of skin that lies at its own
// coordinates.
StaticTextPMFrame* KavrelFrame::MakeReadout(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                            std::int32_t height, const RGBColor& colour, std::int32_t offsetX,
                                            std::int32_t baseline, std::int16_t justification) {
    auto* readout = new StaticTextPMFrame(parent, x, y, width, height, x, y, mPicture, 0, 0);
    readout->SetFont(1, false);
    readout->SetTextColour(colour, false);
    readout->SetTextOffset(offsetX, baseline, false);
    readout->SetJustification(justification, false);
    return readout;
}

StaticTextPMFrame* KavrelFrame::MakeReadout(Frame* parent, const Artwork::Box& box, const RGBColor& colour,
                                            std::int32_t offsetX, std::int32_t baseline, std::int16_t justification) {
    return MakeReadout(parent, box.x, box.y, box.w, box.h, colour, offsetX, baseline, justification);
}

// Creates the meters first and the taps that feed them last. The vectors are filled in matching
// order, so an index found in one list is valid for its partner; a change to the order of one loop
// has to be made in the other as well.
void KavrelFrame::BuildMeters() {
    // The editor shows one or two channels: a configuration with six outputs gets two, and
    // anything below two gets one.
    mOutputs = mCore->GetChannelConfiguration().outputs >= 2 ? 2 : 1;
    const bool stereo = mOutputs == 2;
    const std::int32_t width = stereo ? Skin::kStereoMeterW : Skin::kMonoMeterW;
    // Meter order: input 0, output 0, input 1, output 1.
    const auto& meterX = Skin::kStereoMeterX;
    // In mono only entries 0 and 1 of the stereo positions are used, for the input and the output,
    // combined with the mono width.
    const auto& histogramX = Skin::kStereoHistogramX;
    const std::int32_t top = Skin::kMeterTop;
    const std::int32_t height = Skin::kMeterHeight;
    const std::int32_t count = 2 * mOutputs;
    const RGBColor c = BitmapColour(Skin::kMeterColourX, Skin::kMeterColourOffY);
    for (std::int32_t k = 0; k < count; ++k) {
        auto* meter = new AudioMeter(this, meterX[k], top, width, height, kBuffered, 0, -1000.0f);
        meter->SetColours(kBlack, c, c, c, false);
        meter->SetLevelOffset(0.0f);
        meter->SetTaper(0.1f);
        meter->SetScaleFloor(-60.0f);
        mLevelMeters.push_back(meter);
        auto* histogram = new AudioPeakHistogram(this, histogramX[k], top, width, height, mPicture, Skin::kPaletteX,
                                                 Skin::kPaletteY, Skin::kPaletteCount, kBuffered, 0);
        // Top, height, offset, taper and floor equal those of the level meter with the same index,
        // so a given level is scaled alike in both. Changing one of them on one side alone would
        // make the two disagree.
        histogram->mDecay = 0.985f;
        histogram->SetTail(0.95f);
        histogram->SetColours(kBlack, c, c, c);
        histogram->SetOffset(0.0f);
        histogram->SetTaper(0.1f);
        histogram->SetFloor(-60.0f);
        mHistograms.push_back(histogram);
    }
    for (std::int32_t k = 0; k < count; ++k)
        mOverloadIndicators.push_back(new AudioOverloadIndicator(mCore, this, meterX[k], Skin::kLampY, width,
                                                                 Skin::kLampHeight, mPicture, Skin::kLampColumnX,
                                                                 Skin::kLampColumnY, kBuffered, 0));
    // The frame's child list deletes the indicators, not this group. The group is deleted after
    // them in DeleteOwned.
    mClearGroup = new AudioOverloadIndicatorClearGroup(mCore);
    for (AudioOverloadIndicator* indicator : mOverloadIndicators)
        mClearGroup->AddIndicator(indicator);

    // The order of this table is tied to the order in which mFloatingTaps is filled at the end of
    // this method; a new pointer needs an entry in both places.
    const struct {
        Artwork::Box box;
        std::int32_t imageX, anchorX;
    } floating[] = {{Skin::kMapInputMeter, Skin::kPointerX[0], -7},
                    {Skin::kMapLevelMeter1, Skin::kPointerX[1], 0},
                    {Skin::kMapLevelMeter2, Skin::kPointerX[2], 0}};
    const Artwork::Box& pointer = Skin::kPointerSize;
    for (const auto& f : floating) {
        // The mask sits on the same row of the skin as the pointer's image, kPointerMaskDx to its
        // right, and has the same size.
        auto* meter =
            new FloatingImageAudioMeter(this, f.box.x, f.box.y, f.box.w, f.box.h, mPicture, f.imageX, Skin::kPointerY,
                                        f.imageX + Skin::kPointerMaskDx, Skin::kPointerY, pointer.w, pointer.h,
                                        f.anchorX, 5, 0, 0, 0, 0, 0, 0, 0, 0, kBuffered, 0);
        // The bar area starts as the meter computed it; only its top edge is moved down, the other
        // three edges stay.
        Rect bar = meter->GetBarRect();
        bar.top += Skin::kFloatingBarTop;
        meter->SetBarRect(bar);
        meter->SetFallRate(60.0f);
        meter->SetPeakHoldTime(0.0f);
        meter->SetPeakThickness(1);
        meter->SetTaper(-1.0f);
        // With peak-only display, a hold time of zero and a thickness of one, the meter shows a
        // single moving pointer instead of a filled bar.
        meter->SetPeakOnly(true);
        meter->SetOverRangeOffset(0, Skin::kOverRangeDy);
        mFloatingMeters.push_back(meter);
    }

    const Artwork::Box& reduction = Skin::kGainReductionMeter;
    mGainReductionMeter =
        new GainReductionMeter(this, reduction.x, reduction.y, reduction.w, reduction.h, kBuffered, 0);
    mGainReductionMeter->SetScaleFloor(kGainReductionFloorDb);
    mGainReductionMeter->SetTaper(0.1f);
    mGainReductionMeter->SetColours(kBlack, kRed, kRed, kRed, false);
    mGainReductionMeter->SetFallRate(48.0f);
    mGainReductionMeter->SetPeakHoldVisible(false);

    // A tap is the editor's own reading point on a shared manager. The caller has to store the
    // result in one of the lists that DeleteOwned walks, since nothing else here deletes it.
    auto tapOn = [](MeteringManager* manager) {
        MeterTap* tap = manager->CreateTap();
        tap->SetHoldTime(kMeterHoldTicks);
        return tap;
    };
    // Channels beyond the last metered one take their taps from that last one: with two outputs
    // and one metered channel, channel 1 also gets source 0. At least one metered channel is
    // required, because channels - 1 serves as an index. Each turn adds input, then output, which
    // matches the meter order 0, 1, 2, 3.
    const std::int32_t channels = std::min<std::int32_t>(mOutputs, mEditorCommon->GetNumMeterChannels());
    for (std::int32_t channel = 0; channel < mOutputs; ++channel) {
        // A channel the engine does not meter reads as silence.
        const std::int32_t source = std::min(channel, channels - 1);
        mLevelTaps.push_back(tapOn(mEditorCommon->GetInputMeter(source)));
        mLevelTaps.push_back(tapOn(mEditorCommon->GetOutputMeter(source)));
    }
    // The gain meters carry decibels at or below 0, so a reset tap has to read 0, meaning no
    // change. Index 0 receives the reduction and index 1 the boost.
    for (bool boost : {false, true}) {
        MeterTap* tap = tapOn(mEditorCommon->GetGainMeter(boost));
        tap->SetResetValue(0.0f);
        mGainTaps[boost ? 1 : 0] = tap;
    }
    // The sequence 0, 2, 1 is deliberate: the second pointer gets level meter 2 and the third gets
    // level meter 1. Their units differ, since meter 1 carries a linear level and the other two
    // carry decibels, so swapping them would misread both.
    for (std::int32_t level : {0, 2, 1})
        mFloatingTaps.push_back(tapOn(mEditorCommon->GetLevelMeter(level)));
}

// Runs in three passes over the zones: sliders, link buttons, read-outs. The rows are sized before
// the first pass, because the later passes fill in the remaining members of the same ZoneRow.
void KavrelFrame::BuildZoneRows() {
    mZoneRows.resize(static_cast<std::size_t>(mNumZones));
    mCompensate.assign(static_cast<std::size_t>(mNumZones), false);
    for (std::int32_t i = 0; i < mNumZones; ++i) {
        ZoneRow& row = mZoneRows[static_cast<std::size_t>(i)];
        // Rows are stacked upwards: zone 0 lies at the bottom and each further zone one pitch
        // higher.
        const std::int32_t y = Skin::kZoneRowY0 - Skin::kZoneRowPitch * i;
        // The host numbers the zones from the other end. The offset is added to the last character
        // of the parameter id, so zone 0 becomes 'atz4' and zone 3 becomes 'atz1'.
        const std::uint32_t hostZone = static_cast<std::uint32_t>(3 - i);
        // Zone i's fill and thumb share one strip of the skin.
        const std::int32_t strip = Skin::kZoneStripPitch * i;
        // Builds one of the row's three sliders with positions 0..99. They differ only in x and
        // default; x and y also name the backdrop's origin in the skin, so each slider is drawn
        // over its own track.
        auto slider = [&](std::int32_t x, std::int32_t defaultValue) {
            auto* s = new FilledPixMapSlider(
                this, x, y, Skin::kZoneSliderW, Skin::kZoneSliderH, Point{x, y},
                Point{Skin::kZoneThumbX0 + strip, Skin::kZoneFillY}, Point{Skin::kZoneThumbW, Skin::kZoneSliderH},
                Point{Skin::kZoneFillX0 + strip, Skin::kZoneFillY}, mPicture, kBuffered, 0, 99, defaultValue, 0);
            // All three sliders take the disabled thumb from the attack slider's place in this
            // row, the same spot that slider uses as its backdrop.
            s->SetDisabledThumbOrigin(Point{Skin::kAttackSliderX, y});
            return s;
        };
        row.attack = slider(Skin::kAttackSliderX, 0);
        row.release = slider(Skin::kReleaseSliderX, 0);
        row.ratio = slider(Skin::kRatioSliderX, 19);
        // Shift-click takes the ratio back to its default position, 19 here, while attack and
        // release default to 0.
        row.ratio->SetResetOnShiftClick(true);
        row.ratio->SetAllowedModifiers(false, false, false, true);
        // The reference encodes the kind in the hundreds and the zone in the rest: 202 is the
        // release slider of zone 2. This leaves room for 100 zones before the ranges touch.
        Subscribe(row.attack->GetControlMsgClassId(), 100 + i, &KavrelFrame::OnAttackSlider);
        Subscribe(row.release->GetControlMsgClassId(), 200 + i, &KavrelFrame::OnReleaseSlider);
        Subscribe(row.ratio->GetControlMsgClassId(), 300 + i, &KavrelFrame::OnRatioSlider);
        // The slider takes the left corners and the matching read-out, registered further down,
        // takes the right ones, so the host's highlight spans the pair as one shape.
        RegisterParameter(row.attack, 'atz1' + hostZone, kLeftCorners);
        RegisterParameter(row.release, 'rez1' + hostZone, kLeftCorners);
        RegisterParameter(row.ratio, 'rat1' + hostZone, kLeftCorners);
        // The ratio slider is tied to a second parameter as well, here for touch only, in addition
        // to its own ratio id.
        RegisterParameter(row.ratio, 'mxOu', kNoCorners, true);
        mAttackSliders.push_back(row.attack);
        mReleaseSliders.push_back(row.release);
    }
    for (std::int32_t i = 0; i < mNumZones; ++i) {
        ZoneRow& row = mZoneRows[static_cast<std::size_t>(i)];
        const std::int32_t y = Skin::kLinkRowY0 - Skin::kZoneRowPitch * i;
        const std::int32_t size = Skin::kZoneLinkSize;
        row.attackLink = NewButton<BooleanButton>(
            this, Skin::AtOwnPlace({Skin::kAttackLinkX, y, size, size}, Skin::kAttackLinkStep), mPicture);
        row.releaseLink = NewButton<BooleanButton>(
            this, Skin::AtOwnPlace({Skin::kReleaseLinkX, y, size, size}, Skin::kReleaseLinkStep), mPicture);
    }
    for (std::int32_t i = 0; i < mNumZones; ++i) {
        ZoneRow& row = mZoneRows[static_cast<std::size_t>(i)];
        const std::uint32_t hostZone = static_cast<std::uint32_t>(3 - i);
        // The time read-outs have their own base line, while the ratio read-out shares the
        // slider's row. Both use the same pitch, so they stay aligned from zone to zone.
        const std::int32_t y = Skin::kTimeReadoutY0 - Skin::kZoneRowPitch * i;
        const std::int32_t ratioY = Skin::kZoneRowY0 - Skin::kZoneRowPitch * i;
        const std::int32_t h = Skin::kZoneReadoutH;
        row.attackReadout =
            MakeReadout(this, Skin::kAttackReadoutX, y, Skin::kTimeReadoutW, h, kWhite, 10, 2, TextFrame::kRight);
        row.releaseReadout =
            MakeReadout(this, Skin::kReleaseReadoutX, y, Skin::kTimeReadoutW, h, kWhite, 10, 2, TextFrame::kRight);
        row.ratioReadout =
            MakeReadout(this, Skin::kRatioReadoutX, ratioY, Skin::kRatioReadoutW, h, kWhite, 19, 3, TextFrame::kRight);
        // The edit id is a base plus the zone, so the three bases must lie at least mNumZones
        // apart. They must also stay clear of the key read-outs, which register with the ids from
        // 0 up.
        mTextEditHandler->Register(row.attackReadout, kTextEditZoneAttack + i);
        mTextEditHandler->Register(row.releaseReadout, kTextEditZoneRelease + i);
        mTextEditHandler->Register(row.ratioReadout, kTextEditZoneRatio + i);
        RegisterParameter(row.attackReadout, 'atz1' + hostZone, kRightCorners);
        RegisterParameter(row.releaseReadout, 'rez1' + hostZone, kRightCorners);
        RegisterParameter(row.ratioReadout, 'rat1' + hostZone, kRightCorners);
    }
}

void KavrelFrame::BuildGainAndTransferMapControls() {
    // Both gain sliders run from -73 to 73 with 0 in the middle, 147 positions, and shift-click
    // returns them to 0. They differ in place, handler and host parameter.
    auto gainSlider = [&](const Artwork::Box& b, MsgSubRef subRef, void (KavrelFrame::*handler)(MsgCode),
                          std::uint32_t id) {
        const Artwork::Box& thumb = Skin::kGainThumb;
        auto* slider = new PixMapSlider(this, b.x, b.y, b.w, b.h, Point{b.x, b.y}, Point{thumb.x, thumb.y},
                                        Point{thumb.w, thumb.h}, mPicture, kBuffered, -73, 73, 0, 0);
        slider->SetMaskOrigin(Point{Skin::kGainThumbMask.x, Skin::kGainThumbMask.y});
        slider->SetResetOnShiftClick(true);
        Subscribe(slider->GetControlMsgClassId(), subRef, handler);
        RegisterParameter(slider, id, kAllCorners);
        return slider;
    };
    mInputGainSlider = gainSlider(Skin::kInputGainSlider, 'insl', &KavrelFrame::OnInputGainSlider, 'inGn');
    mOutputGainSlider = gainSlider(Skin::kOutputGainSlider, 'ousl', &KavrelFrame::OnOutputGainSlider, 'outG');
    mInputGainReadout = MakeReadout(this, Skin::kInputGainReadout, kBlack, 3, 2, TextFrame::kRight);
    mOutputGainReadout = MakeReadout(this, Skin::kOutputGainReadout, kBlack, 3, 2, TextFrame::kLeft);
    mTextEditHandler->Register(mInputGainReadout, kTextEditInputGain);
    mTextEditHandler->Register(mOutputGainReadout, kTextEditOutputGain);
    mAutoOutGainButton =
        NewButton<PixMapButton>(this, Skin::AtOwnPlace(Skin::kAutoGain, Skin::kAutoGainStep), mPicture);
    // The button is tied to the automatic output gain and to the output gain itself, so it shares
    // the id 'outG' with the output slider.
    RegisterParameter(mAutoOutGainButton, 'outA', kAllCorners);
    RegisterParameter(mAutoOutGainButton, 'outG', kAllCorners);

    const std::int32_t limiterStyles[] = {kLeftCorners, kNoCorners, kNoCorners, kRightCorners};
    // Button k stands for value k of the group, so the order of the skin's button boxes defines
    // the meaning of the values. The four share one parameter and form a single highlight: rounded
    // at both ends, plain in between.
    mLimiterGroup->SetRange(0, 3);
    for (std::int32_t k = 0; k < 4; ++k) {
        auto* button =
            NewButton<PixMapButton>(this, Skin::AtOwnPlace(Skin::kLimiterButtons[k], Skin::kLimiterStep), mPicture);
        mLimiterButtons.push_back(button);
        mLimiterGroup->AddButton(button, k);
        RegisterParameter(button, 'limT', limiterStyles[k]);
    }

    mLinkDownButton = NewButton<BooleanButton>(this, Skin::AtOwnPlace(Skin::kLinkDown, Skin::kLinkStep), mPicture);
    mLinkDownButton->SetDisabledOffset(Point{Skin::kLinkDownDisabled.x, Skin::kLinkDownDisabled.y});
    mLinkUpButton = NewButton<BooleanButton>(this, Skin::AtOwnPlace(Skin::kLinkUp, Skin::kLinkStep), mPicture);
    mLinkUpButton->SetDisabledOffset(Point{Skin::kLinkUpDisabled.x, Skin::kLinkUpDisabled.y});

    // The arrow for fewer zones goes in as the increasing one. With four zones and the selector at
    // 1, three zones are active; pressing it gives 2 and leaves two active. At the selector's
    // maximum of 3 one zone remains.
    mFewerZonesArrow =
        NewButton<InstantActionButton>(this, Skin::AtOwnPlace(Skin::kZoneFewer, Skin::kZoneArrowStep), mPicture);
    mMoreZonesArrow =
        NewButton<InstantActionButton>(this, Skin::AtOwnPlace(Skin::kZoneMore, Skin::kZoneArrowStep), mPicture);
    // The selector counts inactive zones: one more means one active zone fewer.
    IncDecControlGroup::Create(mCore, mFewerZonesArrow, mMoreZonesArrow, mFirstActiveZoneSelector);
    mActiveZoneLabel = MakeReadout(this, Skin::kZoneCountLabel, kWhite, 0, 2, TextFrame::kCentre);

    // This control is described by hand because its images do not lie where the button sits. Its
    // values are 0..2 with 1 as the default, so it needs the multi-state mode instead of plain on
    // and off.
    const Skin::Control viewScale{Skin::kViewScale, Skin::kViewScaleSource.x, Skin::kViewScaleSource.y,
                                  Skin::kViewScaleStep};
    mViewScaleButton = NewButton<PixMapButton>(this, viewScale, mPicture, 2, 1);
    mViewScaleButton->SetMode(PixMapButton::kMultiState);
    mViewScaleButton->SetDisabledOffset(Point{Skin::kViewScaleDisabled.x, Skin::kViewScaleDisabled.y});
    mAdvancedViewButton =
        NewButton<BooleanButton>(this, Skin::AtOwnPlace(Skin::kAdvancedView, Skin::kAdvancedViewStep), mPicture);
    // The frame keeps no member for this button; it is reached through its key alone.
    AddControl(NewButton<ActionButton>(this, Skin::AtOwnPlace(Skin::kResetCurve, Skin::kResetCurveStep), mPicture),
               kKeyResetCurve, false);
    mRMSButton = NewButton<PixMapButton>(this, Skin::AtOwnPlace(Skin::kRms, Skin::kRmsStep), mPicture);
    RegisterParameter(mRMSButton, 'krms', kAllCorners);
}

void KavrelFrame::BuildKeyFilterRows() {
    // The rows are sized up front, so the references taken in the loop stay valid.
    mKeyFilterRows.resize(KavrelWorkspace::kNumKeyFilters);
    for (std::int32_t k = 0; k < KavrelWorkspace::kNumKeyFilters; ++k) {
        KeyFilterRow& row = mKeyFilterRows[static_cast<std::size_t>(k)];
        const std::int32_t y = Skin::kFilterRowY0 + Skin::kFilterRowPitch * k;
        const Artwork::Box& size = Skin::kFilterRowSize;
        // The row's own frame is the parent of the type picture and its two arrows, whose boxes
        // are therefore relative to the row. The enable button is a child of the main frame and
        // uses whole-skin coordinates.
        row.frame =
            new PixMapDrawFrame(this, Skin::kFilterRowX, y, size.w, size.h, Skin::kFilterRowX, y, mPicture, 0, 0);
        // The buttons sit in the row's frame; their images are places on the whole skin.
        const Skin::Control type{Skin::kFilterTypeInRow, Skin::kFilterTypeSource.x, Skin::kFilterTypeSource.y,
                                 Skin::kFilterTypeStep};
        row.type = NewButton<PixMapButton>(row.frame, type, mPicture, Skin::kFilterTypeCount - 1);
        // The type picture is disabled for clicks but still holds the value that the two arrows
        // step.
        row.type->SetEnabled(false);
        // Every row's arrows look alike: the first row's images serve all three.
        auto firstRow = [](const Artwork::Box& inRow) {
            return Skin::Control{inRow, Skin::kFilterRowX + inRow.x, Skin::kFilterRowY0 + inRow.y,
                                 Skin::kTypeArrowStep};
        };
        row.previousType = NewButton<InstantActionButton>(row.frame, firstRow(Skin::kTypeDownInRow), mPicture);
        row.nextType = NewButton<InstantActionButton>(row.frame, firstRow(Skin::kTypeUpInRow), mPicture);
        // The first button passed increases the value. With wrapping on, stepping past the last
        // type leads to the first one and back, so neither arrow runs into an end.
        IncDecControlGroup::Create(mCore, row.nextType, row.previousType, row.type)->mWrap = true;
        const Artwork::Box enable{Skin::kFilterEnableX, Skin::kFilterEnableY0 + Skin::kFilterRowPitch * k,
                                  Skin::kFilterEnableSize.w, Skin::kFilterEnableSize.h};
        row.enable = NewButton<BooleanButton>(this, Skin::AtOwnPlace(enable, Skin::kFilterEnableStep), mPicture);
        AddControl(row.enable, kKeyFilterEnable + k, false);
        RegisterParameter(row.frame, 'kfT1' + static_cast<std::uint32_t>(k), kAllCorners);
        RegisterParameter(row.enable, 'kfE1' + static_cast<std::uint32_t>(k), kAllCorners);
        // Ten references per row: the tens give the row and the units the part, so 23 is the
        // next-type arrow of row 2. One handler can thus serve all the parts.
        const MsgSubRef base = 10 * k;
        Subscribe(row.frame->GetMsgClassId(), base, &KavrelFrame::OnKeyFilterRowEvent);
        // The qualified call asks for the message class of the button's Frame base, which carries
        // window events, and not the one of its control side, which the sliders' handlers use.
        Subscribe(row.type->Frame::GetMsgClassId(), base + 1, &KavrelFrame::OnKeyFilterRowEvent);
        Subscribe(row.previousType->Frame::GetMsgClassId(), base + 2, &KavrelFrame::OnKeyFilterRowEvent);
        Subscribe(row.nextType->Frame::GetMsgClassId(), base + 3, &KavrelFrame::OnKeyFilterRowEvent);
        Subscribe(row.enable->Frame::GetMsgClassId(), base + 4, &KavrelFrame::OnKeyFilterRowEvent);
    }
}

void KavrelFrame::BuildKeySection() {
    mKeyFilterPlot = new KavrelKeyFilterPlot(mCore, this, Skin::kKeyFilterPlot.x, Skin::kKeyFilterPlot.y);
    BuildKeyFilterRows();
    const Skin::Control typeLabel{Skin::kShapeLabel, Skin::kShapeLabelSource.x, Skin::kShapeLabelSource.y,
                                  Skin::kShapeLabelStep};
    mFilterTypeLabel = NewButton<PixMapButton>(this, typeLabel, mPicture, 2);
    // A label: only the selected filter's type changes it.
    mFilterTypeLabel->SetEnabled(false);
    // The three pairs of step arrows show the frequency pair's images.
    const std::int32_t stepX[] = {Skin::kStepUp.x, Skin::kGainStepX, Skin::kShapeStepX};
    for (std::int32_t v = 0; v < 3; ++v) {
        auto arrow = [&](const Artwork::Box& first) {
            const Skin::Control c{{stepX[v], first.y, first.w, first.h}, first.x, first.y, Skin::kStepArrowStep};
            return NewButton<InstantActionButton>(this, c, mPicture);
        };
        auto* down = arrow(Skin::kStepDown);
        auto* up = arrow(Skin::kStepUp);
        mStepArrows[static_cast<std::size_t>(2 * v)] = down;
        mStepArrows[static_cast<std::size_t>(2 * v + 1)] = up;
        // The range -1..1 around a resting value of 0 leaves room for one step either way, so the
        // target expresses a direction and not the filter's value. It has no parent frame and is
        // stored for DeleteOwned.
        GenericControl* target = new GenericControl(mCore, -1, 1, 0, 0);
        mStepTargets[static_cast<std::size_t>(v)] = target;
        IncDecControlGroup::Create(mCore, up, down, target);
        AddControl(target, kKeyFrequencyStep + v, false);
    }
    // The index into this table is also the index in mKeyReadouts and the text edit id, so the
    // rows must follow the order of the kReadout constants. A row left out would compile and give
    // a read-out with an empty box.
    const struct {
        Artwork::Box box;
        RGBColor colour;
        std::int32_t offsetX, baseline;
        std::int16_t justification;
    } readouts[kNumKeyReadouts] = {{Skin::kFreqReadout, kBlack, 2, 2, TextFrame::kRight},
                                   {Skin::kGainReadout, kBlack, 2, 2, TextFrame::kRight},
                                   {Skin::kShapeReadout, kBlack, 2, 2, TextFrame::kRight},
                                   {Skin::kKeyGainReadout, kWhite, 0, 3, TextFrame::kCentre},
                                   {Skin::kLookAheadReadout, kWhite, 0, 2, TextFrame::kCentre}};
    for (std::int32_t i = 0; i < kNumKeyReadouts; ++i) {
        const auto& r = readouts[i];
        mKeyReadouts[static_cast<std::size_t>(i)] =
            MakeReadout(this, r.box, r.colour, r.offsetX, r.baseline, r.justification);
        mTextEditHandler->Register(mKeyReadouts[static_cast<std::size_t>(i)], i);
    }
    RegisterParameter(mKeyReadouts[kReadoutKeyGain], 'kgan', kLeftCorners);
    RegisterParameter(mKeyReadouts[kReadoutLookAhead], 'look', kLeftCorners);

    // Without a choice of key input the arrows are disabled and the label turns grey; the controls
    // themselves are still created, so other code need not test for them.
    const bool choices = mEditorCommon->HasKeyInputChoices();
    mKeyInputLeft =
        NewButton<InstantActionButton>(this, Skin::AtOwnPlace(Skin::kKeyInputLeft, Skin::kKeyInputStep), mPicture);
    mKeyInputRight =
        NewButton<InstantActionButton>(this, Skin::AtOwnPlace(Skin::kKeyInputRight, Skin::kKeyInputStep), mPicture);
    mKeyInputLeft->SetDisabledOffset(Point{Skin::kKeyInputLeftDisabled.x, Skin::kKeyInputLeftDisabled.y});
    mKeyInputRight->SetDisabledOffset(Point{Skin::kKeyInputRightDisabled.x, Skin::kKeyInputRightDisabled.y});
    mKeyInputLeft->SetEnabled(choices);
    mKeyInputRight->SetEnabled(choices);
    // The arrows start without a target, and the group is kept in a member so that one can be
    // supplied later. Wrapping makes the inputs a closed ring.
    mKeyInputArrows = IncDecControlGroup::Create(mCore, mKeyInputRight, mKeyInputLeft, nullptr);
    mKeyInputArrows->mWrap = true;
    RegisterParameter(mKeyInputLeft, 'kins', kNoCorners);
    RegisterParameter(mKeyInputRight, 'kins', kRightCorners);
    mKeyInputLabel = MakeReadout(this, Skin::kKeyInputLabel, choices ? kWhite : RGBColor{0xBBBB, 0xBBBB, 0xBBBB}, 0, 3,
                                 TextFrame::kCentre);
    RegisterParameter(mKeyInputLabel, 'kins', kLeftCorners);

    // The slider closes the parameter's highlight on the right. The read-out opens it on the left
    // and the arrows lie between them without corners.
    auto keySlider = [&](const Artwork::Box& b, std::int32_t minimum, std::int32_t maximum, std::uint32_t id) {
        const Artwork::Box& thumb = Skin::kHorizontalThumb;
        auto* slider = new PixMapSlider(this, b.x, b.y, b.w, b.h, Point{b.x, b.y}, Point{thumb.x, thumb.y},
                                        Point{thumb.w, thumb.h}, mPicture, kBuffered, minimum, maximum, 0, 0);
        slider->SetResetOnShiftClick(true);
        RegisterParameter(slider, id, kRightCorners);
        return slider;
    };
    // The arrows step the slider itself, so a press takes the same path as a drag and reaches the
    // same slider handler. The two buttons are handed back through the reference parameters.
    auto arrows = [&](const Artwork::Box& downBox, const Artwork::Box& upBox, Skin::Step step, GenericControl* target,
                      std::uint32_t id, InstantActionButton*& down, InstantActionButton*& up) {
        down = NewButton<InstantActionButton>(this, Skin::AtOwnPlace(downBox, step), mPicture);
        up = NewButton<InstantActionButton>(this, Skin::AtOwnPlace(upBox, step), mPicture);
        IncDecControlGroup::Create(mCore, up, down, target);
        RegisterParameter(down, id, kNoCorners);
        RegisterParameter(up, id, kNoCorners);
    };
    mKeyGainSlider = keySlider(Skin::kKeyGainSlider, -40, 40, 'kgan');
    Subscribe(mKeyGainSlider->GetControlMsgClassId(), 'kgsl', &KavrelFrame::OnKeyGainSlider);
    arrows(Skin::kKeyGainDown, Skin::kKeyGainUp, Skin::kKeyGainStep, mKeyGainSlider, 'kgan', mKeyGainDown, mKeyGainUp);
    mLookAheadSlider = keySlider(Skin::kLookAheadSlider, 0, 50, 'look');
    Subscribe(mLookAheadSlider->GetControlMsgClassId(), 'loks', &KavrelFrame::OnLookAheadSlider);
    // The slider has two subscriptions under different references: one follows the value while it
    // moves, the other handles the release. The arrows below get the release handler too, so a
    // change made with them is completed in the same way.
    Subscribe(mLookAheadSlider->GetControlMsgClassId(), 'lcds', &KavrelFrame::OnLatencyControlReleased);
    arrows(Skin::kLookAheadDown, Skin::kLookAheadUp, Skin::kLookAheadStep, mLookAheadSlider, 'look', mLookAheadDown,
           mLookAheadUp);
    Subscribe(mLookAheadUp->GetControlMsgClassId(), 'lcdu', &KavrelFrame::OnLatencyControlReleased);
    Subscribe(mLookAheadDown->GetControlMsgClassId(), 'lcdd', &KavrelFrame::OnLatencyControlReleased);

    const std::int32_t auditionStyles[] = {kLeftCorners, kNoCorners, kNoCorners, kRightCorners};
    // Button k selects audition value k, so the boxes must follow the order off, key input, key
    // output, processed key.
    mAuditionGroup->SetRange(0, 3);
    for (std::int32_t k = 0; k < 4; ++k) {
        auto* button =
            NewButton<PixMapButton>(this, Skin::AtOwnPlace(Skin::kAuditionButtons[k], Skin::kAuditionStep), mPicture);
        mAuditionButtons.push_back(button);
        mAuditionGroup->AddButton(button, k);
        RegisterParameter(button, 'kAud', auditionStyles[k]);
    }
    CentralController* auditionController = mEditorCommon->GetKeyAuditionController();
    auditionController->AttachControl(mAuditionGroup);
    mSpeaker = NewButton<BooleanButton>(this, Skin::AtOwnPlace(Skin::kSpeaker, Skin::kSpeakerStep), mPicture);
    mSpeaker->SetEnabled(false);
    Subscribe(auditionController->GetMsgClassId(), 'audi', &KavrelFrame::OnKeyAuditionChanged);
    // The blink timer is created once and paused at once, so it exists before anything can resume
    // it.
    StartTimer(kTimerPeriodic, kBlinkTicks, &KavrelFrame::BlinkAuditionButton, kBlinkTimer);
    SetTimerPaused(kBlinkTimer, true);
    // A value that was set before the editor opened sends no change message, so it is applied by
    // hand. This has to come last, once the buttons, the speaker and the timer exist.
    if (auditionController->GetValue() != KavrelEditorCommon::kAuditionOff)
        ApplyKeyAudition(true);
}

void KavrelFrame::BuildBottomBar() {
    const struct {
        std::int32_t key;
        Skin::Control control;
    } actions[] = {{kKeyLoad, Skin::AtOwnPlace(Skin::kLoad, Skin::kFileStep)},
                   {kKeySave, Skin::AtOwnPlace(Skin::kSave, Skin::kFileStep)},
                   {kKeyClear, Skin::AtOwnPlace(Skin::kClear, Skin::kWorkspaceStep)},
                   {kKeyCopy, Skin::AtOwnPlace(Skin::kCopy, Skin::kWorkspaceStep)}};
    for (const auto& a : actions)
        AddControl(NewButton<ActionButton>(this, a.control, mPicture), a.key, false);
    const Artwork::Box workspaces[] = {Skin::kWorkspaceA, Skin::kWorkspaceB};
    const std::int32_t workspaceStyles[] = {kLeftCorners, kRightCorners};
    // The group covers exactly the two workspaces, A as 0 and B as 1, matching the indices of the
    // shared selector.
    mWorkspaceGroup->SetRange(0, 1);
    for (std::int32_t k = 0; k < 2; ++k) {
        auto* button = NewButton<PixMapButton>(this, Skin::AtOwnPlace(workspaces[k], Skin::kWorkspaceStep), mPicture);
        mWorkspaceButtons.push_back(button);
        mWorkspaceGroup->AddButton(button, k);
        RegisterParameter(button, 'wksp', workspaceStyles[k]);
    }
    // The group is attached after its range and buttons are complete. The selector belongs to the
    // shared state, so the chosen workspace survives closing the editor.
    mEditorCommon->GetWorkspaceSelector()->AttachControl(mWorkspaceGroup);
}
