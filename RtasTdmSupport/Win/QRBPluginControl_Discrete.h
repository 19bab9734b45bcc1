#pragma once
// A list or switch parameter as a host control: whole numbers, shown with the meta class's
// value text of the record (the record's index comes from the control id).
#include "Platform/PlugInLibrary/CPluginControl_Discrete.h"

class QRBPluginControl_Discrete : public CPluginControl_Discrete {
public:
    // The numbers are truncated toward zero.
    QRBPluginControl_Discrete(OSType id, const char* names, double minimum, double maximum, double initial,
                              bool automatable);

    std::int32_t GetOrientation() const override;
    // "*" when not even the number fits the room.
    std::string GetValueString(std::int32_t value, std::int32_t room) const override;
};
