/*
 * Makes a set of buttons exclusive by reacting to each member's value change. The changed member
 * reaches OnControlValueChanged, which switches the others off with their subscriptions suspended,
 * and then the group takes the member's key as its value. The map holds plain pointers that this
 * class doesn't delete; OnControlRemoved drops an entry so that it is no longer set.
 */
#include "VSTFramework/Source/CoreFramework/Controls/RadioControlGroup.h"

#include <limits>

#include "VSTFramework/Source/CoreFramework/Controls/GraphicControl.h"

namespace {
// Lifts a suspension however the set ends.
class SuspendScope {
public:
    SuspendScope(MessagingServer* server, MsgSubscriptionId subscription) : mServer(server), mSub(subscription) {
        // A null subscription is skipped here and in the destructor, so the two calls stay paired.
        if (mSub)
            mServer->SuspendSubscription(mSub, true);
    }
    ~SuspendScope() {
        if (mSub)
            mServer->SuspendSubscription(mSub, false);
    }
    SuspendScope(const SuspendScope&) = delete;
    SuspendScope& operator=(const SuspendScope&) = delete;

private:
    MessagingServer* mServer;
    MsgSubscriptionId mSub;
};
} // namespace

RadioControlGroup::RadioControlGroup(PluginServices* services, void* owner)
    : GenericControl(services, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0,
                     0),
      ControlContainer(services, owner) {}

void RadioControlGroup::SetMemberQuietly(std::int32_t key, GenericControl* member, std::int32_t value) {
    // Must be a named local: it has to outlive SetValue, or the group would react to its own
    // change.
    SuspendScope suspended(GenericControl::GetMessagingServer(), GetSubscription(key));
    member->SetValue(value);
}

void RadioControlGroup::AddButton(GraphicControl* button, std::int32_t key) {
    GenericControl* member = button;
    AddControl(member, key, true);
    mMembers[key] = member;
    // With any other key the new button keeps the value it came with.
    if (GetValue() != key)
        return;
    for (const auto& [memberKey, control] : mMembers)
        SetMemberQuietly(memberKey, control, memberKey == key ? 1 : 0);
}

void RadioControlGroup::OnControlValueChanged(std::int32_t key, std::int32_t, GenericControl* control) {
    const auto changed = mMembers.find(key);
    if (changed == mMembers.end())
        return;
    GenericControl* member = changed->second;
    (void)control;
    for (const auto& [memberKey, other] : mMembers)
        if (memberKey != key)
            SetMemberQuietly(memberKey, other, 0);
    bool anyOn = false;
    for (const auto& entry : mMembers)
        anyOn = anyOn || entry.second->GetValue() != 0;
    // Nothing on means that the lit button was switched off, so it is lit again. With keys 1 and 2
    // and 1 lit, turning 1 off relights 1, while turning 2 on clears 1 and makes the value 2.
    if (!anyOn)
        SetMemberQuietly(key, member, 1);
    if (member->GetValue() != 0)
        SetGroupValue(key);
}

void RadioControlGroup::OnControlRemoved(std::int32_t key) { mMembers.erase(key); }

// The qualified call bypasses the override below, which would light the member again.
void RadioControlGroup::SetGroupValue(std::int32_t key) { GenericControl::SetValue(key); }

void RadioControlGroup::LightMember(std::int32_t key) {
    const auto found = mMembers.find(key);
    if (found != mMembers.end())
        found->second->SetValue(1);
}

void RadioControlGroup::SetValue(std::int32_t key) {
    // Not suspended, so the change can run OnControlValueChanged and clear the others. An unknown
    // key lights nothing, yet the group still takes it.
    LightMember(key);
    GenericControl::SetValue(key);
}

void RadioControlGroup::SetValueSilently(std::int32_t key) {
    LightMember(key);
    GenericControl::SetValueSilently(key);
}
