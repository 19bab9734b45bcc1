#pragma once
// A time in seconds, linear, shown with a unit prefix from a table.
#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

class CPluginControl_LinearTime : public CPluginControl_Continuous {
public:
    CPluginControl_LinearTime(OSType id, const char* names, double minimum, double maximum, double step,
                              double defaultValue, bool automatable, const PrefixTableEntry* prefixBegin,
                              const PrefixTableEntry* prefixEnd, std::int32_t decimals);
};
