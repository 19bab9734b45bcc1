#pragma once
// Host control ids of the parameter records: 'c', 't', then the index in base 26 as two
// letters ('ctaa' is record 0, 'ctce' record 56).
#include <cstdint>

#include "Platform/PlugInLibrary/PlugInTypes.h"

namespace PTControlIds {

// The master bypass is control 1; record i is control i + 2.
constexpr std::int32_t kMasterBypassControl = 1;
constexpr std::int32_t kFirstParameterControl = 2;
constexpr OSType kMasterBypassId = FourCharCode("bypa");

constexpr OSType IndexToControlId(std::int32_t index) {
    return (OSType('c') << 24) | (OSType('t') << 16) | (OSType('a' + index / 26) << 8) | OSType('a' + index % 26);
}

constexpr std::int32_t ControlIdToIndex(OSType id) {
    return std::int32_t(id & 0xFF) - 'a' + 26 * (std::int32_t((id >> 8) & 0xFF) - 'a');
}

} // namespace PTControlIds
