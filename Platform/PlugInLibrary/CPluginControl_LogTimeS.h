#pragma once
// A time in seconds on a logarithmic taper, shown with a unit prefix from a table.
#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

class CPluginControl_LogTimeS : public CPluginControl_Continuous {
public:
    CPluginControl_LogTimeS(OSType id, const char* names, double minimum, double maximum, std::int32_t numSteps,
                            double defaultValue, bool automatable, const PrefixTableEntry* prefixBegin,
                            const PrefixTableEntry* prefixEnd, std::int32_t decimals);
};
