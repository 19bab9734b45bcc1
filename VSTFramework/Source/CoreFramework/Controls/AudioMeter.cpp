#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"

#include <algorithm>
#include <cmath>

#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/Win/OGWorld.h"
#include "VSTOrvak/Source/Decibels.h"

namespace {
// NaN is the one value unequal to itself and gives 0. The rest is clamped first, because
// converting a double outside the integer's range is undefined.
std::int32_t TruncateToInt32(double v) {
    if (!(v == v))
        return 0;
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}
} // namespace

AudioMeter::AudioMeter(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::uint32_t flags, std::uint32_t tag, float minimumLevel)
    : Frame(parent, x, y, width, height, flags | kBuffered, tag), mLevel(minimumLevel), mShownLevel(minimumLevel),
      mPeakLevel(minimumLevel), mVertical(height >= width), mBarRect{0, 0, width, height}, mMinimumLevel(minimumLevel) {
}

// On a linear scale with floor -100 and length 200, a level of -25 gives 75 / 100 * 200 = 150.
// Levels above 0 dB give more than the length, so callers must limit the result themselves.
std::int32_t AudioMeter::LevelToLength(float level, float scaleFloor, float taper, float length) {
    if (level < scaleFloor)
        return TruncateToInt32(double(length) + 1000.0);
    // A floor at or above 0 dB leaves no scale: everything at or above it is full length.
    double fraction = scaleFloor < 0.0f ? (double(level) - scaleFloor) / (0.0 - scaleFloor) : 1.0;
    if (taper > 0.0f)
        fraction = LogTaperToValue(float(fraction), taper);
    return TruncateToInt32(fraction * length);
}

// Follows the current bar rectangle, but SetBarRect does not change the direction chosen by the
// constructor.
std::int16_t AudioMeter::BarLength() const {
    return static_cast<std::int16_t>(mVertical ? mBarRect.bottom - mBarRect.top : mBarRect.right - mBarRect.left);
}

std::int16_t AudioMeter::LevelToPixels(float dB) {
    return static_cast<std::int16_t>(LevelToLength(dB, mScaleFloor, mTaper, float(BarLength())));
}

void AudioMeter::SetLevel(float dB) {
    float level = dB - mLevelOffset;
    if (level < mMinimumLevel)
        level = mMinimumLevel;
    if (level > kMaximumLevel)
        level = kMaximumLevel;
    const bool atRest = IsAtRestAt(level);
    mLevel = level;
    if (!atRest)
        Redraw(nullptr, true);
}

bool AudioMeter::IsAtRestAt(float level) const {
    return !mStale && level == mLevel && mShownLevel == mLevel &&
           (!(mPeakHoldVisible || mPeakOnly) || mPeakLevel == mLevel);
}

float AudioMeter::DecayLevel(float target, std::int32_t now) {
    float next = target;
    if (target < mShownLevel) {
        const float step = float(TicksSince(mLastTick, now)) * mFallRate / 60.0f;
        next = mShownLevel - target > step ? mShownLevel - step : target;
    }
    mShownLevel = next < mMinimumLevel ? mMinimumLevel : next;
    return next;
}

void AudioMeter::SetPeakHoldVisible(bool visible) {
    mPeakHoldVisible = visible;
    Redraw(nullptr, true);
}

// 60 ticks make a second, so 3 seconds become 180; a fraction of a tick is dropped.
void AudioMeter::SetPeakHoldTime(float seconds) { mPeakHoldTicks = TruncateToInt32(double(seconds) * 60.0); }

void AudioMeter::SetPeakThickness(std::int16_t pixels) {
    mPeakThickness = pixels;
    Redraw(nullptr, true);
}

void AudioMeter::SetScaleFloor(float dB) {
    mScaleFloor = dB;
    Redraw(nullptr, true);
}

void AudioMeter::SetColours(const RGBColor& background, const RGBColor& low, const RGBColor& middle,
                            const RGBColor& high, bool redraw) {
    if (!(mColours[kBackground] == background && mColours[kLow] == low && mColours[kMiddle] == middle &&
          mColours[kHigh] == high))
        mStale = true;
    mColours[kBackground] = background;
    mColours[kLow] = low;
    mColours[kMiddle] = middle;
    mColours[kHigh] = high;
    if (redraw)
        Redraw(nullptr, true);
}

void AudioMeter::SetPicture(OGWorld* picture, const Point& background, const Point& low, const Point& middle,
                            const Point& high) {
    mPicture = picture;
    mPictureOffsets[kBackground] = background;
    mPictureOffsets[kLow] = low;
    mPictureOffsets[kMiddle] = middle;
    mPictureOffsets[kHigh] = high;
    mStale = true;
}

void AudioMeter::Draw(DrawContext& context, const Rect& area) {
    DrawBackground(context, GetLocalBounds(), area);
    const std::int32_t now = static_cast<std::int32_t>(GetTicks());
    const float shown = DecayLevel(mLevel, now);
    if (mPeakHoldVisible || mPeakOnly) {
        if (mLevel > mPeakLevel) {
            mPeakLevel = mLevel;
            mPeakHoldStart = now;
        } else if (std::int64_t(TicksSince(mPeakHoldStart, now)) >= mPeakHoldTicks) {
            mPeakLevel = mLevel;
            const float fallen = mPreviousPeak - float(TicksSince(mLastTick, now)) * mPeakFallRate / 60.0f;
            if (fallen > mLevel)
                mPeakLevel = fallen;
        }
    }
    DrawBar(context, area, shown, LevelToPixels(shown), LevelToPixels(mPeakLevel));
    mPreviousPeak = mPeakLevel;
    mLastTick = now;
    mStale = false;
}

void AudioMeter::DrawBackground(DrawContext& context, const Rect& frameRect, const Rect&) {
    if (mPicture) {
        context.CopyBits(*mPicture, MakeRect(mPictureOffsets[kBackground], Point{GetWidth(), GetHeight()}), Point{0, 0},
                         true);
    } else {
        context.SetForeColor(mColours[kBackground]);
        context.FillRect(frameRect);
    }
}

// A threshold belongs to the zone above it: with the defaults, exactly -15 is middle and exactly
// -6 is high.
AudioMeter::Zone AudioMeter::ZoneOf(float dB) const {
    if (dB < mScaleFloor)
        return kBackground;
    if (dB < mLowThreshold)
        return kLow;
    if (dB < mHighThreshold)
        return kMiddle;
    return kHigh;
}

void AudioMeter::DrawBar(DrawContext& context, const Rect& area, float shownLevel, std::int16_t levelPixels,
                         std::int16_t peakPixels) {
    // Below the floor the pixel length lies beyond the bar's end, so without this check silence
    // would draw as a full low segment.
    if (shownLevel >= mScaleFloor && !mPeakOnly) {
        // Each segment starts where the previous one ended.
        Rect segment = mBarRect;
        std::int16_t end = 0;
        auto grow = [&](std::int16_t upTo) {
            const std::int16_t start = end;
            end = upTo;
            if (mVertical) {
                segment.bottom = mBarRect.bottom - start;
                segment.top = mBarRect.bottom - end;
            } else {
                segment.left = mBarRect.left + start;
                segment.right = mBarRect.left + end;
            }
        };
        // Each segment ends at the level or one pixel before the next threshold, whichever comes
        // first. On a linear scale with floor -100 and length 200, the default thresholds lie at
        // 170 and 188; a level of -3 (194) then gives 0 to 169 low, 169 to 187 middle and 187 to
        // 194 high.
        grow(std::min<std::int16_t>(levelPixels, std::int16_t(LevelToPixels(mLowThreshold) - 1)));
        DrawLowSegment(context, segment, area);
        if (shownLevel >= mLowThreshold) {
            grow(std::min<std::int16_t>(levelPixels, std::int16_t(LevelToPixels(mHighThreshold) - 1)));
            DrawMiddleSegment(context, segment, area);
            if (shownLevel >= mHighThreshold) {
                // The bar stops at the 0 dB position.
                grow(std::min<std::int16_t>(levelPixels, LevelToPixels(0.0f)));
                DrawHighSegment(context, segment, area);
            }
        }
    }
    if (!(mPeakHoldVisible || mPeakOnly))
        return;
    Rect peak = mBarRect;
    if (mVertical) {
        // A peak above 0 dB lies beyond the bar, so the mark is held at the frame's edge. Its
        // thickness extends back towards the bar's start.
        peak.top = std::max<std::int32_t>(mBarRect.bottom - peakPixels, 0);
        peak.bottom = peak.top + mPeakThickness;
    } else {
        peak.right = std::min<std::int32_t>(mBarRect.left + peakPixels, GetWidth() - 1);
        peak.left = peak.right - mPeakThickness;
    }
    // The whole mark takes the zone of the peak level, even where its thickness crosses a
    // threshold. A peak below the floor is not drawn.
    switch (ZoneOf(mPeakLevel)) {
    case kLow:
        DrawLowSegment(context, peak, area);
        break;
    case kMiddle:
        DrawMiddleSegment(context, peak, area);
        break;
    case kHigh:
        DrawHighSegment(context, peak, area);
        break;
    default:
        break;
    }
}

void AudioMeter::DrawZone(DrawContext& context, Zone zone, const Rect& segment) {
    if (mPicture) {
        // The source is the segment's own position shifted by the zone's offset, so each zone's
        // picture part must be laid out like the meter itself for the pieces to line up.
        Rect source = segment;
        source.Offset(mPictureOffsets[zone].x, mPictureOffsets[zone].y);
        context.CopyBits(*mPicture, source, Point{segment.left, segment.top}, true);
    } else {
        context.SetForeColor(mColours[zone]);
        context.FillRect(segment);
    }
}

void AudioMeter::DrawLowSegment(DrawContext& context, Rect segment, const Rect&) { DrawZone(context, kLow, segment); }

void AudioMeter::DrawMiddleSegment(DrawContext& context, Rect segment, const Rect&) {
    DrawZone(context, kMiddle, segment);
}

void AudioMeter::DrawHighSegment(DrawContext& context, Rect segment, const Rect&) { DrawZone(context, kHigh, segment); }
