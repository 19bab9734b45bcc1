// KavrelProcessor: the three key filters. Each keeps one Filter per key filter type, so that
// choosing a type again brings back the settings that type last had.
#include "Kavrel/Source/KavrelProcessor.h"

#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTOrvak/Source/Filters.h"

namespace {

// The first of the shape parameters (Q, slope, bandwidth) that a kind has, or 0.
std::int32_t ShapeParameterOf(FilterType type) {
    // The caller must pass a real kind, since the result rests on its mask alone. A kind that had
    // several of these bits would give the earliest in the loop's order: Q before slope, slope
    // before bandwidth.
    const std::int32_t mask = GetFilterParameterMask(type);
    for (std::int32_t bit : {kFilterParamQ, kFilterParamSlope, kFilterParamBandwidth})
        if (mask & bit)
            return bit;
    return 0;
}

// Reads the filter without a null test, so callers check the pointer first.
bool Has(const Filter* filter, std::int32_t param) {
    return (GetFilterParameterMask(GetFilterType(filter)) & param) != 0;
}

// Edits of one Filter, taken over by the audio thread together.
class FilterEdit {
public:
    // The destructor closes the edit, so it also ends on an early return or an exception. The
    // filter is borrowed and must outlive this object; a copy would end the same edit twice, hence
    // the deleted copies.
    explicit FilterEdit(Filter* filter) : mFilter(filter) { BeginFilterEdit(filter); }
    ~FilterEdit() { EndFilterEdit(mFilter); }
    FilterEdit(const FilterEdit&) = delete;
    FilterEdit& operator=(const FilterEdit&) = delete;

private:
    Filter* mFilter;
};

} // namespace

// Null means a bad index, a selected type outside the table or an empty slot. The type is
// range-checked here because SelectKeyFilterType stores the controller's value even when it fits
// no slot.
Filter* KavrelProcessor::CurrentKeyFilter(std::int32_t index) const {
    if (index < 0 || index >= kNumKeyFilters)
        return nullptr;
    const std::int32_t type = mCurrentType[index].load(std::memory_order_relaxed);
    return type >= 0 && type < kNumKeyFilterTypes ? mKeyFilters[index][type] : nullptr;
}

// The filter comes back even when it is disabled; the flag is reported separately, and is false
// without a workspace or with a bad index.
Filter* KavrelProcessor::GetKeyFilter(std::int32_t index, bool* enabledOut) {
    if (enabledOut) {
        const KavrelWorkspace* ws = GetWorkspace();
        *enabledOut = ws && index >= 0 && index < kNumKeyFilters && ws->IsKeyFilterEnabled(index);
    }
    return CurrentKeyFilter(index);
}

void KavrelProcessor::UpdateKeyFilterFrequency(std::int32_t index, bool notify) {
    Filter* filter = CurrentKeyFilter(index);
    const KavrelWorkspace* ws = GetWorkspace();
    // The negated comparison turns away a NaN rate as well as zero and negative ones, before the
    // division below. For example, 12000 Hz at a rate of 48000 is stored as 0.25.
    if (!filter || !ws || !Has(filter, kFilterParamFrequency) || !(mSampleRate > 0.0f))
        return;
    // Filters keep frequencies relative to the rate.
    SetFilterParameter(filter, kFilterParamFrequency, ws->GetKeyFilterFreq(index) / mSampleRate);
    if (notify)
        SendKeyFilterResponse(index);
}

void KavrelProcessor::UpdateKeyFilterGain(std::int32_t index, bool notify) {
    Filter* filter = CurrentKeyFilter(index);
    const KavrelWorkspace* ws = GetWorkspace();
    if (!filter || !ws || !Has(filter, kFilterParamGain))
        return;
    SetFilterParameter(filter, kFilterParamGain, ws->GetKeyFilterGain(index));
    if (notify)
        SendKeyFilterResponse(index);
}

void KavrelProcessor::UpdateKeyFilterShape(std::int32_t index, bool notify) {
    Filter* filter = CurrentKeyFilter(index);
    const KavrelWorkspace* ws = GetWorkspace();
    if (!filter || !ws)
        return;
    const FilterType type = GetFilterType(filter);
    if (const std::int32_t param = ShapeParameterOf(type))
        SetFilterParameter(filter, param, MapFilterShape(type, param, ws->GetKeyFilterShape(index), true));
    // Reached even when the kind has no shape parameter, unlike the frequency and gain updates,
    // which return before notifying if the kind lacks theirs.
    if (notify)
        SendKeyFilterResponse(index);
}

void KavrelProcessor::UpdateKeyFilter(std::int32_t index, bool notify) {
    Filter* filter = CurrentKeyFilter(index);
    if (filter) {
        // Declared before the suspension, so the edit ends after Suspend(false) on both the normal
        // and the throwing path, with all three parameters inside one edit.
        FilterEdit edit(filter);
        Suspend(true, kMsgClass);
        try {
            UpdateKeyFilterFrequency(index, notify);
            UpdateKeyFilterGain(index, notify);
            UpdateKeyFilterShape(index, notify);
        } catch (...) {
            Suspend(false, kMsgClass);
            throw;
        }
        Suspend(false, kMsgClass);
    }
    // Sent whatever notify says and also when no filter is current; by now the edit has been
    // closed.
    SendKeyFilterResponse(index);
}

void KavrelProcessor::SelectKeyFilterType(std::int32_t index, bool syncWorkspace, bool notify) {
    KavrelWorkspace* ws = GetWorkspace();
    if (!ws || index < 0 || index >= kNumKeyFilters)
        return;
    const std::int32_t type = ws->GetKeyFilterTypeController(index)->GetValue();
    Filter* filter = type >= 0 && type < kNumKeyFilterTypes ? mKeyFilters[index][type] : nullptr;
    if (filter)
        ResetFilterState(filter);
    mCurrentType[index].store(type, std::memory_order_relaxed);
    if (!filter || !syncWorkspace)
        return;
    if (Has(filter, kFilterParamFrequency))
        ws->SetKeyFilterFreq(index, GetFilterParameter(filter, kFilterParamFrequency) * mSampleRate, notify);
    if (Has(filter, kFilterParamGain))
        ws->SetKeyFilterGain(index, GetFilterParameter(filter, kFilterParamGain), notify);
    if (ShapeParameterOf(GetFilterType(filter)))
        ws->SetKeyFilterShape(index, GetKeyFilterShape(index), notify);
}

float KavrelProcessor::GetKeyFilterShape(std::int32_t index) {
    Filter* filter = CurrentKeyFilter(index);
    if (!filter)
        return 0.0f;
    const FilterType type = GetFilterType(filter);
    const std::int32_t param = ShapeParameterOf(type);
    return param ? MapFilterShape(type, param, GetFilterParameter(filter, param), false) : 0.0f;
}

namespace {

// The kind of a Filter and its shape parameter (0 without Filter or shape).
struct ShapeOf {
    // param's initializer reads type, which works because type is declared first; swapping the two
    // fields would read it before it is set.
    explicit ShapeOf(const Filter* filter)
        : type(filter ? GetFilterType(filter) : kFilterInvalid), param(filter ? ShapeParameterOf(type) : 0) {}
    FilterType type;
    std::int32_t param;
};

} // namespace

float KavrelProcessor::ShapeToDisplay(std::int32_t index, float shape) {
    const ShapeOf s(CurrentKeyFilter(index));
    if (!s.param)
        return 0.0f;
    // Shelf slopes read in dB per octave.
    const float value = MapFilterShape(s.type, s.param, shape, true);
    // A slope parameter of 2 is shown as 12; Q and bandwidth are shown unscaled.
    return s.param == kFilterParamSlope ? 6.0f * value : value;
}

float KavrelProcessor::ShapeFromDisplay(std::int32_t index, float value) {
    const ShapeOf s(CurrentKeyFilter(index));
    if (!s.param)
        return 0.0f;
    // Undoes ShapeToDisplay in reverse order: a displayed slope of 12 becomes 2 first, and only
    // then is mapped back to a shape.
    return MapFilterShape(s.type, s.param, s.param == kFilterParamSlope ? value * (1.0f / 6.0f) : value, false);
}
