/*
 * Declares a whole-number control that supplies its range, step count and text to the
 * CPluginControl interface, while the inherited part keeps the current value. It can be derived
 * from to change the text or orientation.
 */
#pragma once
// A control of whole numbers minimum..maximum, shown as the number.
#include "Platform/PlugInLibrary/CPluginControl.h"

class CPluginControl_Discrete : public CPluginControl {
public:
    CPluginControl_Discrete(OSType id, const char* names, std::int32_t minimum, std::int32_t maximum,
                            std::int32_t defaultValue, bool automatable);

    std::int32_t GetType() const override;
    std::int32_t GetNumSteps() const override;
    std::int32_t GetOrientation() const override;
    std::string GetValueString(std::int32_t value, std::int32_t room) const override;
    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    OSType GetControlClass() const override;

    std::int32_t GetMinimum() const { return mMinimum; }
    std::int32_t GetMaximum() const { return mMaximum; }

private:
    // Both bounds are inclusive, and mMinimum never exceeds mMaximum because the constructor sorts
    // them.
    std::int32_t mMinimum;
    std::int32_t mMaximum;
};
