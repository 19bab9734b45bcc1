/*
 * Admits a record only if it is automatable and its id is listed.
 */
#include "VstSupport/Source/Win/VstParameterFilter.h"

#include <algorithm>

#include "VSTFramework/Source/ParameterRecord.h"

// Binary search could miss an id that is out of order.
static_assert(std::is_sorted(kVstParameterIds.begin(), kVstParameterIds.end()));

bool VstParameterFilter(const ParameterRecord& record) {
    return record.mAutomatable && std::binary_search(kVstParameterIds.begin(), kVstParameterIds.end(), record.mId);
}
