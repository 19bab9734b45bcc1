/*
 * Declares a continuous control that takes a step size instead of a step count and adds no
 * methods.
 */
#pragma once
// A level in decibels, linear in decibels.
#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

class CPluginControl_LinearLevel : public CPluginControl_Continuous {
public:
    CPluginControl_LinearLevel(OSType id, const char* names, double minimum, double maximum, double step,
                               double defaultValue, bool automatable, std::int32_t decimals);
};
