#pragma once
// The host control of a parameter record, by the record's kind, and the master bypass control.
#include <string>

#include "Platform/PlugInLibrary/CPluginControl.h"

class ParameterRecord;

namespace PTHostControls {

CPluginControl* NewMasterBypassControl();
// names: the record's host names; initial: its starting value, within the record's range.
CPluginControl* NewParameterControl(const ParameterRecord& record, std::int32_t index, const std::string& names,
                                    double initial);

} // namespace PTHostControls
