#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"

GainReductionMeter::GainReductionMeter(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, std::uint32_t flags, std::uint32_t tag)
    : AudioMeter(parent, x, y, width, height, flags, tag, 0.0f) {}

void GainReductionMeter::SetLevel(float dB) {
    float level = dB - mLevelOffset;
    if (level > mMinimumLevel)
        level = mMinimumLevel;
    if (level < mScaleFloor)
        level = mScaleFloor;
    const bool atRest = IsAtRestAt(level);
    mLevel = level;
    if (!atRest)
        Redraw(nullptr, true);
}

float GainReductionMeter::DecayLevel(float target, std::int32_t now) {
    float next = target;
    if (target > mShownLevel) {
        // With a rate of 30, 6 ticks allow a rise of 3, so -10 goes to -7 for a target of 0.
        const float step = float(now - mLastTick) * mFallRate / 60.0f;
        next = target - mShownLevel > step ? mShownLevel + step : target;
    }
    mShownLevel = next > 0.0f ? 0.0f : next;
    return next;
}

void GainReductionMeter::DrawBar(DrawContext& context, const Rect& area, float, std::int16_t levelPixels,
                                 std::int16_t) {
    // A bottom of 100 and 70 level pixels fill rows 0 to 30.
    DrawLowSegment(context, Rect{mBarRect.left, 0, mBarRect.right, mBarRect.bottom - levelPixels}, area);
}
