/*
 * Builds a logarithmic control for ratios from a step count and the caller's prefix table.
 */
#include "Platform/PlugInLibrary/CPluginControl_LogRatio.h"

// The first false drops the space, giving "4:1"; the last one rules out prefixes below 1, which
// the other controls allow.
CPluginControl_LogRatio::CPluginControl_LogRatio(OSType id, const char* names, double minimum, double maximum,
                                                 std::int32_t numSteps, double defaultValue, bool automatable,
                                                 const PrefixTableEntry* prefixBegin, const PrefixTableEntry* prefixEnd,
                                                 std::int32_t decimals)
    : CPluginControl_Continuous(id, names, minimum, maximum, numSteps, defaultValue, automatable, decimals, Taper::kLog,
                                Display{":1", false, false, prefixBegin, prefixEnd, false}) {
    SetControlClass(FourCharCode("lrat"));
}
