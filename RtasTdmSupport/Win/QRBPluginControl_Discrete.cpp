#include "RtasTdmSupport/Win/QRBPluginControl_Discrete.h"

#include "RtasTdmSupport/Win/PTControlIds.h"
#include "VSTFramework/Source/MetaClassHolder.h"

QRBPluginControl_Discrete::QRBPluginControl_Discrete(OSType id, const char* names, double minimum, double maximum,
                                                     double initial, bool automatable)
    : CPluginControl_Discrete(id, names, std::int32_t(minimum), std::int32_t(maximum), std::int32_t(initial),
                              automatable) {}

std::int32_t QRBPluginControl_Discrete::GetOrientation() const { return 0; }

std::string QRBPluginControl_Discrete::GetValueString(std::int32_t value, std::int32_t room) const {
    const std::int32_t number = ConvertControlToDiscrete(value);
    const std::string digits = std::to_string(number);
    if (room < 0 || digits.size() > std::size_t(room))
        return "*";
    QRBPluginMetaClass* metaClass = ::GetMetaClass();
    if (!metaClass)
        return digits;
    std::string text = metaClass->FormatParameterValue(PTControlIds::ControlIdToIndex(GetID()), float(number), room);
    return text.substr(0, std::size_t(room));
}
