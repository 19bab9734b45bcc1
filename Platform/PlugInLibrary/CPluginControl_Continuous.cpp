#include "Platform/PlugInLibrary/CPluginControl_Continuous.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

CPluginControl_Continuous::CPluginControl_Continuous(OSType id, const char* names, double minimum, double maximum,
                                                     std::int32_t numSteps, double defaultValue, bool automatable,
                                                     std::int32_t decimals, Taper taper, const Display& display)
    : CPluginControl(id, names, automatable), mMinimum(std::min(minimum, maximum)),
      mMaximum(std::max(minimum, maximum)), mNumSteps(std::max(numSteps, 0)), mDecimals(std::clamp(decimals, 0, 9)),
      // A logarithmic taper needs a positive range; anything else is shown linearly.
      mLog(taper == Taper::kLog && mMinimum > 0.0 && mMaximum > mMinimum), mDisplay(display) {
    if (!mDisplay.unit)
        mDisplay.unit = "";
    SetDefaultValue(ConvertContinuousToControl(defaultValue));
}

OSType CPluginControl_Continuous::GetControlClass() const { return mClass; }

std::int32_t CPluginControl_Continuous::GetType() const { return PlugInLib::kControlTypeContinuous; }

std::int32_t CPluginControl_Continuous::GetNumSteps() const { return mNumSteps; }

double CPluginControl_Continuous::ValueToPosition(double value) const {
    if (std::isnan(value) || mMaximum <= mMinimum)
        return 0.0;
    value = std::clamp(value, mMinimum, mMaximum);
    if (mLog)
        return std::log(value / mMinimum) / std::log(mMaximum / mMinimum);
    return (value - mMinimum) / (mMaximum - mMinimum);
}

double CPluginControl_Continuous::PositionToValue(double position) const {
    position = std::clamp(position, 0.0, 1.0);
    // A position within a hair of a step is that step: values set on the grid come back exact
    // (0 dB stays 0, not 1e-8), whatever the rounding of the 31-bit position.
    if (mNumSteps > 0) {
        double steps = position * mNumSteps, nearest = std::round(steps);
        if (std::fabs(steps - nearest) < 1e-6)
            position = nearest / mNumSteps;
    }
    if (mLog)
        return mMinimum * std::pow(mMaximum / mMinimum, position);
    return mMinimum + position * (mMaximum - mMinimum);
}

bool CPluginControl_Continuous::ConvertStringToValue(const char* text, std::int32_t* value) const {
    double number = 0.0;
    const char* end = nullptr;
    if (!value || !ReadNumber(text, &number, &end))
        return false;
    for (const PrefixTableEntry* entry = mDisplay.prefixBegin; entry && entry != mDisplay.prefixEnd; ++entry) {
        std::size_t length = entry->prefix ? std::strlen(entry->prefix) : 0;
        if (length == 0 || std::strncmp(end, entry->prefix, length) != 0)
            continue;
        // A prefix counts only at the end or right before the unit ("m" of "5 ms"); what follows
        // it is there to read only once the prefix matched.
        const char* rest = end + length;
        bool unitFollows = *rest == '\0' || (mDisplay.unit[0] != '\0' &&
                                             std::strncmp(rest, mDisplay.unit, std::strlen(mDisplay.unit)) == 0);
        if (unitFollows) {
            number *= entry->factor;
            break;
        }
    }
    *value = ConvertContinuousToControl(number);
    return true;
}

std::string CPluginControl_Continuous::GetValueString(std::int32_t value, std::int32_t room) const {
    double shown = ConvertControlToContinuous(value);
    const char* prefix = "";
    if (mDisplay.prefixBegin && mDisplay.prefixEnd && mDisplay.prefixBegin < mDisplay.prefixEnd) {
        // The largest prefix that still leaves a number of at least 1.
        const PrefixTableEntry* chosen = nullptr;
        for (const PrefixTableEntry* entry = mDisplay.prefixBegin; entry != mDisplay.prefixEnd; ++entry) {
            if (entry->factor > 0.0 && (mDisplay.fractionPrefixes || entry->factor >= 1.0) &&
                (std::fabs(shown) >= entry->factor || (shown == 0.0 && entry->factor == 1.0)))
                if (!chosen || entry->factor > chosen->factor)
                    chosen = entry;
        }
        for (const PrefixTableEntry* entry = mDisplay.prefixBegin; !chosen && entry != mDisplay.prefixEnd; ++entry)
            if (entry->factor == 1.0)
                chosen = entry;
        if (chosen) {
            shown /= chosen->factor;
            prefix = chosen->prefix ? chosen->prefix : "";
        }
    }
    char number[64];
    double rounded = std::round(shown * std::pow(10.0, mDecimals)) / std::pow(10.0, mDecimals);
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.0"
    auto result = std::to_chars(number, number + sizeof number, rounded, std::chars_format::fixed, mDecimals);
    std::string text(number, result.ec == std::errc() ? result.ptr : number);
    if (mDisplay.showPlus && rounded > 0.0)
        text.insert(text.begin(), '+');
    std::string unit = std::string(prefix) + mDisplay.unit;
    if (!unit.empty())
        text += (mDisplay.unitSpace ? " " : "") + unit;
    return CutToRoom(text, room);
}

std::int32_t CPluginControl_Continuous::StepsForStepSize(double minimum, double maximum, double step) {
    if (!(step > 0.0) || !std::isfinite(step))
        return 0;
    double steps = std::fabs(maximum - minimum) / step;
    return steps < 2147483647.0 ? std::int32_t(std::lround(steps)) : 2147483647;
}
