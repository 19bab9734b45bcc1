#pragma once
// A control linear in its value, shown as a plain number.
#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

class CPluginControl_Linear : public CPluginControl_Continuous {
public:
    CPluginControl_Linear(OSType id, const char* names, double minimum, double maximum, double step,
                          double defaultValue, bool automatable, std::int32_t decimals);
};
