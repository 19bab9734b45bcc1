/*
 * One counter, mLitCount, drives the lamp. Trigger sets it to 100 and resumes the fade timer, each
 * timer pass lowers it by one and redraws, and Draw turns it into a colour read from one pixel of
 * the picture. The timer is started once and from then on only paused or resumed.
 */
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"

#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"

AudioOverloadIndicator::AudioOverloadIndicator(PluginServices* services, Frame* parent, std::int32_t x, std::int32_t y,
                                               std::int32_t width, std::int32_t height, DrawContext* picture,
                                               std::int32_t sourceX, std::int32_t sourceY, std::uint32_t flags,
                                               std::uint32_t tag)
    : Frame(parent, x, y, width, height, flags, tag), TimerClient<AudioOverloadIndicator>(services, this),
      mPicture(picture), mSourceX(sourceX), mSourceY(sourceY) {
    StartTimer(kTimerPeriodic, kFadeTicks, &AudioOverloadIndicator::OnFade, kFadeTimer);
    SetTimerPaused(kFadeTimer, true);
}

void AudioOverloadIndicator::Trigger() {
    mLitCount = kFullStrength;
    Redraw(nullptr, true);
    // Full strength lasts a whole fade period however long the lamp was dark.
    SetTimerInterval(kFadeTimer, kFadeTicks);
    SetTimerPaused(kFadeTimer, false);
}

void AudioOverloadIndicator::Clear() {
    mLitCount = 0;
    Redraw(nullptr, true);
    SetTimerPaused(kFadeTimer, true);
}

void AudioOverloadIndicator::OnFade() {
    if (mLitCount == 0)
        return;
    // From 2 the count goes to 1; from 1 it goes to 0 and is put back to 1, so fading alone never
    // reaches the unlit 0.
    if (--mLitCount <= 0)
        mLitCount = 1;
    Redraw(nullptr, true);
}

void AudioOverloadIndicator::Draw(DrawContext& context, const Rect&) {
    if (!mPicture)
        return;
    RGBColor colour{0, 0, 0};
    // With mSourceY 20, a count of 100 reads row 120.
    mPicture->GetPixel(Point{mSourceX, mSourceY + static_cast<std::int16_t>(mLitCount)}, colour);
    context.SetForeColor(colour);
    context.FillRect(GetLocalBounds());
}

void AudioOverloadIndicator::MouseEvent(int kind, std::int32_t, std::int32_t) {
    if (kind == kMousePress)
        Clear();
}
