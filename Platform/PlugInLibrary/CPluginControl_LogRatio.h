#pragma once
// A ratio on a logarithmic taper, shown as "n:1" with a prefix from a table for large ratios.
#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

class CPluginControl_LogRatio : public CPluginControl_Continuous {
public:
    CPluginControl_LogRatio(OSType id, const char* names, double minimum, double maximum, std::int32_t numSteps,
                            double defaultValue, bool automatable, const PrefixTableEntry* prefixBegin,
                            const PrefixTableEntry* prefixEnd, std::int32_t decimals);
};
