#pragma once
// The module's process group: the maker, the plug-in and its effect types. The plug-in derives
// from it, fills in its names and types, and starts the library with Initialize, which calls
// CreateEffectTypes and then makes the group known to the host.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/CEffectType.h"

class EffectGroupLink;

// Set by the module while it is being opened through its exported WinPlugInOpen entry.
extern bool gPlugInOpenedThroughWinPlugInOpen;

class CEffectGroup {
public:
    CEffectGroup();
    // Any instance still alive is deleted, then the host hears that the group is gone.
    virtual ~CEffectGroup();

    void DefineManufacturerNamesAndID(const char* names, OSType id);
    void DefinePlugInNamesAndVersion(const char* names, std::int32_t version);
    void AddGroupOption(std::int32_t option);
    // Takes the type over.
    void AddEffectType(CEffectType* type);

    // Runs once; later calls answer 0 and do nothing.
    ComponentResult Initialize();

    const std::string& GetManufacturerNames() const { return mManufacturerNames; }
    OSType GetManufacturerId() const { return mManufacturerId; }
    const std::string& GetPlugInNames() const { return mPlugInNames; }
    std::int32_t GetPlugInVersion() const { return mPlugInVersion; }
    const std::vector<std::int32_t>& GetGroupOptions() const { return mGroupOptions; }
    std::int32_t GetNumEffectTypes() const { return std::int32_t(mTypes.size()); }
    const CEffectType* GetEffectType(std::int32_t index) const;

    CEffectGroup(const CEffectGroup&) = delete;
    CEffectGroup& operator=(const CEffectGroup&) = delete;

protected:
    // Hook: add the effect types.
    virtual void CreateEffectTypes();

private:
    std::string mManufacturerNames;
    OSType mManufacturerId = 0;
    std::string mPlugInNames;
    std::int32_t mPlugInVersion = 0;
    std::vector<std::int32_t> mGroupOptions;
    std::vector<std::unique_ptr<CEffectType>> mTypes;
    bool mInitialized = false;
    std::unique_ptr<EffectGroupLink> mLink;
};
