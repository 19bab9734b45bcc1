// The main editor frame's live side: the metering timer, the floating meters' scale, key
// audition and the link between the editor's overload lamps and the host's clip indicators.
#include <algorithm>

#include "Kavrel/Source/AudioPeakHistogram.h"
#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelFrame.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/SkinLayout.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicatorClearGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/FloatingImageAudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"
#include "VSTFramework/Source/MeterTap.h"

namespace {
constexpr RGBColor kBlack{0, 0, 0};
} // namespace

// Moves the level meters, the histograms, the floating meters and the gain reduction meter, in
// that order, then checks whether the sample rate has changed.
void KavrelFrame::MeteringTick() {
    // One timestamp is taken for the whole tick, so the peaks added to the histograms below share
    // the same moment.
    const std::int32_t now = static_cast<std::int32_t>(GetTicks());
    std::vector<float> levels;
    levels.reserve(mLevelTaps.size());
    // Every tap is read before any meter moves.
    for (MeterTap* tap : mLevelTaps)
        levels.push_back(tap->ReadDecibels());
    // The shorter of the two lists bounds the loop. The overload lamps are indexed by the same k,
    // so there must be a lamp for each level meter.
    for (std::size_t k = 0; k < levels.size() && k < mLevelMeters.size(); ++k) {
        mLevelMeters[k]->SetLevel(levels[k]);
        if (levels[k] > kOverloadThresholdDb)
            mOverloadIndicators[k]->Trigger();
    }
    for (std::size_t k = 0; k < levels.size() && k < mHistograms.size(); ++k)
        mHistograms[k]->AddPeak(now, levels[k], true);
    for (std::size_t j = 0; j < mFloatingMeters.size() && j < mFloatingTaps.size(); ++j)
        mFloatingMeters[j]->SetLevel(mFloatingTaps[j]->ReadDecibels());

    // Both gain taps are read unconditionally, so mGainTaps must hold at least two entries.
    const float a = mGainTaps[0]->ReadDecibels();
    const float b = mGainTaps[1]->ReadDecibels();
    // Whichever of the two lies further below 0 dB.
    float v = b < a ? b : a;
    // Together with the min further down, this holds the displayed level between the floor and 0
    // dB. A positive reading shows as 0.
    v = std::max(v, kGainReductionFloorDb);
    // The colour is chosen from the raw readings, not from the limited v, so it still tells the
    // taps apart when both lie below the floor. With a = -3 and b = -7.5, v is -7.5 and colour 1
    // is used; a tie takes colour 0.
    const RGBColor& c = b < a ? mGainColours[1] : mGainColours[0];
    mGainReductionMeter->SetColours(kBlack, c, c, c, false);
    v = std::min(v, 0.0f);
    mGainReductionMeter->SetLevel(v);

    // The host changes the rate on its own thread; the samples are counted again here.
    if (mCore->GetSampleRate() != mReadoutSampleRate)
        KeyReadout(kReadoutLookAhead);
}

void KavrelFrame::BlinkAuditionButton() { mSpeaker->SetValue(mSpeaker->GetValue() == 0 ? 1 : 0); }

void KavrelFrame::OnKeyAuditionChanged(MsgCode code) {
    if (code != kMsgControlValueChanged)
        return;
    // Any controller value other than kAuditionOff counts as audition being on.
    ApplyKeyAudition(mEditorCommon->GetKeyAuditionController()->GetValue() != KavrelEditorCommon::kAuditionOff);
    // This clear is not suspended, so when the group reports kMsgClearedAll,
    // OnOverloadGroupMessage passes it on to the host's indicators.
    mClearGroup->ClearAll();
}

void KavrelFrame::ApplyKeyAudition(bool on) {
    // Pausing alone would leave the button in whichever half of the blink it had reached, hence
    // the reset to 0 that follows when audition ends.
    SetTimerPaused(kBlinkTimer, !on);
    if (!on)
        mSpeaker->SetValue(0);
    namespace Skin = Artwork::Skin;
    const RGBColor c = BitmapColour(Skin::kMeterColourX, on ? Skin::kMeterColourAuditionY : Skin::kMeterColourOffY);
    // The meters alone bound this loop, so there must be a histogram for each of them.
    for (std::size_t k = 0; k < mLevelMeters.size(); ++k) {
        mHistograms[k]->SetColours(kBlack, c, c, c);
        mLevelMeters[k]->SetColours(kBlack, c, c, c, true);
    }
}

void KavrelFrame::OnOverloadGroupMessage(MsgCode code) {
    if (code == AudioOverloadIndicatorClearGroup::kMsgClearedAll)
        mCore->ClearPlatformClipIndicators();
}

void KavrelFrame::OnCoreClipMessage(MsgCode code) {
    if (code != PluginCore::kClearClipIndicators)
        return;
    // The host asked for it: the lamps go dark without the clear going back to the host.
    RunSuspended(MessageSubscriber<KavrelFrame>::GetSubscription('over'), [this] { mClearGroup->ClearAll(); });
}

void KavrelFrame::OnViewScaleChanged(MsgCode code) {
    if (code == kMsgControlValueChanged)
        UpdateFloatingMeterScale();
}

void KavrelFrame::UpdateFloatingMeterScale() {
    namespace Skin = Artwork::Skin;
    // Each view scale's backgrounds: scale 1's are the meters' own places.
    const std::int32_t y = Skin::kMarginMeterY;
    // Each floor times the map's pixels per dB for the same scale gives 257: 25.7 at 10, 51.4 at 5
    // and 257/3 at 3. A change to KavrelIOMap::GetPixelsPerDb has to be matched here to keep the
    // two in step.
    const struct {
        float floor;
        Point backgrounds[3];
    } scales[] = {
        {-25.7f, {{Skin::kScale0MeterX[0], y}, {Skin::kScale0MeterX[1], y}, {Skin::kScale0MeterX[2], y}}},
        {-51.4f,
         {{Skin::kMapInputMeter.x, Skin::kMapInputMeter.y},
          {Skin::kMapLevelMeter1.x, Skin::kMapLevelMeter1.y},
          {Skin::kMapLevelMeter2.x, Skin::kMapLevelMeter2.y}}},
        {-(257.0f / 3.0f), {{Skin::kScale2MeterX[0], y}, {Skin::kScale2MeterX[1], y}, {Skin::kScale2MeterX[2], y}}}};
    // The clamp keeps v a valid index into scales; a value of 7 would use the last entry.
    const std::int32_t v = std::clamp<std::int32_t>(Workspace()->GetIOMapViewController()->GetValue(), 0, 2);
    const Point levelOffset{659, 77};
    // The limit of 3 matches the length of the backgrounds array, however many floating meters
    // exist.
    for (std::size_t j = 0; j < mFloatingMeters.size() && j < 3; ++j) {
        FloatingImageAudioMeter* meter = mFloatingMeters[j];
        meter->SetScaleFloor(scales[v].floor);
        meter->SetPicture(mPicture, scales[v].backgrounds[j], levelOffset, levelOffset, levelOffset);
        meter->Invalidate();
    }
}
