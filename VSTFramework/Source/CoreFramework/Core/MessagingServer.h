#pragma once
// The per-instance registry of message classes, their subscriptions and the queue of posted
// messages. Synchronous delivery runs in the caller's thread; nothing here locks.
//
// Order is behaviour: a class's newest subscription is served first, posted messages oldest
// first. Words that may carry a pointer (target, b, user data) are pointer-sized.
#include <cstdint>

#include "VSTFramework/Source/AppFrameExceptions.h"

using MsgCode = std::uint32_t;
using MsgWord = std::intptr_t;
using MsgClassRef = std::int32_t; // four-character key of a publisher's class ('cfg ')
using MsgSubRef = std::int32_t;   // a subscriber's own key for one of its subscriptions

struct MsgClassRecord;
struct MsgSubscription;
struct MsgPosted;
using MsgClassId = MsgClassRecord*;
using MsgSubscriptionId = MsgSubscription*;

using MsgCallback = void (*)(MsgSubscriptionId subscription, MsgWord target, MsgSubRef subRef, MsgClassId msgClass,
                             MsgCode code, MsgWord a, MsgWord b);
// Told, suspended or not, that the server frees a subscription because its class is destroyed,
// so that the subscriber forgets its handle.
using MsgReleaseHook = void (*)(MsgSubscriptionId subscription, MsgWord target, MsgSubRef subRef);

// The class is being destroyed (a = b = 0).
constexpr MsgCode kMsgClassDestroyed = 0xFFFF8000u;
// Control codes.
constexpr MsgCode kMsgControlValueChanged = 0x20000u;
constexpr MsgCode kMsgControlPressBegan = 0x20001u;
constexpr MsgCode kMsgControlPressEnded = 0x20002u;
constexpr MsgCode kMsgControlDragged = 0x20003u;
// A frame is being destroyed (b = the frame).
constexpr MsgCode kMsgFrameDestroyed = 6u;

struct MsgSubscription {
    MsgSubscription* next;
    std::int32_t suspendCount;
    MsgCallback callback;
    MsgWord target;
    MsgWord userData;
    MsgSubRef subRef;
    MsgReleaseHook release;
};

struct MsgClassRecord {
    MsgClassRecord* next;
    std::int32_t suspendCount;
    MsgSubscription* subscriptions;
    std::uint32_t subscriptionCount;
    std::int32_t ownerKey;
};

struct MsgPosted {
    MsgPosted* next;
    std::uint32_t flags; // bit 0: the queue owns the payload
    MsgClassId msgClass;
    MsgCode code;
    MsgWord a;
    void* payload; // delivered as b
    MsgSubscriptionId excluded;
};

class MessagingServer {
public:
    // DestroyMsgClass of a class that is not in this server.
    class BadMsgClassId : public AppFrame::Exception {
    public:
        ~BadMsgClassId() override = default;
    };

    MessagingServer() = default;
    // Destroys every class still here (newest first; subscribers hear kMsgClassDestroyed) and
    // discards the queue undelivered.
    virtual ~MessagingServer();

    MessagingServer(const MessagingServer&) = delete;
    MessagingServer& operator=(const MessagingServer&) = delete;

    MsgClassId CreateMsgClass(std::int32_t ownerKey);
    void DestroyMsgClass(MsgClassId msgClass);

    MsgSubscriptionId Subscribe(MsgClassId msgClass, MsgCallback callback, MsgWord target, MsgSubRef subRef);
    // A null handle, or one not subscribed to the class, is ignored.
    void Unsubscribe(MsgClassId msgClass, MsgSubscriptionId subscription);

    void SetSubscriptionUserData(MsgSubscriptionId subscription, MsgWord data) { subscription->userData = data; }
    MsgWord GetSubscriptionUserData(MsgSubscriptionId subscription) const { return subscription->userData; }
    void SetSubscriptionReleaseHook(MsgSubscriptionId subscription, MsgReleaseHook hook) {
        subscription->release = hook;
    }

    // Nesting: each true needs a false; extra falses are ignored.
    void SuspendMsgClass(MsgClassId msgClass, bool suspend);
    void SuspendSubscription(MsgSubscriptionId subscription, bool suspend);

    // Synchronous delivery, newest subscription first; handler exceptions propagate.
    void Deliver(MsgClassId msgClass, MsgCode code, MsgWord a, MsgWord b, MsgSubscriptionId excluded = nullptr);
    void DeliverTo(MsgClassId msgClass, MsgSubscriptionId subscription, MsgCode code, MsgWord a, MsgWord b);

    // Queues a message for the next FlushQueue (oldest first). An owned payload is freed with the
    // plain global delete after delivery.
    void Enqueue(MsgClassId msgClass, MsgCode code, MsgWord a, void* payload, bool ownsPayload,
                 MsgSubscriptionId excluded = nullptr);
    // Delivers the queue, including messages posted while it runs.
    void FlushQueue();

    bool HasMsgClass(MsgClassId msgClass) const;
    bool IsQueueEmpty() const { return mQueueHead == nullptr; }

private:
    static void FreePosted(MsgPosted* message);

    MsgClassRecord* mClasses = nullptr;
    MsgPosted* mQueueHead = nullptr;
    MsgPosted* mQueueTail = nullptr;
};
