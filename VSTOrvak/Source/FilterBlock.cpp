#include "VSTOrvak/Source/FilterBlock.h"

#include "VSTOrvak/Source/Decibels.h"

#include <bit>
#include <cmath>

bool TakeFilterEdits(Filter* filter) {
    // The acquire load pairs with the end counter's release store: a complete edit's values
    // are visible once its end counter is.
    const std::uint32_t end = filter->editEnd.load(std::memory_order_acquire);
    if (end == filter->applied)
        return false;
    const FilterEditingParameters& e = filter->editing;
    const FilterParameters taken{e.gain.load(std::memory_order_acquire), e.frequency.load(std::memory_order_acquire),
                                 e.q.load(std::memory_order_acquire)};
    // Any value of a later edit carries that edit's begin counter with it (release stores on
    // the editing side), so an unchanged begin counter proves the values are edit `end` alone.
    if (filter->editBegin.load(std::memory_order_relaxed) != end)
        return false;
    filter->processing = taken;
    filter->design(filter, kFilterProcessingSet);
    filter->y2 = filter->y1;
    filter->applied = end;
    return true;
}

FilterBlock FilterBlockView(Filter* filter) {
    if (filter->resetPending.load(std::memory_order_relaxed) &&
        filter->resetPending.exchange(false, std::memory_order_acquire)) {
        filter->x1 = filter->x2 = 0.0f;
        filter->y1 = filter->y2 = 0.0;
    }
    TakeFilterEdits(filter);
    const FilterCoefficients& k = filter->processingCoefficients;
    return {filter, k.b0, k.b1, k.b2, k.a1, k.a2, filter->x1, filter->x2, filter->y1, filter->y2};
}

void StoreFilterBlock(const FilterBlock& block) {
    Filter* filter = block.filter;
    if (std::isfinite(block.y1) && std::isfinite(block.y2) && std::isfinite(block.x1) && std::isfinite(block.x2)) {
        filter->x1 = block.x1;
        filter->x2 = block.x2;
        filter->y1 = block.y1;
        filter->y2 = block.y2;
    } else {
        filter->x1 = filter->x2 = 0.0f;
        filter->y1 = filter->y2 = 0.0;
    }
}

void FilterProcessBlock(Filter* filter, float* samples, std::int32_t frames) {
    FilterBlock block = FilterBlockView(filter);
    std::uint32_t seed = LoadDenormalSeed();
    for (std::int32_t i = 0; i < frames; ++i) {
        // Denormal input samples count as silence: converting them is slow on many processors.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(samples[i]);
        const float in = std::bit_cast<float>((bits & 0x7F800000u) != 0 ? bits : 0u);
        samples[i] = float(FilterProcessSample(block, in, NextDenormalNoise(seed)));
    }
    StoreDenormalSeed(seed);
    StoreFilterBlock(block);
}
