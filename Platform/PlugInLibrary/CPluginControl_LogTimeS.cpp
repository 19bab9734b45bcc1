/*
 * Builds a logarithmic control in seconds; unlike the linear time control it is given its step
 * count directly, not a step size.
 */
#include "Platform/PlugInLibrary/CPluginControl_LogTimeS.h"

// The prefix table is referred to by pointer, so it must stay alive as long as the control.
CPluginControl_LogTimeS::CPluginControl_LogTimeS(OSType id, const char* names, double minimum, double maximum,
                                                 std::int32_t numSteps, double defaultValue, bool automatable,
                                                 const PrefixTableEntry* prefixBegin, const PrefixTableEntry* prefixEnd,
                                                 std::int32_t decimals)
    : CPluginControl_Continuous(id, names, minimum, maximum, numSteps, defaultValue, automatable, decimals, Taper::kLog,
                                Display{"s", true, false, prefixBegin, prefixEnd}) {
    SetControlClass(FourCharCode("ltms"));
}
