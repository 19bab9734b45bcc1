#pragma once
// Keeps exactly one of its buttons on; the group's value is the key of that button. Pressing
// the lit button again leaves it lit.
#include <cstdint>
#include <map>

#include "VSTFramework/Source/CoreFramework/Controls/ControlContainer.h"
#include "VSTFramework/Source/CoreFramework/Controls/GenericControl.h"

class GraphicControl;

class RadioControlGroup : public GenericControl, public ControlContainer {
public:
    RadioControlGroup(PluginServices* services, void* owner = nullptr);
    ~RadioControlGroup() override = default;

    // Lights the member of that key (announcing as a press would), then takes the key.
    void SetValue(std::int32_t key) override;
    // As SetValue, but the group's own final set is silent.
    void SetValueSilently(std::int32_t key) override;

    // The button's value part joins under key; when the group's value is already key, the
    // members are set to show it.
    virtual void AddButton(GraphicControl* button, std::int32_t key);
    // The plain value set of the group itself.
    virtual void SetGroupValue(std::int32_t key);

    void OnControlValueChanged(std::int32_t key, std::int32_t value, GenericControl* control) override;
    void OnControlRemoved(std::int32_t key) override;

    // The group's value class, and (with a ref) the container's 'ccac'.
    using ControlContainer::GetMsgClassId;
    using GenericControl::GetMsgClassId;
    using GenericControl::GetServices;

private:
    // Sets a member without the group hearing of it.
    void SetMemberQuietly(std::int32_t key, GenericControl* member, std::int32_t value);
    void LightMember(std::int32_t key);

    std::map<std::int32_t, GenericControl*> mMembers;
};
