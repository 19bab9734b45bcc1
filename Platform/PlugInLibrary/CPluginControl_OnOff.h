/*
 * Declares the discrete control with its range fixed at two values, overriding only how it is
 * presented and classified.
 */
#pragma once
// A two-state control, shown as "off" and "on".
#include "Platform/PlugInLibrary/CPluginControl_Discrete.h"

class CPluginControl_OnOff : public CPluginControl_Discrete {
public:
    // The default is passed on as 1 or 0.
    CPluginControl_OnOff(OSType id, const char* names, bool defaultOn, bool automatable);

    std::int32_t GetOrientation() const override;
    std::string GetValueString(std::int32_t value, std::int32_t room) const override;
    OSType GetControlClass() const override;
};
