/*
 * Maps integer keys to controls and the subscriptions held on them. Each subscription carries the
 * container's address and the key, so the static OnMessage can find both again and pass the
 * message to a hook. Value changes are also sent on under the container's own class.
 */
#include "VSTFramework/Source/CoreFramework/Controls/ControlContainer.h"

#include "VSTFramework/Source/CoreFramework/Controls/GenericControl.h"

ControlContainer::ControlContainer(PluginServices* services, void* owner) : MessagePublisher(services), mOwner(owner) {
    Publish(kControlContainerMsgClass);
}

ControlContainer::~ControlContainer() {
    // An exception leaving a destructor would end the program, so whatever the server throws stops
    // here.
    try {
        MessagingServer* server = GetMessagingServer();
        for (const auto& [key, entry] : mEntries)
            server->Unsubscribe(entry.control->GetMsgClassId(), entry.subscription);
        mEntries.clear();
        if (IsPublished(kControlContainerMsgClass))
            Unpublish(kControlContainerMsgClass);
    } catch (...) {
    }
}

void ControlContainer::AddControl(GenericControl* control, std::int32_t key, bool owned) {
    // Checked before subscribing, so a refused duplicate leaves no subscription behind.
    if (mEntries.count(key))
        throw AppFrame::DuplicateEntry();
    Entry entry;
    entry.control = control;
    entry.owned = owned;
    entry.subscription = GetMessagingServer()->Subscribe(control->GetMsgClassId(), &ControlContainer::OnMessage,
                                                         reinterpret_cast<MsgWord>(this), key);
    mEntries.emplace(key, entry);
}

void ControlContainer::RemoveAllControls() {
    MessagingServer* server = GetMessagingServer();
    // Each pass copies the first entry and erases it before unsubscribing. Starting again from
    // begin() keeps no iterator across the server call.
    while (!mEntries.empty()) {
        const auto first = mEntries.begin();
        const Entry entry = first->second;
        mEntries.erase(first);
        server->Unsubscribe(entry.control->GetMsgClassId(), entry.subscription);
    }
}

GenericControl* ControlContainer::LookupControl(std::int32_t key) const {
    const auto found = mEntries.find(key);
    return found == mEntries.end() ? nullptr : found->second.control;
}

MsgSubscriptionId ControlContainer::GetSubscription(std::int32_t key) const {
    const auto found = mEntries.find(key);
    return found == mEntries.end() ? nullptr : found->second.subscription;
}

void ControlContainer::OnMessage(MsgSubscriptionId, MsgWord target, MsgSubRef key, MsgClassId, MsgCode code, MsgWord a,
                                 MsgWord b) {
    auto* container = reinterpret_cast<ControlContainer*>(target);
    switch (code) {
    case kMsgClassDestroyed:
        // The control is going away; the server frees the subscription itself.
        container->mEntries.erase(key);
        // The entry is already gone here, so in this hook LookupControl returns null for the key
        // and the key is free for a new control.
        container->OnControlRemoved(key);
        break;
    case kMsgControlValueChanged:
        // The hook runs first, so the owner has handled the value before the container's
        // subscribers hear of the key.
        container->OnControlValueChanged(key, static_cast<std::int32_t>(a), reinterpret_cast<GenericControl*>(b));
        container->Send(kControlContainerMsgClass, 0, key, 0);
        break;
    default:
        container->OnControlMessage(key, code, a, b);
        break;
    }
}
