/*
 * Converts between pointer, thumb position and value. While the mouse is held, Track runs the
 * point through PointToPosition and PositionToValue into SetValue, which redraws; Draw goes the
 * other way, from the value through ValueToPosition to the thumb rectangle. mGrabOffset links the
 * press to the drags that follow, and ApplyTaper lets a subclass bend the scale in both
 * directions.
 */
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"

#include <cmath>
#include <limits>

#include "VSTFramework/Source/Win/OGWorld.h"

namespace {
// Truncation toward zero that stays defined for any float (NaN gives 0).
std::int32_t Truncate(float v) {
    // NaN is the one value that differs from itself.
    if (!(v == v))
        return 0;
    // This is the largest float below 2^31. Casting anything from 2^31 up would be undefined, so
    // the result is pinned from here on.
    if (v >= 2147483520.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
} // namespace

// The direction comes from the control's size, not the track's; a square control is horizontal.
PixMapSlider::PixMapSlider(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const Point& backgroundOrigin, const Point& thumbOrigin, const Point& thumbSize,
                           OGWorld* picture, std::uint32_t flags, std::int32_t minimum, std::int32_t maximum,
                           std::int32_t defaultValue, std::int32_t tag, CentralController* controller,
                           const Rect* track)
    : GraphicControl(parent, x, y, width, height, flags, minimum, maximum, defaultValue, tag, controller),
      mPicture(picture), mBackgroundOrigin(backgroundOrigin), mThumbOrigin(thumbOrigin), mThumbSize(thumbSize),
      mTrack(track ? *track : Rect{0, 0, width, height}), mVertical(height > width) {}

// A track of 0..100 with a thumb of 20 leaves 80 pixels of travel. A thumb longer than the track
// makes this negative.
std::int32_t PixMapSlider::TravelLength() const {
    return mVertical ? mTrack.bottom - mThumbSize.y - mTrack.top : mTrack.right - mThumbSize.x - mTrack.left;
}

float PixMapSlider::ApplyTaper(bool, float fraction) { return fraction; }

std::int32_t PixMapSlider::PointToPosition(const Point& where) {
    // The leading edge lies half a thumb before the point: y = 50 with a thumb of 20 gives 40.
    return ToInt16(mVertical ? where.y - mThumbSize.y / 2 : where.x - mThumbSize.x / 2);
}

std::int32_t PixMapSlider::PositionToValue(std::int32_t position) {
    std::int32_t p = position - mGrabOffset;
    const std::int32_t low = mVertical ? mTrack.top : mTrack.left;
    const std::int32_t high = mVertical ? mTrack.bottom : mTrack.right;
    // Limited to the track, not to the travel. On a vertical track 0..100 with thumb 20 and range
    // 0..10, position 40 gives fraction 0.5 and value 5, while position 100 gives -0.25 and value
    // -2, left for SetValue to clamp.
    p = p < low ? low : (p > high ? high : p);
    const std::int32_t length = TravelLength();
    // A thumb as long as the track has nowhere to go: the minimum.
    float fraction = 0.0f;
    if (length > 0)
        fraction = mVertical ? float(length - (p - low)) / float(length) : float(p - low) / float(length);
    // The nearest step, as ValueToPosition places the nearest pixel: a position and its value
    // map to each other both ways while the track has at least one pixel per step.
    const double span = double(GetMaximum()) - double(GetMinimum());
    return Truncate(float(std::floor(double(ApplyTaper(false, fraction)) * span + 0.5) + double(GetMinimum())));
}

std::int32_t PixMapSlider::ValueToPosition(std::int32_t value) {
    const double minimum = double(GetMinimum());
    const double span = double(GetMaximum()) - minimum;
    double travelled = 0.0;
    // A range of one value would divide by zero; the thumb then rests at the minimum end.
    if (span != 0.0) {
        const double f = ApplyTaper(true, float((double(value) - minimum) / span));
        travelled = std::floor(double(TravelLength()) * f + 0.5);
    }
    // With the same vertical track, value 5 travels 40 pixels and gives 100 - 40 - 20 = 40, the
    // position it came from.
    if (mVertical)
        return ToInt16(Truncate(float(double(mTrack.bottom) - travelled - double(mThumbSize.y))));
    // This is the right edge, one thumb width beyond the left edge that PositionToValue takes;
    // GetThumbRect subtracts the width again.
    return ToInt16(Truncate(float(travelled + double(mThumbSize.x) + double(mTrack.left))));
}

Rect PixMapSlider::GetThumbRect() {
    const std::int32_t position = ValueToPosition(GetValue());
    if (mVertical)
        return Rect{mTrack.left, position, mTrack.right, position + mThumbSize.y};
    return Rect{position - mThumbSize.x, mTrack.top, position, mTrack.bottom};
}

void PixMapSlider::Track(int phase, const Point& where, bool) {
    if (phase == kTrackPress) {
        const Rect thumb = GetThumbRect();
        if (thumb.left < where.x && where.x < thumb.right && thumb.top < where.y && where.y < thumb.bottom) {
            // Grabbed: the thumb keeps its offset to the pointer.
            mGrabOffset =
                mVertical ? where.y - thumb.Height() / 2 - thumb.top : where.x - thumb.Width() / 2 - thumb.left;
            return;
        }
        // Cleared before the conversion, which subtracts it, so the thumb centres on the click.
        mGrabOffset = 0;
        SetValue(PositionToValue(PointToPosition(where)));
    } else if (phase == kTrackDrag) {
        SetValue(PositionToValue(PointToPosition(where)));
    } else if (phase == kTrackRelease) {
        mGrabOffset = 0;
    }
}

void PixMapSlider::SetThumbVisible(bool visible) {
    mThumbVisible = visible;
    Redraw(nullptr, true);
}

// Ignores the area and paints everything; the background comes first because the thumb lies over
// it.
void PixMapSlider::Draw(DrawContext& context, const Rect&) {
    DrawBackground(context);
    DrawThumb(context);
}

void PixMapSlider::DrawBackground(DrawContext& context) {
    if (!mPicture)
        return;
    context.ResetColors();
    context.CopyBits(*mPicture, MakeRect(mBackgroundOrigin, Point{GetWidth(), GetHeight()}), Point{0, 0}, true);
}

void PixMapSlider::DrawThumb(DrawContext& context) {
    if (!mPicture || !mThumbVisible)
        return;
    Point origin = mThumbOrigin;
    // The disabled image counts as unset only when both coordinates are -1.
    if (!IsEnabled() && !(mDisabledThumbOrigin.x == -1 && mDisabledThumbOrigin.y == -1))
        origin = mDisabledThumbOrigin;
    const Rect source = MakeRect(origin, mThumbSize);
    const Rect thumb = GetThumbRect();
    const Point destination{thumb.left, thumb.top};
    // As (0, 0) means no mask, a mask image can't sit at the picture's top-left corner. Otherwise
    // the mask is read from the same picture as the thumb.
    if (mMaskOrigin.x == 0 && mMaskOrigin.y == 0) {
        context.CopyBits(*mPicture, source, destination, true);
    } else {
        context.ResetColors();
        context.CopyBitsMasked(*mPicture, source, *mPicture, mMaskOrigin, destination);
    }
}
