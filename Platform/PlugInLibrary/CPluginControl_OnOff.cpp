/*
 * Narrows the discrete control to the range 0 to 1 and shows its two values as words.
 */
#include "Platform/PlugInLibrary/CPluginControl_OnOff.h"

CPluginControl_OnOff::CPluginControl_OnOff(OSType id, const char* names, bool defaultOn, bool automatable)
    : CPluginControl_Discrete(id, names, 0, 1, defaultOn ? 1 : 0, automatable) {}

OSType CPluginControl_OnOff::GetControlClass() const { return FourCharCode("onof"); }

// Replaces the list orientation 1 that the discrete base answers.
std::int32_t CPluginControl_OnOff::GetOrientation() const { return 0; }

std::string CPluginControl_OnOff::GetValueString(std::int32_t value, std::int32_t room) const {
    return CutToRoom(ConvertControlToDiscrete(value) ? "on" : "off", room);
}
