/*
 * Builds a logarithmic control in hertz from a given step count and supplies its own prefix table.
 */
#include "Platform/PlugInLibrary/CPluginControl_LogFrequency.h"

namespace {
// Has static storage because Display merely points at it. The factor of "k" makes 2000 Hz equal to
// 2 kHz.
const PrefixTableEntry kFrequencyPrefixes[] = {{"", 1.0}, {"k", 1000.0}};
}

CPluginControl_LogFrequency::CPluginControl_LogFrequency(OSType id, const char* names, double minimum, double maximum,
                                                         std::int32_t numSteps, double defaultValue, bool automatable,
                                                         std::int32_t decimals)
    : CPluginControl_Continuous(
          id, names, minimum, maximum, numSteps, defaultValue, automatable, decimals, Taper::kLog,
          Display{"Hz", true, false, std::begin(kFrequencyPrefixes), std::end(kFrequencyPrefixes)}) {
    SetControlClass(FourCharCode("lfrq"));
}
