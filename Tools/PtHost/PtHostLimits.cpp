/*
 * Walks what a group, its types and an instance declare, and collects a sentence for each breach
 * of the limits. CheckGroup and CheckInstance send their names texts through CheckNames and append
 * its findings to their own, so one run reports several problems instead of stopping at the first.
 * Ids are compared within one group or one instance only.
 */
#include "Tools/PtHost/PtHostLimits.h"

#include <set>

#include "Tools/PtHost/PtInstance.h"
#include "Tools/PtHost/PtModule.h"

namespace PtHostLimits {
namespace {

void Append(std::vector<std::string>& to, std::vector<std::string> more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

// An empty text gives a single "has no name" problem and skips the loop. Length is counted in
// bytes, so an accented letter in UTF-8 counts as two.
std::vector<std::string> CheckNames(const std::string& names, const std::string& what) {
    std::vector<std::string> problems;
    if (names.empty())
        problems.push_back(what + " has no name");
    std::size_t start = 0;
    // The bound is <= so that a trailing newline still yields its empty last name. "Long\nShort"
    // gives starts 0 and 5 and ends at 11; "Long\n" gives starts 0 and 5, and the second name is
    // empty and reported.
    while (start <= names.size() && !names.empty()) {
        std::size_t end = names.find('\n', start);
        if (end == std::string::npos)
            end = names.size();
        std::string name = names.substr(start, end - start);
        if (name.empty())
            problems.push_back(what + " has an empty name");
        else if (name.size() > kMaxNameLength)
            problems.push_back(what + ": \"" + name + "\" is longer than 31 characters");
        start = end + 1;
    }
    return problems;
}

std::vector<std::string> CheckGroup(const PtModule& module) {
    std::vector<std::string> problems;
    PlugInHostAbi::Group* group = module.GetGroup();
    if (!group)
        return {"the module has no process group"};
    // A null names pointer is turned into empty text, since a std::string must not be built from
    // null.
    Append(problems, CheckNames(group->GetManufacturerNames() ? group->GetManufacturerNames() : "", "the maker"));
    Append(problems, CheckNames(group->GetPlugInNames() ? group->GetPlugInNames() : "", "the plug-in"));
    std::set<std::uint32_t> ids;
    for (const PtModule::TypeDescription& type : module.GetTypes()) {
        std::string what = "type " + std::to_string(type.index);
        Append(problems, CheckNames(type.info.names ? type.info.names : "", what));
        // insert answers false in second when the id is already in the set, so the later type is
        // the one reported.
        if (!ids.insert(type.info.typeId).second)
            problems.push_back(what + " repeats the id of another type");
        if (!type.info.hasProcessCreator)
            problems.push_back(what + " cannot make instances");
    }
    if (ids.empty())
        problems.push_back("the group declares no effect type");
    return problems;
}

// Going over the control limit is reported once, and the controls are still checked one by one.
std::vector<std::string> CheckInstance(const PtInstance& instance) {
    std::vector<std::string> problems;
    if (instance.GetNumControls() > kMaxControls)
        problems.push_back("more than 1024 controls");
    std::set<std::uint32_t> ids;
    // Controls are numbered from 1. One that cannot be described comes back with empty names and
    // so shows up as having no name.
    for (std::int32_t n = 1; n <= instance.GetNumControls(); ++n) {
        PtInstance::ControlDescription control = instance.DescribeControl(n);
        std::string what = "control " + std::to_string(n);
        Append(problems, CheckNames(control.names, what));
        if (!ids.insert(control.id).second)
            problems.push_back(what + " repeats the id of another control");
    }
    // A meter has one name, which is not split at newlines.
    for (const PtInstance::MeterDescription& meter : instance.GetMeters())
        if (meter.name.empty() || meter.name.size() > kMaxNameLength)
            problems.push_back("meter \"" + meter.name + "\" has no name or one longer than 31 characters");
    return problems;
}

} // namespace PtHostLimits
