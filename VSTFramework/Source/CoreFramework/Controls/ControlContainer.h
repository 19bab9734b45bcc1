#pragma once
// Collects controls under integer keys, turns their announcements into calls of its hooks and
// republishes every value change on its class 'ccac' (code 0, a = the key). It deletes no
// control: controls belong to whoever created them.
#include <cstdint>
#include <map>

#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"

class GenericControl;

constexpr MsgClassRef kControlContainerMsgClass = 'ccac';

class ControlContainer : public MessagePublisher {
public:
    ControlContainer(PluginServices* services, void* owner = nullptr);
    ~ControlContainer() override;

    // Throws AppFrame::DuplicateEntry for a key already present (the map is unchanged).
    virtual void AddControl(GenericControl* control, std::int32_t key, bool owned);
    virtual GenericControl* GetControl(std::int32_t key) { return LookupControl(key); }
    // Stops following every control and forgets them all (deletes none, calls no hook).
    void RemoveAllControls();

    // Hooks for the owners.
    virtual void OnControlRemoved(std::int32_t /*key*/) {}
    virtual void OnControlValueChanged(std::int32_t /*key*/, std::int32_t /*value*/, GenericControl* /*control*/) {}
    virtual void OnControlMessage(std::int32_t /*key*/, MsgCode /*code*/, MsgWord /*a*/, MsgWord /*b*/) {}

    GenericControl* LookupControl(std::int32_t key) const;
    // The container's subscription to the control of that key (null when none), so that an
    // owner can suspend it while it sets the control itself.
    MsgSubscriptionId GetSubscription(std::int32_t key) const;
    void* GetOwner() const { return mOwner; }
    std::size_t GetControlCount() const { return mEntries.size(); }

private:
    struct Entry {
        GenericControl* control = nullptr;
        MsgSubscriptionId subscription = nullptr;
        bool owned = false;
    };

    static void OnMessage(MsgSubscriptionId subscription, MsgWord target, MsgSubRef subRef, MsgClassId msgClass,
                          MsgCode code, MsgWord a, MsgWord b);

    void* mOwner;
    std::map<std::int32_t, Entry> mEntries;
};
