/*
 * Builds a linear control by turning its step size into a step count for the base; the default
 * Display leaves out unit, sign and prefix.
 */
#include "Platform/PlugInLibrary/CPluginControl_Linear.h"

CPluginControl_Linear::CPluginControl_Linear(OSType id, const char* names, double minimum, double maximum, double step,
                                             double defaultValue, bool automatable, std::int32_t decimals)
    : CPluginControl_Continuous(id, names, minimum, maximum, StepsForStepSize(minimum, maximum, step), defaultValue,
                                automatable, decimals, Taper::kLinear, Display{}) {
    SetControlClass(FourCharCode("line"));
}
