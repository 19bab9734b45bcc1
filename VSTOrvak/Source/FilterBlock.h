#pragma once
// The audio thread's view of one Filter for one block: its processing coefficients and its
// recursion states, held in locals for the per-sample loop and stored back at block end.
#include "VSTOrvak/Source/Filter.h"

#include <cstdint>

struct FilterBlock {
    Filter* filter;
    double b0, b1, b2, a1, a2;
    float x1, x2;
    double y1, y2;
};

// Block start, audio thread: takes over a complete newer editing set into the processing set
// (redesigning the processing coefficients) and returns the view. An edit in progress, or one
// that overlaps the take-over, leaves the previous processing set in force until a later block.
FilterBlock FilterBlockView(Filter* filter);

// The take-over alone; true when the processing set changed.
bool TakeFilterEdits(Filter* filter);

// Block end: the states go back into the Filter. States that a NaN or infinite input made
// non-finite are cleared, so one bad sample does not silence the filter for good.
void StoreFilterBlock(const FilterBlock& block);

// One sample of the direct-form recursion. `noise` (DenormalNoise) keeps the output states
// away from denormal numbers.
inline double FilterProcessSample(FilterBlock& block, double input, double noise) {
    const double y =
        block.b0 * input + block.b1 * block.x1 + block.b2 * block.x2 - block.a1 * block.y1 - block.a2 * block.y2;
    block.x2 = block.x1;
    block.x1 = float(input);
    block.y2 = block.y1;
    block.y1 = y + 10.0 * noise;
    return y;
}

// Filters `frames` samples in place with the processing set (taking over edits first).
void FilterProcessBlock(Filter* filter, float* samples, std::int32_t frames);
