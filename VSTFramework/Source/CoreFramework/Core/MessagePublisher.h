#pragma once
// Base of objects that own message classes, each keyed by a four-character msgClassRef.
#include <map>

#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/PluginServicesClient.h"

class MessagePublisher : public PluginServicesClient {
public:
    // A msgClassRef that this publisher does not publish.
    class BadMsgClassRef : public AppFrame::BadParameter {
    public:
        ~BadMsgClassRef() override = default;
    };

    explicit MessagePublisher(PluginServices* services);
    // Unpublishes every class still published; their subscribers hear kMsgClassDestroyed.
    virtual ~MessagePublisher();

    MessagePublisher(const MessagePublisher&) = delete;
    MessagePublisher& operator=(const MessagePublisher&) = delete;

    // Throws std::invalid_argument for a ref this publisher already publishes.
    virtual MsgClassId Publish(MsgClassRef ref);
    virtual void Unpublish(MsgClassRef ref);
    virtual void Send(MsgClassRef ref, MsgCode code, MsgWord a, MsgWord b, MsgSubscriptionId excluded = nullptr);
    virtual void Post(MsgClassRef ref, MsgCode code, MsgWord a, void* payload, bool ownsPayload);
    virtual void Suspend(bool suspend, MsgClassRef ref);

    MsgClassId GetMsgClassId(MsgClassRef ref) const;
    bool IsPublished(MsgClassRef ref) const { return mClasses.count(ref) != 0; }
    void UnpublishAll();

private:
    std::map<MsgClassRef, MsgClassId> mClasses;
};
