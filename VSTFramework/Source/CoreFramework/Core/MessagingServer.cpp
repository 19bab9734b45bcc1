/*
 * Keeps message classes, their subscriptions and posted messages in singly linked lists of records
 * that it allocates and frees itself. Deliver calls a class's subscribers at once, while Enqueue
 * stores a message that FlushQueue later passes through Deliver. Classes and subscriptions are
 * pushed at the head of their lists, messages at the tail. Handlers may call back into the server,
 * so records are unlinked before a callback runs, and freed after it. Handles are raw record
 * pointers, and apart from DestroyMsgClass the methods read a class handle without looking it up,
 * so it must still be live.
 */
#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"

namespace {

void Suspend(std::int32_t& counter, bool suspend) {
    // The counter stays at zero or above. After a stray false at 0, the next true gives 1 and
    // suspends; without the clamp it would go from -1 to 0 and suspend nothing.
    counter += suspend ? 1 : -1;
    if (counter < 0)
        counter = 0;
}

} // namespace

MessagingServer::~MessagingServer() {
    while (MsgPosted* message = mQueueHead) {
        mQueueHead = message->next;
        FreePosted(message);
    }
    // Handlers called below may post again, and Enqueue would write through a tail that still
    // pointed at a freed message.
    mQueueTail = nullptr;
    while (mClasses) {
        try {
            DestroyMsgClass(mClasses);
        } catch (...) {
            // A handler threw while hearing of its class's end; the class is still torn down.
            MsgClassRecord* cls = mClasses;
            // The subscription whose handler threw is already unlinked and freed. The others are
            // released without being called, so no further handler can throw here.
            while (MsgSubscription* sub = cls->subscriptions) {
                cls->subscriptions = sub->next;
                if (sub->release)
                    sub->release(sub, sub->target, sub->subRef);
                delete sub;
            }
            mClasses = cls->next;
            delete cls;
        }
    }
}

MsgClassId MessagingServer::CreateMsgClass(std::int32_t ownerKey) {
    MsgClassRecord* cls = new MsgClassRecord{};
    cls->ownerKey = ownerKey;
    cls->next = mClasses;
    mClasses = cls;
    return cls;
}

bool MessagingServer::HasMsgClass(MsgClassId msgClass) const {
    for (const MsgClassRecord* cls = mClasses; cls; cls = cls->next)
        if (cls == msgClass)
            return true;
    return false;
}

void MessagingServer::DestroyMsgClass(MsgClassId msgClass) {
    if (!msgClass)
        return;
    // A foreign handle is refused before it is read.
    if (!HasMsgClass(msgClass))
        throw BadMsgClassId();
    while (MsgSubscription* sub = msgClass->subscriptions) {
        // Suspension decides only whether the callback runs; the release hook below is called
        // either way.
        const bool active = sub->suspendCount <= 0 && msgClass->suspendCount <= 0;
        msgClass->subscriptions = sub->next;
        --msgClass->subscriptionCount;
        // Unlinked first, so a handler that throws or unsubscribes leaves nothing half linked.
        struct Free {
            MsgSubscription* sub;
            // Runs after the callback, on return or on a throw, because the handler may still read
            // the subscription's user data through its handle.
            ~Free() {
                if (sub->release)
                    sub->release(sub, sub->target, sub->subRef);
                delete sub;
            }
        } free{sub};
        if (active)
            sub->callback(sub, sub->target, sub->subRef, msgClass, kMsgClassDestroyed, 0, 0);
    }
    for (MsgClassRecord** link = &mClasses; *link; link = &(*link)->next) {
        if (*link == msgClass) {
            *link = msgClass->next;
            break;
        }
    }
    // Messages still queued for the class would reach a dead record.
    MsgPosted* previous = nullptr;
    // This comes after the callbacks because a handler may have posted to the dying class. With A,
    // B and C queued and B and C belonging to it, A's next ends as null and the tail moves back to
    // A.
    for (MsgPosted* message = mQueueHead; message;) {
        MsgPosted* next = message->next;
        if (message->msgClass == msgClass) {
            (previous ? previous->next : mQueueHead) = next;
            if (mQueueTail == message)
                mQueueTail = previous;
            FreePosted(message);
        } else {
            previous = message;
        }
        message = next;
    }
    delete msgClass;
}

MsgSubscriptionId MessagingServer::Subscribe(MsgClassId msgClass, MsgCallback callback, MsgWord target,
                                             MsgSubRef subRef) {
    MsgSubscription* sub = new MsgSubscription{};
    sub->callback = callback;
    sub->target = target;
    sub->subRef = subRef;
    // Going in at the head keeps the newest first. It also means that a Deliver already walking
    // this list does not reach the new subscription.
    sub->next = msgClass->subscriptions;
    msgClass->subscriptions = sub;
    ++msgClass->subscriptionCount;
    return sub;
}

void MessagingServer::Unsubscribe(MsgClassId msgClass, MsgSubscriptionId subscription) {
    if (!msgClass || !subscription)
        return;
    // The handle is compared before it is read, so one that is not on this list is left untouched.
    // The release hook is not called: it reports only removals made by the server.
    for (MsgSubscription** link = &msgClass->subscriptions; *link; link = &(*link)->next) {
        if (*link == subscription) {
            *link = subscription->next;
            --msgClass->subscriptionCount;
            delete subscription;
            return;
        }
    }
}

void MessagingServer::SuspendMsgClass(MsgClassId msgClass, bool suspend) { Suspend(msgClass->suspendCount, suspend); }

void MessagingServer::SuspendSubscription(MsgSubscriptionId subscription, bool suspend) {
    Suspend(subscription->suspendCount, suspend);
}

void MessagingServer::Deliver(MsgClassId msgClass, MsgCode code, MsgWord a, MsgWord b, MsgSubscriptionId excluded) {
    for (MsgSubscription* sub = msgClass->subscriptions; sub;) {
        // Read before the call: a handler may unsubscribe itself.
        MsgSubscription* next = sub->next;
        // Both counters are read again for each subscription, so a handler that suspends the class
        // silences the rest of this delivery.
        if (sub != excluded && sub->suspendCount <= 0 && msgClass->suspendCount <= 0)
            sub->callback(sub, sub->target, sub->subRef, msgClass, code, a, b);
        sub = next;
    }
}

void MessagingServer::DeliverTo(MsgClassId msgClass, MsgSubscriptionId subscription, MsgCode code, MsgWord a,
                                MsgWord b) {
    // Follows the same suspension rule as Deliver, but does not check that the subscription
    // belongs to the class.
    if (!subscription || subscription->suspendCount > 0 || msgClass->suspendCount > 0)
        return;
    subscription->callback(subscription, subscription->target, subscription->subRef, msgClass, code, a, b);
}

void MessagingServer::Enqueue(MsgClassId msgClass, MsgCode code, MsgWord a, void* payload, bool ownsPayload,
                              MsgSubscriptionId excluded) {
    MsgPosted* message = new MsgPosted{};
    message->flags = ownsPayload ? 1u : 0u;
    message->msgClass = msgClass;
    message->code = code;
    message->a = a;
    message->payload = payload;
    message->excluded = excluded;
    (mQueueTail ? mQueueTail->next : mQueueHead) = message;
    mQueueTail = message;
}

void MessagingServer::FlushQueue() {
    while (MsgPosted* message = mQueueHead) {
        // Unlinked before delivery, so a throwing handler loses only this message.
        mQueueHead = message->next;
        // A handler may post during the delivery below. With the queue now empty, the tail must be
        // null so that Enqueue starts a new list instead of linking to this message.
        if (!mQueueHead)
            mQueueTail = nullptr;
        struct Free {
            MsgPosted* message;
            // The payload lives until the last subscriber has returned. Suspension is tested at
            // delivery, so a message for a suspended class is used up here, not kept.
            ~Free() { FreePosted(message); }
        } free{message};
        Deliver(message->msgClass, message->code, message->a, reinterpret_cast<MsgWord>(message->payload),
                message->excluded);
    }
}

void MessagingServer::FreePosted(MsgPosted* message) {
    // No destructor runs for an owned payload, so it must be plain storage from the global
    // operator new.
    if ((message->flags & 1u) && message->payload)
        ::operator delete(message->payload);
    delete message;
}
