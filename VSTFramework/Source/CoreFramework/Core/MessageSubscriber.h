#pragma once
// Subscribes member functions of an owner T (which derives publicly from MessageSubscriber<T>) to
// message classes, each subscription named by the owner's own subRef. While a handler runs, the
// message's words are in CurrentSubRef(), CurrentMsgClassId(), CurrentA() and CurrentB().
#include <map>

#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/PluginServicesClient.h"

template <typename T>
class MessageSubscriber : public PluginServicesClient {
public:
    using Handler = void (T::*)(MsgCode code);

    // A subRef that is already in use.
    class BadSubRef : public AppFrame::BadParameter {
    public:
        ~BadSubRef() override = default;
    };

    explicit MessageSubscriber(PluginServices* services) : PluginServicesClient(services) {}

    virtual ~MessageSubscriber() {
        while (!mEntries.empty())
            Unsubscribe(mEntries.begin()->first);
    }

    MessageSubscriber(const MessageSubscriber&) = delete;
    MessageSubscriber& operator=(const MessageSubscriber&) = delete;

    void Subscribe(MsgClassId msgClass, MsgSubRef subRef, Handler handler, bool replace = false) {
        if (mEntries.count(subRef)) {
            if (!replace)
                throw BadSubRef();
            Unsubscribe(subRef);
        }
        MessagingServer* server = GetMessagingServer();
        Entry& entry = mEntries[subRef];
        entry.subRef = subRef;
        entry.msgClass = msgClass;
        entry.handler = handler;
        try {
            entry.subscription = server->Subscribe(msgClass, &Dispatch, reinterpret_cast<MsgWord>(this), subRef);
        } catch (...) {
            mEntries.erase(subRef);
            throw;
        }
        server->SetSubscriptionUserData(entry.subscription, reinterpret_cast<MsgWord>(&entry));
        server->SetSubscriptionReleaseHook(entry.subscription, &Release);
    }

    // An unknown subRef is ignored.
    void Unsubscribe(MsgSubRef subRef) {
        const auto found = mEntries.find(subRef);
        if (found == mEntries.end())
            return;
        const Entry entry = found->second;
        mEntries.erase(found);
        GetMessagingServer()->Unsubscribe(entry.msgClass, entry.subscription);
    }

    bool IsSubscribed(MsgSubRef subRef) const { return mEntries.count(subRef) != 0; }

    // The server's handle of a subscription (null when not subscribed): lets an owner exclude
    // or suspend its own subscription.
    MsgSubscriptionId GetSubscription(MsgSubRef subRef) const {
        const auto found = mEntries.find(subRef);
        return found == mEntries.end() ? nullptr : found->second.subscription;
    }

    MsgSubRef CurrentSubRef() const { return mCurrentSubRef; }
    MsgClassId CurrentMsgClassId() const { return mCurrentMsgClass; }
    MsgWord CurrentA() const { return mCurrentA; }
    MsgWord CurrentB() const { return mCurrentB; }

protected:
    MsgSubRef mCurrentSubRef = 0;
    MsgClassId mCurrentMsgClass = nullptr;
    MsgWord mCurrentA = 0;
    MsgWord mCurrentB = 0;

private:
    struct Entry {
        MsgSubRef subRef = 0;
        MsgSubscriptionId subscription = nullptr;
        MsgClassId msgClass = nullptr;
        Handler handler = nullptr;
    };

    static void Dispatch(MsgSubscriptionId subscription, MsgWord target, MsgSubRef subRef, MsgClassId msgClass,
                         MsgCode code, MsgWord a, MsgWord b) {
        auto* self = reinterpret_cast<MessageSubscriber*>(target);
        T* owner = dynamic_cast<T*>(self);
        const Entry* entry =
            reinterpret_cast<const Entry*>(self->GetMessagingServer()->GetSubscriptionUserData(subscription));
        self->mCurrentSubRef = subRef;
        self->mCurrentMsgClass = msgClass;
        self->mCurrentA = a;
        self->mCurrentB = b;
        // The server frees the subscription of a dying class itself; read the handler first.
        const Handler handler = entry ? entry->handler : nullptr;
        if (code == kMsgClassDestroyed)
            self->Forget(subscription, subRef);
        if (owner && handler)
            (owner->*handler)(code);
    }

    // Also reached when the class dies while this subscription or its class is suspended.
    static void Release(MsgSubscriptionId subscription, MsgWord target, MsgSubRef subRef) {
        reinterpret_cast<MessageSubscriber*>(target)->Forget(subscription, subRef);
    }

    void Forget(MsgSubscriptionId subscription, MsgSubRef subRef) {
        const auto found = mEntries.find(subRef);
        if (found != mEntries.end() && found->second.subscription == subscription)
            mEntries.erase(found);
    }

    std::map<MsgSubRef, Entry> mEntries;
};
