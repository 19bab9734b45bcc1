/*
 * Builds a linear control in seconds, turning the step size into a step count for the base and
 * passing on the caller's prefix table.
 */
#include "Platform/PlugInLibrary/CPluginControl_LinearTime.h"

// Display holds two pointers, not the entries, so the prefix table has to outlive the control.
CPluginControl_LinearTime::CPluginControl_LinearTime(OSType id, const char* names, double minimum, double maximum,
                                                     double step, double defaultValue, bool automatable,
                                                     const PrefixTableEntry* prefixBegin,
                                                     const PrefixTableEntry* prefixEnd, std::int32_t decimals)
    : CPluginControl_Continuous(id, names, minimum, maximum, StepsForStepSize(minimum, maximum, step), defaultValue,
                                automatable, decimals, Taper::kLinear,
                                Display{"s", true, false, prefixBegin, prefixEnd}) {
    SetControlClass(FourCharCode("ltim"));
}
