/*
 * Extends the slider's background with a fill image that covers the part between the minimum end
 * and the thumb. The base class draws first and the fill is copied over it, using the thumb
 * rectangle current at that moment. The fill's origin and visibility are the only state added.
 */
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"

#include "VSTFramework/Source/Win/OGWorld.h"

FilledPixMapSlider::FilledPixMapSlider(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, const Point& backgroundOrigin, const Point& thumbOrigin,
                                       const Point& thumbSize, const Point& fillOrigin, OGWorld* picture,
                                       std::uint32_t flags, std::int32_t minimum, std::int32_t maximum,
                                       std::int32_t defaultValue, std::int32_t tag, CentralController* controller,
                                       const Rect* track)
    : PixMapSlider(parent, x, y, width, height, backgroundOrigin, thumbOrigin, thumbSize, picture, flags, minimum,
                   maximum, defaultValue, tag, controller, track),
      mFillOrigin(fillOrigin) {}

void FilledPixMapSlider::SetFillVisible(bool visible) {
    mFillVisible = visible;
    Redraw(nullptr, true);
}

// Source and destination share the same offset within the control, so the fill image stays still
// while the thumb uncovers more or less of it.
void FilledPixMapSlider::DrawBackground(DrawContext& context) {
    PixMapSlider::DrawBackground(context);
    if (!mPicture || !mFillVisible)
        return;
    context.ResetColors();
    const Rect thumb = GetThumbRect();
    // A vertical slider fills from the bottom up. With height 100 and thumb.bottom 60, rows 60 to
    // 99 of the fill image go to y 60.
    if (mVertical) {
        const Rect source{mFillOrigin.x, mFillOrigin.y + thumb.bottom, mFillOrigin.x + GetWidth(),
                          mFillOrigin.y + GetHeight()};
        context.CopyBits(*mPicture, source, Point{0, thumb.bottom}, true);
    } else {
        // A horizontal slider fills from the left edge to the thumb's left side, so thumb.left is
        // the width copied.
        const Rect source{mFillOrigin.x, mFillOrigin.y, mFillOrigin.x + thumb.left, mFillOrigin.y + GetHeight()};
        context.CopyBits(*mPicture, source, Point{0, 0}, true);
    }
}
