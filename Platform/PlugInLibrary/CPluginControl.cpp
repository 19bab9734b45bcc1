#include "Platform/PlugInLibrary/CPluginControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

std::int32_t ClampPosition(std::int64_t position) {
    return std::int32_t(std::clamp<std::int64_t>(position, 0, PlugInLib::kControlValueMax));
}

std::int32_t ToPosition(double normalised) {
    if (!(normalised > 0.0)) // also NaN
        return 0;
    if (normalised >= 1.0)
        return PlugInLib::kControlValueMax;
    return ClampPosition(std::llround(normalised * PlugInLib::kControlValueMax));
}

} // namespace

CPluginControl::CPluginControl(OSType id, const char* names, bool automatable)
    : mId(id), mNames(names ? names : ""), mAutomatable(automatable) {}

CPluginControl::~CPluginControl() = default;

std::int32_t CPluginControl::GetDefaultValue() const { return mDefault; }

bool CPluginControl::IsAutomatable() const { return mAutomatable; }

void CPluginControl::SetValue(std::int32_t value) { mValue.store(ClampPosition(value), std::memory_order_relaxed); }

std::int32_t CPluginControl::GetValue() const { return mValue.load(std::memory_order_relaxed); }

std::int32_t CPluginControl::GetOrientation() const { return 0; }

bool CPluginControl::ConvertStringToValue(const char* text, std::int32_t* value) const {
    double number = 0.0;
    if (!value || !ReadNumber(text, &number, nullptr))
        return false;
    // Bounded before the conversion, which would wrap a huge typed number.
    *value = GetType() == PlugInLib::kControlTypeDiscrete
                 ? ConvertDiscreteToControl(std::int32_t(std::clamp(std::round(number), -2147483648.0, 2147483647.0)))
                 : ConvertContinuousToControl(number);
    return true;
}

bool CPluginControl::ReadNumber(const char* text, double* number, const char** rest) {
    if (!text)
        return false;
    while (*text == ' ')
        ++text;
    if (*text == '+')
        ++text;
    auto [end, error] = std::from_chars(text, text + std::strlen(text), *number);
    if (error != std::errc() || !std::isfinite(*number))
        return false;
    while (*end == ' ')
        ++end;
    if (rest)
        *rest = end;
    return true;
}

std::string CPluginControl::GetNameOfLength(std::int32_t room) const {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= mNames.size()) {
        std::size_t end = mNames.find('\n', start);
        if (end == std::string::npos)
            end = mNames.size();
        names.push_back(mNames.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& name : names)
        if (std::int32_t(name.size()) <= room)
            return name;
    return CutToRoom(names.back(), room);
}

std::int32_t CPluginControl::ConvertContinuousToControl(double value) const {
    return ToPosition(ValueToPosition(value));
}

double CPluginControl::ConvertControlToContinuous(std::int32_t position) const {
    return PositionToValue(double(ClampPosition(position)) / PlugInLib::kControlValueMax);
}

std::int32_t CPluginControl::ConvertDiscreteToControl(std::int32_t value) const {
    return ToPosition(ValueToPosition(double(value)));
}

std::int32_t CPluginControl::ConvertControlToDiscrete(std::int32_t position) const {
    return std::int32_t(std::lround(ConvertControlToContinuous(position)));
}

void CPluginControl::SetDefaultValue(std::int32_t position) {
    mDefault = ClampPosition(position);
    mValue.store(mDefault, std::memory_order_relaxed);
}

std::string CPluginControl::CutToRoom(std::string text, std::int32_t room) {
    if (room <= 0)
        return {};
    if (std::int32_t(text.size()) > room)
        text.resize(std::size_t(room));
    return text;
}
