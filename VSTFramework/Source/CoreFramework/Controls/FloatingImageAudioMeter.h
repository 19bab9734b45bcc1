#pragma once
// A meter that shows the level and the peak as small masked images moving along the bar. Levels
// above 0 dB show the images found at overRangeOffset in the picture instead.
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"

class FloatingImageAudioMeter : public AudioMeter {
public:
    struct Image {
        Point source;
        Point maskSource;
        Point size;
        // The point of the image placed on the level's position.
        Point anchor;
    };

    FloatingImageAudioMeter(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            OGWorld* picture, std::int32_t levelSourceX, std::int32_t levelSourceY,
                            std::int32_t levelMaskX, std::int32_t levelMaskY, std::int32_t levelWidth,
                            std::int32_t levelHeight, std::int32_t levelAnchorX, std::int32_t levelAnchorY,
                            std::int32_t peakSourceX, std::int32_t peakSourceY, std::int32_t peakMaskX,
                            std::int32_t peakMaskY, std::int32_t peakWidth, std::int32_t peakHeight,
                            std::int32_t peakAnchorX, std::int32_t peakAnchorY, std::uint32_t flags, std::uint32_t tag);
    ~FloatingImageAudioMeter() override = default;

    void DrawBar(DrawContext& context, const Rect& area, float shownLevel, std::int16_t levelPixels,
                 std::int16_t peakPixels) override;
    void SetOverRangeOffset(std::int32_t x, std::int32_t y) { mOverRangeOffset = Point{x, y}; }

private:
    void DrawImage(DrawContext& context, const Image& image, const Point& shift, std::int32_t position);

    OGWorld* mImages;
    Image mLevelImage;
    Image mPeakImage;
    Point mOverRangeOffset{0, 0};
};
