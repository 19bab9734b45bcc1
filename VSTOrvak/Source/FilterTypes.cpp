/*
 * Answers questions about filter kinds from fixed tables and switches: which kind a key filter
 * number means, what kinds and parameters are called, which parameters a kind has, and how a 0..1
 * control maps to a parameter's range. The functions keep no state, so they can be called in any
 * order. MapFilterShape chooses the range and leaves the arithmetic to MapRange.
 */
#include "VSTOrvak/Source/FilterTypes.h"

#include <algorithm>

namespace {

bool IsShelf(FilterType type) { return type == kFilterLoShelfEQ || type == kFilterHiShelfEQ; }

// Relies on the four second-order kinds having consecutive values, 6 to 9; a kind numbered between
// them would count as one too.
bool IsSecondOrder(FilterType type) { return type >= kFilterLowpass && type <= kFilterBandReject; }

} // namespace

FilterType FilterTypeForKeyFilter(std::int32_t keyFilterType) {
    // Indexed by KeyFilterType, so the order must follow that enum: 3 (kKeyFilterLowPass) gives
    // kFilterLowpass. If the count grows without a new entry here, the extra element is 0, which
    // is kFilterInvalid.
    static constexpr FilterType kTypes[kKeyFilterTypeCount] = {kFilterParametricEQ, kFilterLoShelfEQ, kFilterHiShelfEQ,
                                                               kFilterLowpass,      kFilterHipass,    kFilterBandpass,
                                                               kFilterBandReject};
    if (keyFilterType < 0 || keyFilterType >= kKeyFilterTypeCount)
        return kFilterInvalid;
    return kTypes[keyFilterType];
}

const char* GetFilterTypeName(FilterType type) {
    switch (type) {
    case kFilterExternal:
        return "External";
    case kFilterParametricEQ:
        return "ParametricEQ";
    case kFilterLoShelfEQ:
        return "LoShelfEQ";
    case kFilterHiShelfEQ:
        return "HiShelfEQ";
    case kFilterLoShelfEQ2:
        return "LoShelfEQ2";
    case kFilterHiShelfEQ2:
        return "HiShelfEQ2";
    case kFilterLowpass:
        return "2ndOrdLowpass";
    case kFilterHipass:
        return "2ndOrdHipass";
    case kFilterBandpass:
        return "2ndOrdBandpass";
    case kFilterBandReject:
        return "2ndOrdBandReject";
    case kFilter4HarmonicParEQ:
        return "4HarmonicParEQ";
    case kFilter8HarmonicParEQ:
        return "8HarmonicParEQ";
    case kFilterInvalid:
        break;
    }
    return "";
}

// Takes a single bit, not a mask: gain and frequency combined (3) match no case and give the empty
// name.
const char* GetFilterParamName(std::int32_t param) {
    switch (param) {
    case kFilterParamGain:
        return "gain_db";
    case kFilterParamFrequency:
        return "frequency_hz";
    case kFilterParamQ:
        return "q_factor";
    case kFilterParamHarmonics:
        return "harmonic_components";
    case kFilterParamComponentGain:
        return "component_gain";
    case kFilterParamGainDecay:
        return "rev_gain_decay";
    case kFilterParamSlope:
        return "slope";
    case kFilterParamBandwidth:
        return "bandwidth_oct";
    default:
        return "";
    }
}

// A nonzero mask does not mean the kind can be created: kFilterLoShelfEQ2 has gain, frequency and
// Q (7), yet IsDesignableFilterType rejects it.
std::int32_t GetFilterParameterMask(FilterType type) {
    switch (type) {
    case kFilterParametricEQ:
        return kFilterParamGain | kFilterParamFrequency | kFilterParamBandwidth;
    case kFilterLoShelfEQ:
    case kFilterHiShelfEQ:
        return kFilterParamGain | kFilterParamFrequency | kFilterParamSlope;
    case kFilterLoShelfEQ2:
    case kFilterHiShelfEQ2:
        return kFilterParamGain | kFilterParamFrequency | kFilterParamQ;
    case kFilterLowpass:
    case kFilterHipass:
        return kFilterParamFrequency | kFilterParamQ;
    case kFilterBandpass:
    case kFilterBandReject:
        return kFilterParamFrequency | kFilterParamBandwidth;
    case kFilter4HarmonicParEQ:
    case kFilter8HarmonicParEQ:
        return kFilterParamGain | kFilterParamFrequency | kFilterParamHarmonics | kFilterParamComponentGain |
               kFilterParamGainDecay | kFilterParamBandwidth;
    default:
        return 0;
    }
}

bool IsDesignableFilterType(FilterType type) {
    return type == kFilterParametricEQ || IsShelf(type) || IsSecondOrder(type);
}

// The range needs high above low, as their difference is the divisor. For bandwidth, 0.5 becomes
// 0.02 + 0.5 * 3.98 = 2.01 octaves and maps back to 0.5; 1.5 would give 5.99 and is held at 4.
float MapRange(FilterRange range, float value, bool toParameter) {
    if (toParameter)
        return std::clamp(range.low + value * (range.high - range.low), range.low, range.high);
    return std::clamp((value - range.low) / (range.high - range.low), 0.0f, 1.0f);
}

float MapFilterShape(FilterType type, std::int32_t param, float value, bool toParameter) {
    if (type == kFilterParametricEQ && param == kFilterParamBandwidth)
        return MapRange(kFilterBandwidthRange, value, toParameter);
    if (IsShelf(type) && param == kFilterParamSlope)
        return MapRange(kFilterSlopeRange, value, toParameter);
    // Both Q and bandwidth are mapped for every second-order kind, without consulting
    // GetFilterParameterMask, so the caller's param decides the range. A control at 0.5 gives a Q
    // of 5.05.
    if (IsSecondOrder(type) && param == kFilterParamQ)
        return MapRange(kFilterQRange, value, toParameter);
    if (IsSecondOrder(type) && param == kFilterParamBandwidth)
        return MapRange(kFilterBandwidthRange, value, toParameter);
    // Values passed through are not clamped either.
    return value;
}
