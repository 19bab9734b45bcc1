#pragma once
// A level meter: a bar in three zones (low, middle, high; colours or picture parts) that falls
// at fallRate, with a peak held peakHoldTicks ticks that then falls at peakFallRate, never below
// the level. Levels are in dB; the scale runs from scaleFloor to 0 dB, tapered by taper > 0.
// The fall and the peak advance with the ticks between draws; SetLevel redraws unless the meter
// already shows that level at rest (no fall, no peak above it).
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"

class OGWorld;

class AudioMeter : public Frame {
public:
    enum Zone : int { kBackground = 0, kLow = 1, kMiddle = 2, kHigh = 3 };
    static constexpr float kMaximumLevel = 60.0f;

    // Always buffered.
    AudioMeter(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               std::uint32_t flags, std::uint32_t tag, float minimumLevel);
    ~AudioMeter() override = default;

    // Pixels from the bar's start for a level; below the floor a length beyond the bar's end.
    static std::int32_t LevelToLength(float level, float scaleFloor, float taper, float length);

    void Draw(DrawContext& context, const Rect& area) override;

    virtual void SetLevel(float dB);
    virtual std::int16_t LevelToPixels(float dB);
    // Moves the shown level towards target for the ticks since the last draw.
    virtual float DecayLevel(float target, std::int32_t now);
    virtual void DrawBackground(DrawContext& context, const Rect& frameRect, const Rect& area);
    virtual void DrawBar(DrawContext& context, const Rect& area, float shownLevel, std::int16_t levelPixels,
                         std::int16_t peakPixels);
    virtual void DrawLowSegment(DrawContext& context, Rect segment, const Rect& area);
    virtual void DrawMiddleSegment(DrawContext& context, Rect segment, const Rect& area);
    virtual void DrawHighSegment(DrawContext& context, Rect segment, const Rect& area);

    void SetBarRect(const Rect& rect) {
        mBarRect = rect;
        mStale = true;
    }
    void SetFallRate(float dBPerSecond) { mFallRate = dBPerSecond; }
    // 0 or less: a linear scale.
    void SetTaper(float taper) {
        mTaper = taper;
        mStale = true;
    }
    void SetPeakHoldVisible(bool visible);
    // Only the peak is drawn, and it is kept even when the peak hold is hidden.
    void SetPeakOnly(bool peakOnly) {
        mPeakOnly = peakOnly;
        mStale = true;
    }
    void SetPeakHoldTime(float seconds);
    void SetPeakThickness(std::int16_t pixels);
    void SetScaleFloor(float dB);
    void SetColours(const RGBColor& background, const RGBColor& low, const RGBColor& middle, const RGBColor& high,
                    bool redraw);
    // Parts of the picture replace the colours: background, low, middle and high offsets.
    void SetPicture(OGWorld* picture, const Point& background, const Point& low, const Point& middle,
                    const Point& high);
    // Subtracted from every level given to SetLevel.
    void SetLevelOffset(float dB) { mLevelOffset = dB; }

    float GetLevel() const { return mLevel; }
    float GetShownLevel() const { return mShownLevel; }
    float GetPeakLevel() const { return mPeakLevel; }
    std::int32_t GetPeakHoldTicks() const { return mPeakHoldTicks; }
    const Rect& GetBarRect() const { return mBarRect; }
    bool IsVerticalMeter() const { return mVertical; }

protected:
    // Whether the meter, drawn again at this level, would show what it shows.
    bool IsAtRestAt(float level) const;
    // The zone a level is drawn in; kBackground below the floor.
    Zone ZoneOf(float dB) const;
    void DrawZone(DrawContext& context, Zone zone, const Rect& segment);
    std::int16_t BarLength() const;

    float mLevel;
    float mShownLevel;
    // Changed since the last draw in a way the next SetLevel must show (colours, picture, shape).
    bool mStale = true;
    std::int32_t mLastTick = 0;
    float mFallRate = 48.0f;
    bool mPeakHoldVisible = true;
    bool mPeakOnly = false;
    std::int32_t mPeakHoldTicks = 180;
    std::int32_t mPeakHoldStart = 0;
    float mPeakLevel;
    float mPreviousPeak = -100.0f;
    std::int16_t mPeakThickness = 1;
    float mPeakFallRate = 18.0f;
    float mTaper = 0.1f;
    float mScaleFloor = -100.0f;
    float mLowThreshold = -15.0f;
    float mHighThreshold = -6.0f;
    bool mVertical;
    RGBColor mColours[4] = {{0, 0, 0}, {0, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0}, {0xFFFF, 0, 0}};
    Point mPictureOffsets[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    OGWorld* mPicture = nullptr;
    Rect mBarRect;
    float mLevelOffset = 0.0f;
    float mMinimumLevel;
};
