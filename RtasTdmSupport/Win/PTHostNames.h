#pragma once
// The names Pro Tools shows for a parameter: several, longest first, separated by line breaks,
// trailing spaces included; "<n/a>" for an id without names.
#include <cstdint>
#include <string>

namespace PTHostNames {

std::string ForParameter(std::uint32_t id);

} // namespace PTHostNames
