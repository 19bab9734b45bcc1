#pragma once
// Base of every host control. A control's value travels as a position 0..kControlValueMax
// along its taper; each class maps positions to its own values.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/PlugInTypes.h"

class CPluginControl {
public:
    CPluginControl(OSType id, const char* names, bool automatable);

    // The virtual operations, in this order (the destructor is the first):
    virtual ~CPluginControl();                                                           // 1
    virtual std::int32_t GetType() const = 0;                                            // 2  kControlType...
    virtual std::int32_t GetNumSteps() const = 0;                                        // 3
    virtual std::int32_t GetDefaultValue() const;                                        // 4  position
    virtual bool IsAutomatable() const;                                                  // 5
    virtual void SetValue(std::int32_t value);                                           // 6  position, clamped
    virtual std::int32_t GetValue() const;                                               // 7  position
    virtual std::int32_t GetOrientation() const;                                         // 8  0 normal, 1 reversed
    virtual bool ConvertStringToValue(const char* text, std::int32_t* value) const;      // 9
    virtual std::string GetValueString(std::int32_t value, std::int32_t room) const = 0; // 10
    virtual double ValueToPosition(double value) const = 0;                              // 11  0..1
    virtual double PositionToValue(double position) const = 0;                           // 12
    virtual OSType GetControlClass() const = 0; // 13 'disc', 'line', 'lfrq' ...

    OSType GetID() const { return mId; }
    const std::string& GetNames() const { return mNames; }
    // The longest of the names that fits room characters (the shortest, cut, when none fits).
    std::string GetNameOfLength(std::int32_t room) const;

    // Conversions between the control's own values and positions.
    std::int32_t ConvertContinuousToControl(double value) const;
    double ConvertControlToContinuous(std::int32_t position) const;
    std::int32_t ConvertDiscreteToControl(std::int32_t value) const;
    std::int32_t ConvertControlToDiscrete(std::int32_t position) const;
    double GetContinuous() const { return ConvertControlToContinuous(GetValue()); }
    std::int32_t GetDiscrete() const { return ConvertControlToDiscrete(GetValue()); }

    CPluginControl(const CPluginControl&) = delete;
    CPluginControl& operator=(const CPluginControl&) = delete;

protected:
    // Called by the derived constructors once their ranges are known.
    void SetDefaultValue(std::int32_t position);
    static std::string CutToRoom(std::string text, std::int32_t room);
    // A finite number after leading spaces (and a "+"); rest points behind it and its spaces.
    static bool ReadNumber(const char* text, double* number, const char** rest);

private:
    OSType mId;
    std::string mNames;
    bool mAutomatable;
    std::int32_t mDefault = 0;
    std::atomic<std::int32_t> mValue{0};
};
