/*
 * Replaces the bar of the base meter with up to two masked images, one for the level and one for
 * the peak. DrawBar turns the pixel lengths it receives into distances from the top of the bar and
 * picks the normal or the over-range artwork; DrawImage then places each image by its anchor.
 */
#include "VSTFramework/Source/CoreFramework/Controls/FloatingImageAudioMeter.h"

#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/Win/OGWorld.h"

FloatingImageAudioMeter::FloatingImageAudioMeter(
    Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, OGWorld* picture,
    std::int32_t levelSourceX, std::int32_t levelSourceY, std::int32_t levelMaskX, std::int32_t levelMaskY,
    std::int32_t levelWidth, std::int32_t levelHeight, std::int32_t levelAnchorX, std::int32_t levelAnchorY,
    std::int32_t peakSourceX, std::int32_t peakSourceY, std::int32_t peakMaskX, std::int32_t peakMaskY,
    std::int32_t peakWidth, std::int32_t peakHeight, std::int32_t peakAnchorX, std::int32_t peakAnchorY,
    std::uint32_t flags, std::uint32_t tag)
    : AudioMeter(parent, x, y, width, height, flags, tag, -1000.0f),
      mImages(picture), mLevelImage{{levelSourceX, levelSourceY},
                                    {levelMaskX, levelMaskY},
                                    {levelWidth, levelHeight},
                                    {levelAnchorX, levelAnchorY}},
      mPeakImage{
          {peakSourceX, peakSourceY}, {peakMaskX, peakMaskY}, {peakWidth, peakHeight}, {peakAnchorX, peakAnchorY}} {}

void FloatingImageAudioMeter::DrawImage(DrawContext& context, const Image& image, const Point& shift,
                                        std::int32_t position) {
    // An image given as 0 by 0 is left out, as is everything when there is no picture.
    if (!mImages || (image.size.x == 0 && image.size.y == 0))
        return;
    const Point source{image.source.x + shift.x, image.source.y + shift.y};
    const Point mask{image.maskSource.x + shift.x, image.maskSource.y + shift.y};
    // Picture and mask move by the same shift, so they stay matched. With a bar top of 10, a
    // position of 30 and an anchor y of 4, the image's top lands on row 36.
    context.CopyBitsMasked(*mImages, MakeRect(source, image.size), *mImages, mask,
                           Point{mBarRect.left - image.anchor.x, mBarRect.top + position - image.anchor.y});
}

void FloatingImageAudioMeter::DrawBar(DrawContext& context, const Rect&, float shownLevel, std::int16_t levelPixels,
                                      std::int16_t peakPixels) {
    const std::int32_t barLength = BarLength();
    // The shown level decides for both images; a peak above 0 dB does not switch them by itself.
    const bool overRange = shownLevel > 0.0f;
    const Point shift = overRange ? mOverRangeOffset : Point{0, 0};
    // Lengths count up from the bottom while rows count down from the top: a length of 70 on a bar
    // of 100 gives row 30.
    std::int32_t levelY = barLength - levelPixels;
    std::int32_t peakY = barLength - peakPixels;
    // Over-range images sit at the top of the bar.
    if (overRange && !(mOverRangeOffset.x == 0 && mOverRangeOffset.y == 0))
        levelY = peakY = 0;
    // The level goes first, so the peak image covers it where they overlap.
    DrawImage(context, mLevelImage, shift, levelY);
    if (mPeakHoldVisible)
        DrawImage(context, mPeakImage, shift, peakY);
}
