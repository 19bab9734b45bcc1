#pragma once
// Base of the continuous controls: a range of real values on a linear or logarithmic taper,
// shown with a number of decimals, a unit and optionally a unit prefix.
#include "Platform/PlugInLibrary/CPluginControl.h"

// One unit prefix: the text put before the unit and the factor it stands for.
struct PrefixTableEntry {
    const char* prefix;
    double factor;
};

class CPluginControl_Continuous : public CPluginControl {
public:
    enum class Taper { kLinear, kLog };

    struct Display {
        const char* unit = "";
        bool unitSpace = true; // a space between number and unit
        bool showPlus = false; // "+" before positive values
        const PrefixTableEntry* prefixBegin = nullptr;
        const PrefixTableEntry* prefixEnd = nullptr;
        bool fractionPrefixes = true; // prefixes below 1 ("m", "u" ...) may be used
    };

    CPluginControl_Continuous(OSType id, const char* names, double minimum, double maximum, std::int32_t numSteps,
                              double defaultValue, bool automatable, std::int32_t decimals, Taper taper,
                              const Display& display);

    std::int32_t GetType() const override;
    std::int32_t GetNumSteps() const override;
    // A number, optionally followed by a prefix of the table ("5 ms", "2k").
    bool ConvertStringToValue(const char* text, std::int32_t* value) const override;
    std::string GetValueString(std::int32_t value, std::int32_t room) const override;
    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    OSType GetControlClass() const override;

    double GetMinimum() const { return mMinimum; }
    double GetMaximum() const { return mMaximum; }
    bool IsLogTaper() const { return mLog; }

    // Steps of a range for a step size (0 when the step says nothing).
    static std::int32_t StepsForStepSize(double minimum, double maximum, double step);

protected:
    void SetControlClass(OSType controlClass) { mClass = controlClass; }

private:
    double mMinimum;
    double mMaximum;
    std::int32_t mNumSteps;
    std::int32_t mDecimals;
    bool mLog;
    Display mDisplay;
    OSType mClass = FourCharCode("cont");
};
