#pragma once
// A frequency in hertz on a logarithmic taper, shown in Hz or kHz.
#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

class CPluginControl_LogFrequency : public CPluginControl_Continuous {
public:
    CPluginControl_LogFrequency(OSType id, const char* names, double minimum, double maximum, std::int32_t numSteps,
                                double defaultValue, bool automatable, std::int32_t decimals);
};
