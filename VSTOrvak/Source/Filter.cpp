/*
 * Applies parameter changes to a filter's editing set, redesigns its coefficients and answers
 * queries for values and response. InitFilter comes first, as it sets the design function that the
 * parameter calls test for. Each change then runs inside a begin and end bracket, whose lock keeps
 * other editors out and whose two counters show when the set is complete. The processing set is
 * filled here only by InitFilter.
 */
#include "VSTOrvak/Source/Filter.h"

#include "DizeZizaVod/Serialization/AppFrameException.h"
#include "VSTOrvak/Source/Decibels.h"
#include "VSTOrvak/Source/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr float kDefaultFrequency = 0.022675737f;       // 1000 Hz at 44100 Hz
constexpr float kDefaultShelfFrequency = 0.0022675737f; // 100 Hz at 44100 Hz
constexpr float kDefaultQ = 0.70710677f;

// Editing-set stores are release stores: a reader that sees a value of a newer edit also
// sees that edit's begin counter (FilterBlockView).
void Store(std::atomic<float>& field, float value) { field.store(value, std::memory_order_release); }

float Load(const std::atomic<float>& field) { return field.load(std::memory_order_relaxed); }

float Clamp(float value, FilterRange range) { return std::clamp(value, range.low, range.high); }

bool HasBandwidthQ(FilterType type) {
    return type == kFilterParametricEQ || type == kFilterBandpass || type == kFilterBandReject;
}

void SetDefaults(Filter* filter) {
    FilterEditingParameters& e = filter->editing;
    const FilterType type = filter->type;
    const bool shelf = type == kFilterLoShelfEQ || type == kFilterHiShelfEQ;
    Store(e.gain, 1.0f);
    Store(e.frequency, shelf ? kDefaultShelfFrequency : kDefaultFrequency);
    Store(e.bandwidth, HasBandwidthQ(type) ? 1.0f : 0.0f);
    // BandwidthToQ is handed the whole filter, so type, frequency and bandwidth are stored before
    // this call.
    Store(e.q, HasBandwidthQ(type) ? float(BandwidthToQ(filter, 1.0f)) : kDefaultQ);
}

} // namespace

FilterParameters ReadFilterParameters(const Filter* filter, int set) {
    if (set == kFilterProcessingSet)
        return filter->processing;
    const FilterEditingParameters& e = filter->editing;
    return {Load(e.gain), Load(e.frequency), Load(e.q)};
}

FilterCoefficients& FilterCoefficientsOf(Filter* filter, int set) {
    return set == kFilterProcessingSet ? filter->processingCoefficients : filter->editingCoefficients;
}

void InitFilter(Filter* filter, FilterType type) {
    // Looked up before anything is written, so a kind without a design throws and leaves the
    // filter as it was.
    const FilterDesignFunction design = DesignFunctionForType(type);
    if (!design)
        throw AppFrame::InvalidSettingsData();
    filter->type = type;
    filter->design = design;
    filter->responseOrder = 2;
    filter->editBegin.store(0, std::memory_order_relaxed);
    filter->editEnd.store(0, std::memory_order_relaxed);
    filter->applied = 0;
    filter->editDepth = 0;
    SetDefaults(filter);
    // Both parameter sets must hold the defaults before the two design calls below, since each
    // design reads the set it is given.
    filter->processing = ReadFilterParameters(filter, kFilterEditingSet);
    filter->x1 = filter->x2 = 0.0f;
    filter->y1 = filter->y2 = 0.0;
    filter->resetPending.store(false, std::memory_order_relaxed);
    design(filter, kFilterEditingSet);
    design(filter, kFilterProcessingSet);
}

FilterType GetFilterType(const Filter* filter) { return filter->type; }

void BeginFilterEdit(Filter* filter) {
    filter->editLock.lock();
    // Only the outermost begin raises the counter: a nested call finds a depth of 1 or more and
    // leaves it alone. The relaxed store suffices because the values written after it are release
    // stores.
    if (filter->editDepth++ == 0)
        filter->editBegin.store(filter->editBegin.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void EndFilterEdit(Filter* filter) {
    // Equal counters mark the edit complete, and the release store publishes the values written
    // before it. This happens under the lock, which also guards editDepth.
    if (--filter->editDepth == 0)
        filter->editEnd.store(filter->editBegin.load(std::memory_order_relaxed), std::memory_order_release);
    filter->editLock.unlock();
}

std::int32_t SetFilterParameter(Filter* filter, std::int32_t param, float value) {
    // Tested before the bracket opens, so the throw leaves neither the lock held nor a counter
    // raised.
    if (!std::isfinite(value))
        throw AppFrame::InvalidSettingsData();
    if (!filter->design)
        return std::int32_t(filter->editBegin.load(std::memory_order_relaxed));

    BeginFilterEdit(filter);
    FilterEditingParameters& e = filter->editing;
    const FilterType type = filter->type;
    const bool bandwidthQ = HasBandwidthQ(type);
    switch (param) {
    case kFilterParamGain:
        if (type == kFilterParametricEQ || type == kFilterLoShelfEQ || type == kFilterHiShelfEQ)
            Store(e.gain, DecibelsToLinear(Clamp(value, kFilterGainRangeDb)));
        break;
    case kFilterParamFrequency:
        Store(e.frequency, value);
        // For these kinds q follows from bandwidth and is worked out again at each frequency
        // change, replacing a q that was set directly.
        if (bandwidthQ)
            Store(e.q, float(BandwidthToQ(filter, Load(e.bandwidth))));
        break;
    case kFilterParamSlope:
        if (type == kFilterLoShelfEQ || type == kFilterHiShelfEQ)
            Store(e.q, Clamp(value, kFilterSlopeRange));
        break;
    case kFilterParamQ:
        // Relies on the enum order: the kinds from kFilterLowpass through kFilterBandReject must
        // be those that have a Q.
        if (type >= kFilterLowpass && type <= kFilterBandReject)
            Store(e.q, Clamp(value, kFilterQRange));
        break;
    case kFilterParamBandwidth:
        if (bandwidthQ || type == kFilterLowpass || type == kFilterHipass) {
            Store(e.bandwidth, Clamp(value, kFilterBandwidthRange));
            Store(e.q, float(BandwidthToQ(filter, Load(e.bandwidth))));
        }
        break;
    default:
        break;
    }
    // Runs inside the bracket because FilterResponse copies these coefficients under the same
    // lock. It also runs when the kind ignored the parameter.
    filter->design(filter, kFilterEditingSet);
    // Read before the lock is released, as another editor could raise it right after. Inside a
    // caller's own bracket, each change returns the same number.
    const std::uint32_t counter = filter->editBegin.load(std::memory_order_relaxed);
    EndFilterEdit(filter);
    return std::int32_t(counter);
}

float GetFilterParameter(Filter* filter, std::int32_t param) {
    const FilterEditingParameters& e = filter->editing;
    std::int32_t answers = 0;
    switch (filter->type) {
    case kFilterParametricEQ:
        answers = kFilterParamGain | kFilterParamFrequency | kFilterParamQ | kFilterParamBandwidth;
        break;
    case kFilterLoShelfEQ:
    case kFilterHiShelfEQ:
        answers = kFilterParamGain | kFilterParamFrequency | kFilterParamSlope;
        break;
    case kFilterLowpass:
    case kFilterHipass:
    case kFilterBandpass:
    case kFilterBandReject:
        answers = kFilterParamFrequency | kFilterParamQ | kFilterParamBandwidth;
        break;
    default:
        break;
    }
    // Parameters are single bits, and a request for several at once answers 0: 6 & 5 is 4 and is
    // refused, while 4 & 3 is 0 and passes. A param of 0 fails the mask test.
    if (!filter->design || (param & answers) == 0 || (param & (param - 1)) != 0)
        return 0.0f;
    switch (param) {
    case kFilterParamGain:
        return float(20.0 * std::log10(double(Load(e.gain))));
    case kFilterParamFrequency:
        return Load(e.frequency);
    case kFilterParamQ:
    case kFilterParamSlope:
        return Load(e.q);
    case kFilterParamBandwidth:
        return Load(e.bandwidth);
    default:
        return 0.0f;
    }
}

// Only raises a flag, because the states belong to the audio side and may be in use at this
// moment.
void ResetFilterState(Filter* filter) { filter->resetPending.store(true, std::memory_order_release); }

void FilterResponse(Filter* filter, float frequency, float* magnitude, float* phase) {
    FilterCoefficients k;
    {
        // Copies under the lock and calculates outside it, so editors wait only for the copy. The
        // mutex is recursive, so a thread may call this within its own edit.
        std::lock_guard<std::recursive_mutex> lock(filter->editLock);
        k = filter->editingCoefficients;
    }
    // The point on the unit circle for this frequency: 0 gives z = 1, 0.25 gives z = i and 0.5
    // gives z = -1.
    const std::complex<double> z = std::polar(1.0, 2.0 * std::numbers::pi * double(frequency));
    // Numerator and denominator are both multiplied by z squared, which leaves their ratio
    // unchanged and avoids negative powers.
    const std::complex<double> n = (k.b0 * z + k.b1) * z + k.b2;
    const std::complex<double> d = (k.a0 * z + k.a1) * z + k.a2;
    if (magnitude)
        *magnitude = float(std::abs(n) / std::abs(d));
    if (phase)
        *phase = float(std::arg(n / d));
}
