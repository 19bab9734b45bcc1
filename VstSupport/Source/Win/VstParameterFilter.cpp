/*
 * Decides whether hosts see a record, from its automatable flag and a lookup of its id in a fixed
 * table.
 */
#include "VstSupport/Source/Win/VstParameterFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "VSTFramework/Source/ParameterRecord.h"

namespace {

// Sorted; 'limT' and 'look' are listed but not automatable, so they stay out.
constexpr std::array<std::uint32_t, 33> kPublishedIds = {
    'atz1', 'atz2', 'atz3', 'atz4', 'inGn', 'inz1', 'inz2', 'inz3', 'inz4', 'inz5', 'kfF1',
    'kfF2', 'kfF3', 'kfS1', 'kfS2', 'kfS3', 'kfg1', 'kfg2', 'kfg3', 'kgan', 'krms', 'limT',
    'look', 'mxOu', 'outG', 'rat1', 'rat2', 'rat3', 'rat4', 'rez1', 'rez2', 'rez3', 'rez4'};
// The binary search needs ascending order; an id added out of place stops the build. Capitals sort
// before small letters, so 'kfS3' precedes 'kfg1'.
static_assert(std::is_sorted(kPublishedIds.begin(), kPublishedIds.end()));

} // namespace

bool VstParameterFilter(const ParameterRecord& record) {
    return record.mAutomatable && std::binary_search(kPublishedIds.begin(), kPublishedIds.end(), record.mId);
}
