#pragma once
// The names Pro Tools shows for a parameter: several, longest first, separated by line breaks,
// trailing spaces included; "<n/a>" for an id without names. They are this host's vocabulary,
// short forms fitted to its displays, so they live with the binding and not in the product's
// table; the host control tests check that every record has them.
#include <cstdint>
#include <string>

namespace PTHostNames {

std::string ForParameter(std::uint32_t id);

} // namespace PTHostNames
