#pragma once
// The limits this host puts on what a module declares: each of several names at most 31
// characters (31 for meters too), at least one name, unique ids, at most 1024 controls. Each
// check answers the problems it found, empty when there are none.
#include <string>
#include <vector>

class PtModule;
class PtInstance;

namespace PtHostLimits {

constexpr std::size_t kMaxNameLength = 31;
constexpr int kMaxControls = 1024;

// The names of a names text ("Long\nShort"), checked for count and length.
std::vector<std::string> CheckNames(const std::string& names, const std::string& what);
std::vector<std::string> CheckGroup(const PtModule& module);
std::vector<std::string> CheckInstance(const PtInstance& instance);

} // namespace PtHostLimits
