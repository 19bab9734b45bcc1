/*
 * Pins the filter type table and the shape mapping to literal expected values, so a changed number
 * in the library fails here instead of being followed. Names, masks and key filter kinds are
 * compared entry by entry, including values outside the table. The shape mapping is run in both
 * directions on the same pairs, then past its range and with parameters it leaves alone.
 */
#include "VSTOrvak/Source/FilterTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FilterTypes, KindsTheirNamesAndParameterMasks) {
    struct Case {
        std::int32_t value;
        const char* name;
        std::int32_t mask;
    };
    // Each mask is a sum of single-bit parameters: 131 is 128 + 2 + 1, while 67 swaps the 128 for
    // 64. Values on either side of the table must give an empty name and mask 0.
    const Case cases[] = {
        {-1, "External", 0},
        {0, "", 0},
        {1, "ParametricEQ", 131},
        {2, "LoShelfEQ", 67},
        {3, "HiShelfEQ", 67},
        {4, "LoShelfEQ2", 7},
        {5, "HiShelfEQ2", 7},
        {6, "2ndOrdLowpass", 6},
        {7, "2ndOrdHipass", 6},
        {8, "2ndOrdBandpass", 130},
        {9, "2ndOrdBandReject", 130},
        {10, "4HarmonicParEQ", 187},
        {11, "8HarmonicParEQ", 187},
        {12, "", 0},
        {-7, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(GetFilterTypeName(FilterType(c.value))), c.name) << c.value;
        EXPECT_EQ(GetFilterParameterMask(FilterType(c.value)), c.mask) << c.value;
    }
    EXPECT_EQ(std::string(GetFilterParamName(128)), "bandwidth_oct");
    // 3 has two bits set, so it is no single parameter and gets the empty name.
    EXPECT_EQ(std::string(GetFilterParamName(3)), "");
}

TEST(FilterTypes, KeyFilterTypesMapToTheKindsTheyCreate) {
    // Indexed by key filter number; it needs at least kKeyFilterTypeCount entries, as the loop
    // below reads that many.
    const std::int32_t expected[] = {1, 2, 3, 6, 7, 8, 9};
    for (std::int32_t t = 0; t < kKeyFilterTypeCount; ++t) {
        EXPECT_EQ(FilterTypeForKeyFilter(t), expected[t]);
        EXPECT_TRUE(IsDesignableFilterType(FilterTypeForKeyFilter(t)));
    }
    EXPECT_EQ(FilterTypeForKeyFilter(-1), kFilterInvalid);
    EXPECT_EQ(FilterTypeForKeyFilter(7), kFilterInvalid);
    for (FilterType t : {kFilterExternal, kFilterInvalid, kFilterLoShelfEQ2, kFilter8HarmonicParEQ})
        EXPECT_FALSE(IsDesignableFilterType(t));
}

TEST(FilterTypes, ShapeMapsLinearlyOntoEachKindsRange) {
    struct Case {
        FilterType type;
        std::int32_t param;
        float shape, value;
    };
    // With bandwidth running from 0.02 to 4, shape 0.5 gives 0.02 + 0.5 * 3.98 = 2.01.
    const Case cases[] = {
        {kFilterParametricEQ, 128, 0.2462311536f, 1.0f},
        {kFilterParametricEQ, 128, 0.0f, 0.02f},
        {kFilterParametricEQ, 128, 1.0f, 4.0f},
        {kFilterParametricEQ, 128, 0.5f, 2.01f},
        {kFilterLoShelfEQ, 64, 0.5f, 0.6666667f},
        {kFilterHiShelfEQ, 64, 0.0f, 1.0f / 3.0f},
        {kFilterLowpass, 4, 0.5f, 5.05f},
        {kFilterBandReject, 4, 1.0f, 10.0f},
        {kFilterBandpass, 128, 0.5f, 2.01f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MapFilterShape(c.type, c.param, c.shape, true), c.value, 1e-6f) << c.type << " " << c.shape;
        EXPECT_NEAR(MapFilterShape(c.type, c.param, c.value, false), c.shape, 1e-6f) << c.type << " " << c.value;
    }
    // Outside the range: clamped both ways.
    EXPECT_EQ(MapFilterShape(kFilterParametricEQ, 128, 10.0f, false), 1.0f);
    // Compared exactly, unlike the table: a clamped result is the end of the range itself.
    EXPECT_EQ(MapFilterShape(kFilterParametricEQ, 128, 0.001f, false), 0.0f);
    EXPECT_EQ(MapFilterShape(kFilterLowpass, 4, 2.0f, true), 10.0f);
    EXPECT_EQ(MapFilterShape(kFilterLowpass, 4, -1.0f, true), 0.1f);
    // Other parameters and kinds pass through.
    EXPECT_EQ(MapFilterShape(kFilterParametricEQ, 4, 0.3f, true), 0.3f);
    // 128 is not this shelf's shape parameter (64 is), so even 7 comes back unclamped.
    EXPECT_EQ(MapFilterShape(kFilterLoShelfEQ, 128, 7.0f, false), 7.0f);
    EXPECT_EQ(MapFilterShape(FilterType(12), 128, 0.3f, true), 0.3f);
}

} // namespace
