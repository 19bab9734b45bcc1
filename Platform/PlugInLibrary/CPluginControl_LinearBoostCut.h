#pragma once
// A boost or cut in decibels around 0, shown with its sign.
#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

class CPluginControl_LinearBoostCut : public CPluginControl_Continuous {
public:
    CPluginControl_LinearBoostCut(OSType id, const char* names, double minimum, double maximum, double step,
                                  double defaultValue, bool automatable, std::int32_t decimals);
};
