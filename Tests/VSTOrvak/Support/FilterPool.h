#pragma once
// A bank with one list, destroyed with the test.
#include "VSTOrvak/Source/Filters.h"

#include "Tests/VSTOrvak/Support/FilterReference.h"

struct FilterPool {
    FilterBank* bank = NewFilterBank();
    FilterList* list = NewFilterList(bank);

    FilterPool() = default;
    FilterPool(const FilterPool&) = delete;
    FilterPool& operator=(const FilterPool&) = delete;
    ~FilterPool() { DestroyFilterBank(bank); }

    Filter* Create(FilterType type, std::int32_t id = 0) { return CreateFilter(list, id, type); }
};

// A Filter's coefficients of one set, checked to be normalized.
inline FilterReference::Coefficients CoefficientsOf(const FilterCoefficients& k) {
    return {k.b0 / k.a0, k.b1 / k.a0, k.b2 / k.a0, k.a1 / k.a0, k.a2 / k.a0};
}

// The kinds the key filters create, with the parameter their shape control drives.
struct KeyFilterKind {
    FilterType type;
    bool hasGain;
    std::int32_t shapeParam;
};

inline constexpr KeyFilterKind kKeyFilterKinds[] = {
    {kFilterParametricEQ, true, kFilterParamBandwidth},
    {kFilterLoShelfEQ, true, kFilterParamSlope},
    {kFilterHiShelfEQ, true, kFilterParamSlope},
    {kFilterLowpass, false, kFilterParamQ},
    {kFilterHipass, false, kFilterParamQ},
    {kFilterBandpass, false, kFilterParamBandwidth},
    {kFilterBandReject, false, kFilterParamBandwidth},
};

// Shape parameter values across each range: its ends and points between.
inline std::vector<float> ShapeValues(std::int32_t shapeParam) {
    switch (shapeParam) {
    case kFilterParamSlope:
        return {1.0f / 3.0f, 0.5f, 0.70710677f, 1.0f};
    case kFilterParamQ:
        return {0.1f, 0.5f, 0.70710677f, 5.05f, 10.0f};
    default:
        return {0.02f, 0.3f, 1.0f, 2.01f, 4.0f};
    }
}

// The Q (or slope) the reference prototype takes for a shape parameter value at f0.
inline double ReferenceShape(std::int32_t shapeParam, double f0, float value) {
    return shapeParam == kFilterParamBandwidth ? FilterReference::BandwidthToQ(f0, value) : double(value);
}
