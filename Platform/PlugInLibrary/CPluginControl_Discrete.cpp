/*
 * Implements a control over whole numbers: the two limits are put in order on construction, and
 * the step count, text and position mapping follow from them.
 */
#include "Platform/PlugInLibrary/CPluginControl_Discrete.h"

#include <algorithm>

CPluginControl_Discrete::CPluginControl_Discrete(OSType id, const char* names, std::int32_t minimum,
                                                 std::int32_t maximum, std::int32_t defaultValue, bool automatable)
    : CPluginControl(id, names, automatable), mMinimum(std::min(minimum, maximum)),
      mMaximum(std::max(minimum, maximum)) {
    SetDefaultValue(ConvertDiscreteToControl(defaultValue));
}

OSType CPluginControl_Discrete::GetControlClass() const { return FourCharCode("disc"); }

std::int32_t CPluginControl_Discrete::GetType() const { return PlugInLib::kControlTypeDiscrete; }

// Counts the intervals, not the values: a range of 0 to 1 has 1 step, and equal limits have 0.
std::int32_t CPluginControl_Discrete::GetNumSteps() const { return mMaximum - mMinimum; }

// Lists run from the top: the first value is shown first.
std::int32_t CPluginControl_Discrete::GetOrientation() const { return 1; }

std::string CPluginControl_Discrete::GetValueString(std::int32_t value, std::int32_t room) const {
    return CutToRoom(std::to_string(ConvertControlToDiscrete(value)), room);
}

double CPluginControl_Discrete::ValueToPosition(double value) const {
    // A range of one value has no width to divide by.
    if (mMaximum == mMinimum)
        return 0.0;
    // For a range of 2 to 6, the value 3 gives (3 - 2) / 4 = 0.25, and 9 is clamped to 6 and gives
    // 1.
    return (std::clamp(value, double(mMinimum), double(mMaximum)) - mMinimum) / (double(mMaximum) - mMinimum);
}

double CPluginControl_Discrete::PositionToValue(double position) const {
    return mMinimum + std::clamp(position, 0.0, 1.0) * (double(mMaximum) - mMinimum);
}
