#pragma once
// A thin frame beside a level meter showing how often recent peaks reached each level: every
// committed peak counts into the bin of its level and spreads a fading tail into the bins
// below; all bins decay at each commit. Each bin is drawn as one line whose colour is taken
// from a palette strip of a picture, further along the more often that level was hit.
//
// Bin 0 is the highest level (0 dB and above); the last bin collects levels below the floor
// and is never drawn. The scale is the level meters' (AudioMeter::LevelToLength).
#include <cstdint>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"

class DrawContext;

class AudioPeakHistogram : public Frame {
public:
    // Peaks closer together than this many ticks are merged into one commit.
    static constexpr std::int32_t kCommitTicks = 4;

    // The palette is read at once from column paletteX, rows paletteY .. paletteY + paletteCount
    // - 1 of palettePicture. Always buffered.
    AudioPeakHistogram(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       DrawContext* palettePicture, std::int32_t paletteX, std::int32_t paletteY,
                       std::int32_t paletteCount, std::uint32_t flags, std::uint32_t tag);

    // level in dB. At most one commit every kCommitTicks; in between the highest level is kept.
    // A commit redraws only when it changes what the lines show.
    void AddPeak(std::int32_t tick, float level, bool redraw);
    // Also empties every bin, then redraws.
    void SetFloor(float dB);
    void SetTail(float factor) { mTail = factor; }
    void SetOffset(float dB) { mOffset = dB; }
    void SetTaper(float curvature) { mTaper = curvature; }
    // The first colour fills the background; the others are kept for the owner.
    void SetColours(const RGBColor& background, const RGBColor& low, const RGBColor& middle, const RGBColor& high);

    void Draw(DrawContext& context, const Rect& area) override;

    // The bin a level (offset already subtracted) counts into.
    std::int32_t BinOfLevel(float level) const;
    std::int32_t GetBinCount() const { return mBinCount; }
    float GetBin(std::int32_t bin) const { return mBins[static_cast<std::size_t>(bin)]; }
    float GetMaxBin() const { return mMaxBin; }
    float GetFloor() const { return mFloor; }
    float GetSmoothing() const { return mSmoothing; }
    const std::vector<RGBColor>& GetPalette() const { return mPalette; }
    const RGBColor& GetBackground() const { return mBackground; }

    // Factor applied to every bin at each commit; set directly by the owner.
    float mDecay = 0.9f;

private:
    std::vector<float> mBins;
    std::int32_t mBinCount;
    float mMaxBin = 0.0f;
    float mPending = -1000.0f;
    float mFloor = -100.0f;
    std::int32_t mLastCommit = 0;
    RGBColor mBackground{0, 0, 0};
    RGBColor mOtherColours[3]{};
    float mTail = 0.999f;
    DrawContext* mPalettePicture;
    std::int32_t mPaletteX;
    std::int32_t mPaletteY;
    std::int32_t mPaletteCount;
    float mOffset = 0.0f;
    float mTaper = 0.1f;
    std::vector<RGBColor> mPalette;
    float mSmoothing;
    // What the last draw showed: the background and each line's palette entry.
    bool mDrawn = false;
    RGBColor mDrawnBackground{0, 0, 0};
    std::vector<std::int32_t> mDrawnRows;
    std::vector<std::int32_t> mRows; // scratch

    // Each line's palette entry for the bins as they are.
    void ComputeRows(std::vector<std::int32_t>& rows) const;
};
