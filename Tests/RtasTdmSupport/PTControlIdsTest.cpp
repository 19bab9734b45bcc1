// Control ids of the parameter records and back.
#include <gtest/gtest.h>

#include "RtasTdmSupport/Win/PTControlIds.h"

TEST(PTControlIds, RecordIndicesAreTwoLettersInBase26) {
    // The last two letters are the base 26 digits: 56 = 2 * 26 + 4 gives 'c' and 'e', hence
    // "ctce".
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "ctaa"}, {1, "ctab"}, {25, "ctaz"}, {26, "ctba"}, {56, "ctce"}};
    for (const auto& [index, text] : cases) {
        // The first character goes into the highest byte.
        const OSType id = (OSType(text[0]) << 24) | (OSType(text[1]) << 16) | (OSType(text[2]) << 8) | OSType(text[3]);
        EXPECT_EQ(PTControlIds::IndexToControlId(index), id) << text;
        EXPECT_EQ(PTControlIds::ControlIdToIndex(id), index) << text;
    }
    // Covers all 676 codes that two letters can form.
    for (std::int32_t index = 0; index < 26 * 26; ++index)
        ASSERT_EQ(PTControlIds::ControlIdToIndex(PTControlIds::IndexToControlId(index)), index);
}
