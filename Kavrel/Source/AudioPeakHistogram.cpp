/*
 * Counts peak levels in a decaying histogram and shows it as horizontal lines coloured from a
 * palette, loud levels at the top. AddPeak gathers the highest level between two commits, adds it
 * to a bin with a tail below it, and asks for a redraw if the picture would change. ComputeRows
 * turns the bins into palette indices for both AddPeak and Draw, and Draw keeps what it painted
 * for the next comparison.
 */
#include "Kavrel/Source/AudioPeakHistogram.h"

#include <algorithm>
#include <cmath>

#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTOrvak/Source/Decibels.h"

namespace {

// Levels above this all land in bin 0; the cap keeps the scale's arithmetic finite.
constexpr float kHighestLevel = 60.0f;

} // namespace

AudioPeakHistogram::AudioPeakHistogram(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, DrawContext* palettePicture, std::int32_t paletteX,
                                       std::int32_t paletteY, std::int32_t paletteCount, std::uint32_t flags,
                                       std::uint32_t tag)
    : Frame(parent, x, y, width, height, flags | kBuffered, tag), mBinCount(std::max(width, height) + 1),
      mPalettePicture(palettePicture), mPaletteX(paletteX), mPaletteY(paletteY),
      mPaletteCount(std::max(paletteCount, 0)),
      mSmoothing(static_cast<float>(DecayCoefficient(0.05, static_cast<double>(std::max(width, height) + 1)))) {
    // For a width of 20 and a height of 100 there are 101 bins: 0 to 99 are drawn as rows, and bin
    // 100 takes levels below the floor.
    mBins.assign(static_cast<std::size_t>(std::max(mBinCount, 1)), 0.0f);
    // The colours are copied once from a vertical strip of the picture. Without a picture the
    // palette stays empty, and Draw paints just the background.
    if (mPalettePicture) {
        mPalette.resize(static_cast<std::size_t>(mPaletteCount));
        for (std::int32_t k = 0; k < mPaletteCount; ++k)
            mPalettePicture->GetPixel(Point{mPaletteX, mPaletteY + k}, mPalette[static_cast<std::size_t>(k)]);
    }
}

std::int32_t AudioPeakHistogram::BinOfLevel(float level) const {
    const std::int32_t last = mBinCount - 1;
    // Written as a negation so that a NaN also ends up in the last bin.
    if (!(level >= mFloor))
        return last;
    const float v = std::min(level, kHighestLevel);
    const std::int32_t p = static_cast<std::int16_t>(AudioMeter::LevelToLength(v, mFloor, mTaper, float(last)));
    // Longer meter lengths give smaller bins. With 101 bins a length of 30 gives bin 70, and a
    // length of 0 is held at 99, so a level right at the floor is still drawn.
    return std::clamp(last - p, 0, std::max(last - 1, 0));
}

void AudioPeakHistogram::AddPeak(std::int32_t tick, float level, bool redraw) {
    const float v = level - mOffset;
    // A NaN never wins the comparison and so never becomes the pending level.
    mPending = std::max(mPending, v);
    if (TicksSince(static_cast<std::uint32_t>(mLastCommit), static_cast<std::uint32_t>(tick)) <
        std::uint32_t(kCommitTicks))
        return;
    mLastCommit = tick;
    const std::int32_t b = BinOfLevel(mPending);
    mBins[static_cast<std::size_t>(b)] += 1.0f;
    mMaxBin = std::max(mMaxBin, mBins[static_cast<std::size_t>(b)]);
    // The tail thins out quickly: tail, tail^2, tail^4, ...
    float f = mTail;
    // With mTail at 0.5 the following bins get 0.5, 0.25 and 0.0625. The loop stops before the
    // last bin, which receives no tail.
    for (std::int32_t j = b + 1; j <= mBinCount - 2; ++j) {
        float& bin = mBins[static_cast<std::size_t>(j)];
        bin += f;
        mMaxBin = std::max(mMaxBin, bin);
        f *= f;
    }
    if (redraw) {
        ComputeRows(mRows);
        // Compares against what Draw last painted, so an unchanged picture costs no repaint.
        if (!mDrawn || mRows != mDrawnRows || !(mBackground == mDrawnBackground))
            Redraw(nullptr, true);
    }
    // Bins and maximum shrink by the same factor, which keeps their ratios, and so the colours,
    // unchanged by the decay itself.
    for (float& bin : mBins)
        bin *= mDecay;
    mPending = -1000.0f;
    mMaxBin *= mDecay;
}

void AudioPeakHistogram::SetFloor(float dB) {
    mFloor = dB;
    // Existing counts were sorted by the old floor and would stand for other levels under the new
    // one.
    std::fill(mBins.begin(), mBins.end(), 0.0f);
    mMaxBin = 0.0f;
    Redraw(nullptr, true);
}

void AudioPeakHistogram::SetColours(const RGBColor& background, const RGBColor& low, const RGBColor& middle,
                                    const RGBColor& high) {
    // Requests no redraw; a new background is noticed by AddPeak at its next commit with `redraw`
    // set.
    mBackground = background;
    mOtherColours[0] = low;
    mOtherColours[1] = middle;
    mOtherColours[2] = high;
}

void AudioPeakHistogram::ComputeRows(std::vector<std::int32_t>& rows) const {
    rows.clear();
    if (mPalette.empty())
        return;
    const std::int32_t count = static_cast<std::int32_t>(mPalette.size());
    // With nothing counted yet every row takes the first colour.
    auto ratio = [this](std::int32_t b) {
        return mMaxBin > 0.0f ? mBins[static_cast<std::size_t>(b)] / mMaxBin : 0.0f;
    };
    float previous = ratio(0);
    for (std::int32_t b = 0; b <= mBinCount - 2; ++b) {
        // Each row moves from the previous smoothed value towards its own ratio. With 64 colours
        // 0.5 gives index 32, and 1.0 would give 64 and is held at 63.
        const float s = (ratio(b) - previous) * mSmoothing + previous;
        previous = s;
        const float scaled = float(count) * s;
        rows.push_back(scaled >= float(count) ? count - 1 : (scaled > 0.0f ? std::int32_t(scaled) : 0));
    }
}

void AudioPeakHistogram::Draw(DrawContext& context, const Rect&) {
    context.SetForeColor(mBackground);
    context.FillRect(GetLocalBounds());
    // Filled here and not in AddPeak, so the record also holds after a repaint that was requested
    // elsewhere.
    ComputeRows(mDrawnRows);
    mDrawnBackground = mBackground;
    mDrawn = true;
    for (std::int32_t b = 0; b < static_cast<std::int32_t>(mDrawnRows.size()); ++b) {
        context.SetForeColor(mPalette[static_cast<std::size_t>(mDrawnRows[static_cast<std::size_t>(b)])]);
        context.MoveTo(Point{0, b});
        context.LineTo(Point{GetWidth(), b});
    }
}
