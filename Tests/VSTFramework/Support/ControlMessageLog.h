/*
 * Subscribes at construction; the static Record then appends each delivery to the public entries,
 * from which Codes and Values pick what a test compares. If the class goes first, its destroyed
 * message clears the subscription instead of being logged.
 */
#pragma once
// Records the messages delivered on a message class, in order.
#include <vector>

#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"

class ControlMessageLog {
public:
    struct Entry {
        MsgCode code;
        MsgWord a;
        MsgWord b;
        bool operator==(const Entry&) const = default;
    };

    ControlMessageLog(MessagingServer* server, MsgClassId msgClass) : mServer(server), mClass(msgClass) {
        mSubscription = server->Subscribe(msgClass, &Record, reinterpret_cast<MsgWord>(this), 0);
    }
    ~ControlMessageLog() {
        // A subscription can be given back only while its class exists. The server is asked here,
        // so it must outlive a log that is still subscribed.
        if (mSubscription && mServer->HasMsgClass(mClass))
            mServer->Unsubscribe(mClass, mSubscription);
    }
    // The server holds this object's address as the subscription target, so a copy would share a
    // subscription it never made.
    ControlMessageLog(const ControlMessageLog&) = delete;
    ControlMessageLog& operator=(const ControlMessageLog&) = delete;

    std::vector<MsgCode> Codes() const {
        std::vector<MsgCode> codes;
        for (const Entry& e : entries)
            codes.push_back(e.code);
        return codes;
    }
    // The values announced with 0x20000, in order.
    std::vector<MsgWord> Values() const {
        std::vector<MsgWord> values;
        for (const Entry& e : entries)
            if (e.code == kMsgControlValueChanged)
                values.push_back(e.a);
        return values;
    }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    static void Record(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord a, MsgWord b) {
        auto* self = reinterpret_cast<ControlMessageLog*>(target);
        if (code == kMsgClassDestroyed)
            self->mSubscription = nullptr;
        else
            self->entries.push_back({code, a, b});
    }

    MessagingServer* mServer;
    MsgClassId mClass;
    MsgSubscriptionId mSubscription = nullptr;
};
