#pragma once
// What a VST module's meta class adds for the host: its plug-in category and unique id.
#include <cstdint>

class VSTPluginMetaClassInterface {
public:
    virtual ~VSTPluginMetaClassInterface() = default;

    // A VST plug-in category (1 = effect).
    virtual std::int32_t GetPlugCategory() = 0;
    // The module's four-character id as hosts file it.
    virtual std::int32_t GetUniqueId() = 0;
};
