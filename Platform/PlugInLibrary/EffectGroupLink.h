#pragma once
// The host's view of a process group: answers the host's questions about it and makes its
// instances. Owned by the group.
#include <vector>

#include "Platform/PlugInLibrary/PlugInHostInterface.h"

class CEffectGroup;
class EffectInstanceLink;

class EffectGroupLink final : public PlugInHostAbi::Group {
public:
    EffectGroupLink(CEffectGroup& group, PlugInHostAbi::Engine* engine, bool openedThroughWinPlugInOpen);
    ~EffectGroupLink();

    // Tells the host about the group.
    void Open();
    // Deletes the instances still alive, then tells the host that the group is gone.
    void Close();
    void InstanceDestroyed(EffectInstanceLink* instance);

    const char* GetManufacturerNames() override;
    std::uint32_t GetManufacturerId() override;
    const char* GetPlugInNames() override;
    std::int32_t GetPlugInVersion() override;
    std::int32_t GetNumGroupOptions() override;
    std::int32_t GetGroupOption(std::int32_t index) override;
    bool OpenedThroughWinPlugInOpen() override;
    std::int32_t GetNumTypes() override;
    bool GetTypeInfo(std::int32_t index, PlugInHostAbi::TypeInfo* out) override;
    PlugInHostAbi::Instance* CreateInstance(std::int32_t typeIndex) override;

private:
    CEffectGroup& mGroup;
    PlugInHostAbi::Engine* mEngine;
    bool mOpenedThroughWinPlugInOpen;
    bool mOpen = false;
    std::vector<EffectInstanceLink*> mInstances;
    std::vector<std::vector<const char*>> mTypeTexts;
};
