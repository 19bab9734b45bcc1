#pragma once
// Filter kinds, their parameters and the ranges those parameters are held in.
#include <cstdint>

enum FilterType : std::int32_t {
    kFilterInvalid = 0,
    kFilterExternal = -1,
    kFilterParametricEQ = 1,
    kFilterLoShelfEQ = 2,
    kFilterHiShelfEQ = 3,
    kFilterLoShelfEQ2 = 4,
    kFilterHiShelfEQ2 = 5,
    kFilterLowpass = 6,
    kFilterHipass = 7,
    kFilterBandpass = 8,
    kFilterBandReject = 9,
    kFilter4HarmonicParEQ = 10,
    kFilter8HarmonicParEQ = 11,
};

// Parameter bits; a kind's parameters form a mask (GetFilterParameterMask).
enum FilterParam : std::int32_t {
    kFilterParamGain = 1,      // dB at the interface, a linear factor inside
    kFilterParamFrequency = 2, // cycles per sample
    kFilterParamQ = 4,
    kFilterParamHarmonics = 8,
    kFilterParamComponentGain = 16,
    kFilterParamGainDecay = 32,
    kFilterParamSlope = 64,      // shelf slope S
    kFilterParamBandwidth = 128, // octaves
};

// The key filters' own numbering of the kinds they offer.
enum KeyFilterType : std::int32_t {
    kKeyFilterParametric = 0,
    kKeyFilterLowShelf = 1,
    kKeyFilterHighShelf = 2,
    kKeyFilterLowPass = 3,
    kKeyFilterHighPass = 4,
    kKeyFilterBandPass = 5,
    kKeyFilterNotch = 6,
    kKeyFilterTypeCount = 7,
};

struct FilterRange {
    float low;
    float high;
};

inline constexpr FilterRange kFilterGainRangeDb{-24.0f, 24.0f};
inline constexpr FilterRange kFilterBandwidthRange{0.02f, 4.0f};
inline constexpr FilterRange kFilterSlopeRange{1.0f / 3.0f, 1.0f};
inline constexpr FilterRange kFilterQRange{0.1f, 10.0f};

// The FilterType behind a KeyFilterType; kFilterInvalid for anything outside 0..6.
FilterType FilterTypeForKeyFilter(std::int32_t keyFilterType);

// The library's name of a kind ("ParametricEQ", "2ndOrdLowpass" ...); "" for invalid values.
const char* GetFilterTypeName(FilterType type);

// The library's name of one parameter bit ("gain_db" ...); "" for anything else.
const char* GetFilterParamName(std::int32_t param);

// The parameters a kind has, as FilterParam bits (0 for External and invalid values).
std::int32_t GetFilterParameterMask(FilterType type);

// Whether the library can design (and so create) filters of this kind.
bool IsDesignableFilterType(FilterType type);

// (value - low) / (high - low) clamped to 0..1, or back: low + value * (high - low) clamped
// to the range.
float MapRange(FilterRange range, float value, bool toParameter);

// The key filters' shape control (0..1) and the Q, slope or bandwidth it drives. Any other
// parameter, or a kind without it, passes the value through.
float MapFilterShape(FilterType type, std::int32_t param, float value, bool toParameter);
