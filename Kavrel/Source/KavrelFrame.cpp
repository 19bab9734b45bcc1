// Layout and construction of the main editor frame on the editor bitmap.
#include "Kavrel/Source/KavrelFrame.h"

#include "Kavrel/Source/AudioPeakHistogram.h"
#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/KavrelKeyFilterPlot.h"
#include "Kavrel/Source/KavrelTextEditHandler.h"
#include "Kavrel/Source/KavrelWorkspace.h"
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

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kRed{0xFFFF, 0, 0};

// Corner styles of the host highlight.
enum : std::int32_t { kAllCorners = 0, kNoCorners = 1, kLeftCorners = 6, kRightCorners = 7 };

struct ButtonPlace {
    std::int32_t x, y, width, height;
};

} // namespace

KavrelFrame::KavrelFrame(Kavrel* core, Frame* parent, const Point& position)
    : PixMapDrawFrame(parent, position.x, position.y, GetEditorSize().x, GetEditorSize().y, 0, kBitmapRowShown,
                      nullptr, 0, 'kvfr'),
      ControlContainer(core, this), TimerClient<KavrelFrame>(core, this), MessageSubscriber<KavrelFrame>(core),
      mCore(core), mEditorCommon(core->GetEditorCommon()), mSkin(GetRoot(), kEditorBitmap) {
    try {
        mPicture = mSkin.GetPicture();
        mFirstActiveZoneSelector = new CentralController(core, 0, 1, 0, 'l1st');
        mLimiterGroup = new RadioControlGroup(core, this);
        mAuditionGroup = new RadioControlGroup(core, this);
        mWorkspaceGroup = new RadioControlGroup(core, this);
        mTextEditHandler = new KavrelTextEditHandler(core);

        SetChildOffset(Point{0, -kBitmapRowShown});
        mWorkspace = mEditorCommon->GetWorkspace(-1);
        mNumZones = mWorkspace->GetNumBoundaries() - 1;
        SetPicture(mPicture, 0, kBitmapRowShown, false);
        mGainColours[0] = BitmapColour(641, 271);
        mGainColours[1] = BitmapColour(641, 282);

        AddControl(mEditorCommon->GetWorkspaceSelector(), kKeyWorkspace, false);
        mFirstActiveZoneSelector->SetRange(0, mNumZones - 1);
        mFirstActiveZoneSelector->SetValue(mWorkspace->GetFirstActiveZone());
        Subscribe(mFirstActiveZoneSelector->GetMsgClassId(), 'l1st', &KavrelFrame::OnFirstActiveZoneChanged);

        mIOMap = new KavrelIOMap(core, this, Point{239, 80}, Point{154, 265}, mPicture);
        BuildMeters();

        // Product picture and logo both open the about picture.
        AddControl(new ActionButton(this, 512, 449, 105, 24, Point{0, 0}, Point{512, 449}, mPicture, 0, 0, 1, 0, 0),
                   kKeyProductPicture, false);
        AddControl(new ActionButton(this, 6, 445, 118, 30, Point{0, 0}, Point{6, 445}, mPicture, 0, 0, 1, 0, 0),
                   kKeyLogo, false);

        BuildZoneRows();
        BuildGainAndTransferMapControls();
        BuildKeySection();
        BuildBottomBar();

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
        DeleteOwned();
        throw;
    }
}

KavrelFrame::~KavrelFrame() {
    // Closing the editor ends key audition; nothing here is redrawn for it.
    Unsubscribe('audi');
    try {
        mEditorCommon->GetKeyAuditionController()->SetValue(KavrelEditorCommon::kAuditionOff);
    } catch (...) {
    }
    DeleteOwned();
}

void KavrelFrame::DeleteOwned() noexcept {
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
    mSkin.Release();
}

RGBColor KavrelFrame::BitmapColour(std::int32_t x, std::int32_t y) {
    RGBColor colour{0, 0, 0};
    if (mPicture)
        mPicture->GetPixel(Point{x, y}, colour);
    return colour;
}

MessagingServer* KavrelFrame::Server() const { return static_cast<PluginCore*>(mCore)->GetMessagingServer(); }

GraphicControl* KavrelFrame::GetButton(std::int32_t key) const {
    return dynamic_cast<GraphicControl*>(LookupControl(key));
}

InstantActionButton* KavrelFrame::GetStepArrow(std::int32_t value, bool up) const {
    return mStepArrows[static_cast<std::size_t>(2 * value + (up ? 1 : 0))];
}

void KavrelFrame::RegisterParameter(Frame* frame, std::uint32_t id, std::int32_t style, bool touchOnly) {
    if (PluginUIRoot* root = GetRoot())
        root->RegisterParameterFrame(frame, id, style, touchOnly);
}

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

void KavrelFrame::BuildMeters() {
    mOutputs = mCore->GetChannelConfiguration().outputs >= 2 ? 2 : 1;
    const bool stereo = mOutputs == 2;
    const std::int32_t width = stereo ? 4 : 9;
    // Meter order: input 0, output 0, input 1, output 1.
    const std::int32_t meterX[] = {510, 544, 515, 549};
    const std::int32_t histogramX[] = {499, 555, 504, 560};
    const std::int32_t count = 2 * mOutputs;
    const RGBColor c = BitmapColour(642, 235);
    for (std::int32_t k = 0; k < count; ++k) {
        auto* meter = new AudioMeter(this, meterX[k], 91, width, 220, kBuffered, 0, -1000.0f);
        meter->SetColours(kBlack, c, c, c, false);
        meter->SetLevelOffset(0.0f);
        meter->SetTaper(0.1f);
        meter->SetScaleFloor(-60.0f);
        mLevelMeters.push_back(meter);
        auto* histogram =
            new AudioPeakHistogram(this, histogramX[k], 91, width, 220, mPicture, 714, 78, 400, kBuffered, 0);
        histogram->mDecay = 0.985f;
        histogram->SetTail(0.95f);
        histogram->SetColours(kBlack, c, c, c);
        histogram->SetOffset(0.0f);
        histogram->SetTaper(0.1f);
        histogram->SetFloor(-60.0f);
        mHistograms.push_back(histogram);
    }
    for (std::int32_t k = 0; k < count; ++k)
        mOverloadIndicators.push_back(
            new AudioOverloadIndicator(mCore, this, meterX[k], 78, width, 9, mPicture, 638, 129, kBuffered, 0));
    mClearGroup = new AudioOverloadIndicatorClearGroup(mCore);
    for (AudioOverloadIndicator* indicator : mOverloadIndicators)
        mClearGroup->AddIndicator(indicator);

    const struct {
        std::int32_t x, width, imageX, anchorX;
    } floating[] = {{222, 14, 554, -7}, {397, 7, 566, 0}, {404, 7, 578, 0}};
    for (const auto& f : floating) {
        auto* meter = new FloatingImageAudioMeter(this, f.x, 83, f.width, 262, mPicture, f.imageX, 480, f.imageX + 6,
                                                  480, 5, 9, f.anchorX, 5, 0, 0, 0, 0, 0, 0, 0, 0, kBuffered, 0);
        Rect bar = meter->GetBarRect();
        bar.top += 5;
        meter->SetBarRect(bar);
        meter->SetFallRate(60.0f);
        meter->SetPeakHoldTime(0.0f);
        meter->SetPeakThickness(1);
        meter->SetTaper(-1.0f);
        meter->SetPeakOnly(true);
        meter->SetOverRangeOffset(0, 10);
        mFloatingMeters.push_back(meter);
    }

    mGainReductionMeter = new GainReductionMeter(this, 530, 91, 4, 220, kBuffered, 0);
    mGainReductionMeter->SetScaleFloor(kGainReductionFloorDb);
    mGainReductionMeter->SetTaper(0.1f);
    mGainReductionMeter->SetColours(kBlack, kRed, kRed, kRed, false);
    mGainReductionMeter->SetFallRate(48.0f);
    mGainReductionMeter->SetPeakHoldVisible(false);

    auto tapOn = [](MeteringManager* manager) {
        MeterTap* tap = manager->CreateTap();
        tap->SetHoldTime(kMeterHoldTicks);
        return tap;
    };
    const std::int32_t channels = std::min<std::int32_t>(mOutputs, mEditorCommon->GetNumMeterChannels());
    for (std::int32_t channel = 0; channel < mOutputs; ++channel) {
        // A channel the engine does not meter reads as silence.
        const std::int32_t source = std::min(channel, channels - 1);
        mLevelTaps.push_back(tapOn(mEditorCommon->GetInputMeter(source)));
        mLevelTaps.push_back(tapOn(mEditorCommon->GetOutputMeter(source)));
    }
    for (bool boost : {false, true}) {
        MeterTap* tap = tapOn(mEditorCommon->GetGainMeter(boost));
        tap->SetResetValue(0.0f);
        mGainTaps[boost ? 1 : 0] = tap;
    }
    for (std::int32_t level : {0, 2, 1})
        mFloatingTaps.push_back(tapOn(mEditorCommon->GetLevelMeter(level)));
}

void KavrelFrame::BuildZoneRows() {
    mZoneRows.resize(static_cast<std::size_t>(mNumZones));
    mCompensate.assign(static_cast<std::size_t>(mNumZones), false);
    for (std::int32_t i = 0; i < mNumZones; ++i) {
        ZoneRow& row = mZoneRows[static_cast<std::size_t>(i)];
        const std::int32_t y = 416 - 14 * i;
        const std::uint32_t hostZone = static_cast<std::uint32_t>(3 - i);
        auto slider = [&](std::int32_t x, std::int32_t defaultValue) {
            auto* s = new FilledPixMapSlider(this, x, y, 108, 10, Point{x, y}, Point{100 + 109 * i, 480},
                                             Point{8, 10}, Point{1 + 109 * i, 480}, mPicture, kBuffered, 0, 99,
                                             defaultValue, 0);
            s->SetDisabledThumbOrigin(Point{27, y});
            return s;
        };
        row.attack = slider(27, 0);
        row.release = slider(455, 0);
        row.ratio = slider(237, 19);
        row.ratio->SetResetOnShiftClick(true);
        row.ratio->SetAllowedModifiers(false, false, false, true);
        Subscribe(row.attack->GetControlMsgClassId(), 100 + i, &KavrelFrame::OnAttackSlider);
        Subscribe(row.release->GetControlMsgClassId(), 200 + i, &KavrelFrame::OnReleaseSlider);
        Subscribe(row.ratio->GetControlMsgClassId(), 300 + i, &KavrelFrame::OnRatioSlider);
        RegisterParameter(row.attack, 'atz1' + hostZone, kLeftCorners);
        RegisterParameter(row.release, 'rez1' + hostZone, kLeftCorners);
        RegisterParameter(row.ratio, 'rat1' + hostZone, kLeftCorners);
        RegisterParameter(row.ratio, 'mxOu', kNoCorners, true);
        mAttackSliders.push_back(row.attack);
        mReleaseSliders.push_back(row.release);
    }
    for (std::int32_t i = 0; i < mNumZones; ++i) {
        ZoneRow& row = mZoneRows[static_cast<std::size_t>(i)];
        const std::int32_t y = 414 - 14 * i;
        row.attackLink = new BooleanButton(this, 10, y, 12, 12, Point{624, -32}, Point{10, y}, mPicture, 0, 0, 1, 0, 0);
        row.releaseLink =
            new BooleanButton(this, 438, y, 12, 12, Point{196, -32}, Point{438, y}, mPicture, 0, 0, 1, 0, 0);
    }
    for (std::int32_t i = 0; i < mNumZones; ++i) {
        ZoneRow& row = mZoneRows[static_cast<std::size_t>(i)];
        const std::uint32_t hostZone = static_cast<std::uint32_t>(3 - i);
        const std::int32_t y = 415 - 14 * i;
        row.attackReadout = MakeReadout(this, 140, y, 53, 12, kWhite, 10, 2, TextFrame::kRight);
        row.releaseReadout = MakeReadout(this, 568, y, 53, 12, kWhite, 10, 2, TextFrame::kRight);
        row.ratioReadout = MakeReadout(this, 349, 416 - 14 * i, 52, 12, kWhite, 19, 3, TextFrame::kRight);
        mTextEditHandler->Register(row.attackReadout, kTextEditZoneAttack + i);
        mTextEditHandler->Register(row.releaseReadout, kTextEditZoneRelease + i);
        mTextEditHandler->Register(row.ratioReadout, kTextEditZoneRatio + i);
        RegisterParameter(row.attackReadout, 'atz1' + hostZone, kRightCorners);
        RegisterParameter(row.releaseReadout, 'rez1' + hostZone, kRightCorners);
        RegisterParameter(row.ratioReadout, 'rat1' + hostZone, kRightCorners);
    }
}

void KavrelFrame::BuildGainAndTransferMapControls() {
    auto gainSlider = [&](std::int32_t x, MsgSubRef subRef, void (KavrelFrame::*handler)(MsgCode), std::uint32_t id) {
        auto* slider = new PixMapSlider(this, x, 113, 12, 161, Point{x, 113}, Point{633, 50}, Point{12, 14}, mPicture,
                                        kBuffered, -73, 73, 0, 0);
        slider->SetMaskOrigin(Point{646, 50});
        slider->SetResetOnShiftClick(true);
        Subscribe(slider->GetControlMsgClassId(), subRef, handler);
        RegisterParameter(slider, id, kAllCorners);
        return slider;
    };
    mInputGainSlider = gainSlider(460, 'insl', &KavrelFrame::OnInputGainSlider, 'inGn');
    mOutputGainSlider = gainSlider(591, 'ousl', &KavrelFrame::OnOutputGainSlider, 'outG');
    mInputGainReadout = MakeReadout(this, 439, 286, 34, 12, kBlack, 3, 2, TextFrame::kRight);
    mOutputGainReadout = MakeReadout(this, 592, 286, 34, 12, kBlack, 3, 2, TextFrame::kLeft);
    mTextEditHandler->Register(mInputGainReadout, kTextEditInputGain);
    mTextEditHandler->Register(mOutputGainReadout, kTextEditOutputGain);
    mAutoOutGainButton =
        new PixMapButton(this, 588, 89, 35, 14, Point{-23, -88}, Point{588, 89}, mPicture, 0, 0, 1, 0, 0);
    RegisterParameter(mAutoOutGainButton, 'outA', kAllCorners);
    RegisterParameter(mAutoOutGainButton, 'outG', kAllCorners);

    const ButtonPlace limiter[] = {{524, 337, 32, 15}, {558, 337, 16, 15}, {577, 337, 16, 15}, {596, 337, 16, 15}};
    const std::int32_t limiterStyles[] = {kLeftCorners, kNoCorners, kNoCorners, kRightCorners};
    mLimiterGroup->SetRange(0, 3);
    for (std::int32_t k = 0; k < 4; ++k) {
        const ButtonPlace& p = limiter[k];
        auto* button = new PixMapButton(this, p.x, p.y, p.width, p.height, Point{-393, -336}, Point{p.x, p.y},
                                        mPicture, 0, 0, 1, 0, 0);
        mLimiterButtons.push_back(button);
        mLimiterGroup->AddButton(button, k);
        RegisterParameter(button, 'limT', limiterStyles[k]);
    }

    mLinkDownButton =
        new BooleanButton(this, 251, 349, 15, 15, Point{88, -329}, Point{251, 349}, mPicture, 0, 0, 1, 0, 0);
    mLinkDownButton->SetDisabledOffset(Point{339, 2});
    mLinkUpButton =
        new BooleanButton(this, 277, 349, 15, 15, Point{88, -329}, Point{277, 349}, mPicture, 0, 0, 1, 0, 0);
    mLinkUpButton->SetDisabledOffset(Point{365, 2});

    mFewerZonesArrow =
        new InstantActionButton(this, 356, 349, 11, 14, Point{276, -348}, Point{356, 349}, mPicture, 0, 0, 1, 0, 0);
    mMoreZonesArrow =
        new InstantActionButton(this, 368, 349, 11, 14, Point{276, -348}, Point{368, 349}, mPicture, 0, 0, 1, 0, 0);
    // The selector counts inactive zones: one more means one active zone fewer.
    IncDecControlGroup::Create(mCore, mFewerZonesArrow, mMoreZonesArrow, mFirstActiveZoneSelector);
    mActiveZoneLabel = MakeReadout(this, 339, 351, 14, 10, kWhite, 0, 2, TextFrame::kCentre);

    mViewScaleButton =
        new PixMapButton(this, 224, 346, 18, 18, Point{19, 0}, Point{223, 1}, mPicture, 0, 0, 2, 1, 0);
    mViewScaleButton->SetMode(PixMapButton::kMultiState);
    mViewScaleButton->SetDisabledOffset(Point{0, 0});
    mAdvancedViewButton =
        new BooleanButton(this, 318, 70, 66, 10, Point{134, 421}, Point{318, 70}, mPicture, 0, 0, 1, 0, 0);
    AddControl(new ActionButton(this, 392, 346, 18, 18, Point{258, 19}, Point{392, 346}, mPicture, 0, 0, 1, 0, 0),
               kKeyResetCurve, false);
    mRMSButton = new PixMapButton(this, 146, 95, 33, 10, Point{343, 385}, Point{146, 95}, mPicture, 0, 0, 1, 0, 0);
    RegisterParameter(mRMSButton, 'krms', kAllCorners);
}

void KavrelFrame::BuildKeyFilterRows() {
    mKeyFilterRows.resize(KavrelWorkspace::kNumKeyFilters);
    for (std::int32_t k = 0; k < KavrelWorkspace::kNumKeyFilters; ++k) {
        KeyFilterRow& row = mKeyFilterRows[static_cast<std::size_t>(k)];
        const std::int32_t y = 171 + 33 * k;
        row.frame = new PixMapDrawFrame(this, 11, y, 23, 27, 11, y, mPicture, 0, 0);
        row.type = new PixMapButton(row.frame, 1, 1, 21, 13, Point{0, 14}, Point{638, 413}, mPicture, 0, 0, 6, 0, 0);
        row.type->SetEnabled(false);
        // Every row's arrows look alike: the first row's images serve all three.
        row.previousType =
            new InstantActionButton(row.frame, 2, 15, 9, 10, Point{597, 296}, Point{13, 186}, mPicture, 0, 0, 1, 0, 0);
        row.nextType =
            new InstantActionButton(row.frame, 12, 15, 9, 10, Point{597, 296}, Point{23, 186}, mPicture, 0, 0, 1, 0, 0);
        IncDecControlGroup::Create(mCore, row.nextType, row.previousType, row.type)->mWrap = true;
        row.enable =
            new BooleanButton(this, 34, 178 + 33 * k, 10, 12, Point{630, 216}, Point{34, 178 + 33 * k}, mPicture, 0, 0,
                              1, 0, 0);
        AddControl(row.enable, kKeyFilterEnable + k, false);
        RegisterParameter(row.frame, 'kfT1' + static_cast<std::uint32_t>(k), kAllCorners);
        RegisterParameter(row.enable, 'kfE1' + static_cast<std::uint32_t>(k), kAllCorners);
        const MsgSubRef base = 10 * k;
        Subscribe(row.frame->GetMsgClassId(), base, &KavrelFrame::OnKeyFilterRowEvent);
        Subscribe(row.type->Frame::GetMsgClassId(), base + 1, &KavrelFrame::OnKeyFilterRowEvent);
        Subscribe(row.previousType->Frame::GetMsgClassId(), base + 2, &KavrelFrame::OnKeyFilterRowEvent);
        Subscribe(row.nextType->Frame::GetMsgClassId(), base + 3, &KavrelFrame::OnKeyFilterRowEvent);
        Subscribe(row.enable->Frame::GetMsgClassId(), base + 4, &KavrelFrame::OnKeyFilterRowEvent);
    }
}

void KavrelFrame::BuildKeySection() {
    mKeyFilterPlot = new KavrelKeyFilterPlot(mCore, this, 43, 170);
    BuildKeyFilterRows();
    mFilterTypeLabel =
        new PixMapButton(this, 141, 270, 12, 12, Point{12, 0}, Point{585, 501}, mPicture, 0, 0, 2, 0, 0);
    // A label: only the selected filter's type changes it.
    mFilterTypeLabel->SetEnabled(false);
    const std::int32_t stepX[] = {65, 126, 188};
    for (std::int32_t v = 0; v < 3; ++v) {
        auto* down = new InstantActionButton(this, stepX[v], 276, 9, 6, Point{557, 225}, Point{65, 276}, mPicture, 0,
                                             0, 1, 0, 0);
        auto* up = new InstantActionButton(this, stepX[v], 270, 9, 6, Point{557, 225}, Point{65, 270}, mPicture, 0, 0,
                                           1, 0, 0);
        mStepArrows[static_cast<std::size_t>(2 * v)] = down;
        mStepArrows[static_cast<std::size_t>(2 * v + 1)] = up;
        GenericControl* target = new GenericControl(mCore, -1, 1, 0, 0);
        mStepTargets[static_cast<std::size_t>(v)] = target;
        IncDecControlGroup::Create(mCore, up, down, target);
        AddControl(target, kKeyFrequencyStep + v, false);
    }
    const struct {
        std::int32_t x, y, width;
        RGBColor colour;
        std::int32_t offsetX, baseline;
        std::int16_t justification;
    } readouts[kNumKeyReadouts] = {{25, 270, 39, kBlack, 2, 2, TextFrame::kRight},
                                   {91, 270, 34, kBlack, 2, 2, TextFrame::kRight},
                                   {153, 270, 34, kBlack, 2, 2, TextFrame::kRight},
                                   {12, 311, 43, kWhite, 0, 3, TextFrame::kCentre},
                                   {12, 132, 43, kWhite, 0, 2, TextFrame::kCentre}};
    for (std::int32_t i = 0; i < kNumKeyReadouts; ++i) {
        const auto& r = readouts[i];
        mKeyReadouts[static_cast<std::size_t>(i)] =
            MakeReadout(this, r.x, r.y, r.width, 12, r.colour, r.offsetX, r.baseline, r.justification);
        mTextEditHandler->Register(mKeyReadouts[static_cast<std::size_t>(i)], i);
    }
    RegisterParameter(mKeyReadouts[kReadoutKeyGain], 'kgan', kLeftCorners);
    RegisterParameter(mKeyReadouts[kReadoutLookAhead], 'look', kLeftCorners);

    const bool choices = mEditorCommon->HasKeyInputChoices();
    mKeyInputLeft =
        new InstantActionButton(this, 107, 92, 11, 16, Point{525, -76}, Point{107, 92}, mPicture, 0, 0, 1, 0, 0);
    mKeyInputRight =
        new InstantActionButton(this, 119, 92, 11, 16, Point{525, -76}, Point{119, 92}, mPicture, 0, 0, 1, 0, 0);
    mKeyInputLeft->SetDisabledOffset(Point{632, 33});
    mKeyInputRight->SetDisabledOffset(Point{644, 33});
    mKeyInputLeft->SetEnabled(choices);
    mKeyInputRight->SetEnabled(choices);
    mKeyInputArrows = IncDecControlGroup::Create(mCore, mKeyInputRight, mKeyInputLeft, nullptr);
    mKeyInputArrows->mWrap = true;
    RegisterParameter(mKeyInputLeft, 'kins', kNoCorners);
    RegisterParameter(mKeyInputRight, 'kins', kRightCorners);
    mKeyInputLabel = MakeReadout(this, 11, 93, 91, 14, choices ? kWhite : RGBColor{0xBBBB, 0xBBBB, 0xBBBB}, 0, 3,
                                 TextFrame::kCentre);
    RegisterParameter(mKeyInputLabel, 'kins', kLeftCorners);

    auto keySlider = [&](std::int32_t y, std::int32_t minimum, std::int32_t maximum, std::uint32_t id) {
        auto* slider = new PixMapSlider(this, 89, y, 95, 14, Point{89, y}, Point{523, 480}, Point{14, 14}, mPicture,
                                        kBuffered, minimum, maximum, 0, 0);
        slider->SetResetOnShiftClick(true);
        RegisterParameter(slider, id, kRightCorners);
        return slider;
    };
    auto arrows = [&](std::int32_t y, std::int32_t stepY, GenericControl* target, std::uint32_t id,
                      InstantActionButton*& down, InstantActionButton*& up) {
        down = new InstantActionButton(this, 61, y, 11, 16, Point{571, stepY}, Point{61, y}, mPicture, 0, 0, 1, 0, 0);
        up = new InstantActionButton(this, 73, y, 11, 16, Point{571, stepY}, Point{73, y}, mPicture, 0, 0, 1, 0, 0);
        IncDecControlGroup::Create(mCore, up, down, target);
        RegisterParameter(down, id, kNoCorners);
        RegisterParameter(up, id, kNoCorners);
    };
    mKeyGainSlider = keySlider(310, -40, 40, 'kgan');
    Subscribe(mKeyGainSlider->GetControlMsgClassId(), 'kgsl', &KavrelFrame::OnKeyGainSlider);
    arrows(309, -293, mKeyGainSlider, 'kgan', mKeyGainDown, mKeyGainUp);
    mLookAheadSlider = keySlider(132, 0, 50, 'look');
    Subscribe(mLookAheadSlider->GetControlMsgClassId(), 'loks', &KavrelFrame::OnLookAheadSlider);
    Subscribe(mLookAheadSlider->GetControlMsgClassId(), 'lcds', &KavrelFrame::OnLatencyControlReleased);
    arrows(131, -115, mLookAheadSlider, 'look', mLookAheadDown, mLookAheadUp);
    Subscribe(mLookAheadUp->GetControlMsgClassId(), 'lcdu', &KavrelFrame::OnLatencyControlReleased);
    Subscribe(mLookAheadDown->GetControlMsgClassId(), 'lcdd', &KavrelFrame::OnLatencyControlReleased);

    const ButtonPlace audition[] = {{40, 336, 34, 15}, {77, 336, 25, 15}, {105, 336, 25, 15}, {133, 336, 34, 15}};
    const std::int32_t auditionStyles[] = {kLeftCorners, kNoCorners, kNoCorners, kRightCorners};
    mAuditionGroup->SetRange(0, 3);
    for (std::int32_t k = 0; k < 4; ++k) {
        const ButtonPlace& p = audition[k];
        auto* button = new PixMapButton(this, p.x, p.y, p.width, p.height, Point{-39, -335}, Point{p.x, p.y}, mPicture,
                                        0, 0, 1, 0, 0);
        mAuditionButtons.push_back(button);
        mAuditionGroup->AddButton(button, k);
        RegisterParameter(button, 'kAud', auditionStyles[k]);
    }
    CentralController* auditionController = mEditorCommon->GetKeyAuditionController();
    auditionController->AttachControl(mAuditionGroup);
    mSpeaker = new BooleanButton(this, 8, 331, 28, 25, Point{248, -297}, Point{8, 331}, mPicture, 0, 0, 1, 0, 0);
    mSpeaker->SetEnabled(false);
    Subscribe(auditionController->GetMsgClassId(), 'audi', &KavrelFrame::OnKeyAuditionChanged);
    StartTimer(kTimerPeriodic, kBlinkTicks, &KavrelFrame::BlinkAuditionButton, kBlinkTimer);
    SetTimerPaused(kBlinkTimer, true);
    if (auditionController->GetValue() != KavrelEditorCommon::kAuditionOff)
        ApplyKeyAudition(true);
}

void KavrelFrame::BuildBottomBar() {
    const struct {
        std::int32_t key;
        ButtonPlace place;
        Point step;
    } actions[] = {{kKeyLoad, {352, 451, 48, 18}, {-350, -416}},
                   {kKeySave, {403, 451, 49, 18}, {-350, -416}},
                   {kKeyClear, {150, 451, 34, 18}, {-45, -413}},
                   {kKeyCopy, {265, 451, 34, 18}, {-45, -413}}};
    for (const auto& a : actions) {
        const ButtonPlace& p = a.place;
        AddControl(new ActionButton(this, p.x, p.y, p.width, p.height, a.step, Point{p.x, p.y}, mPicture, 0, 0, 1, 0,
                                    0),
                   a.key, false);
    }
    const std::int32_t workspaceX[] = {188, 226};
    const std::int32_t workspaceStyles[] = {kLeftCorners, kRightCorners};
    mWorkspaceGroup->SetRange(0, 1);
    for (std::int32_t k = 0; k < 2; ++k) {
        auto* button = new PixMapButton(this, workspaceX[k], 449, 35, 21, Point{-45, -413}, Point{workspaceX[k], 449},
                                        mPicture, 0, 0, 1, 0, 0);
        mWorkspaceButtons.push_back(button);
        mWorkspaceGroup->AddButton(button, k);
        RegisterParameter(button, 'wksp', workspaceStyles[k]);
    }
    mEditorCommon->GetWorkspaceSelector()->AttachControl(mWorkspaceGroup);
}
