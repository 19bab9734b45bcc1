/*
 * Maps each ref to the class handle the messaging server made for it, and turns calls by ref into
 * server calls by handle. Publish adds the pair; Send, Post and Suspend look the handle up through
 * GetMsgClassId, so an unpublished ref throws BadMsgClassRef before the server acts. Unpublish and
 * the destructor drop the map entry before the server destroys the class, so a handler hearing of
 * the end already finds the ref gone.
 */
#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"

#include <stdexcept>

MessagePublisher::MessagePublisher(PluginServices* services) : PluginServicesClient(services) {}

MessagePublisher::~MessagePublisher() {
    // Handler exceptions cannot leave a destructor; the classes go regardless.
    while (!mClasses.empty()) {
        const auto first = mClasses.begin();
        const MsgClassId id = first->second;
        mClasses.erase(first);
        try {
            GetMessagingServer()->DestroyMsgClass(id);
        } catch (...) {
        }
    }
}

MsgClassId MessagePublisher::Publish(MsgClassRef ref) {
    if (mClasses.count(ref))
        throw std::invalid_argument("MessagePublisher::Publish: msgClassRef is not unique.");
    MessagingServer* server = GetMessagingServer();
    // The map slot is taken before the class is created, so a failed map allocation cannot leave a
    // class in the server that no ref leads to.
    auto inserted = mClasses.emplace(ref, nullptr).first;
    try {
        inserted->second = server->CreateMsgClass(ref);
    } catch (...) {
        mClasses.erase(inserted);
        throw;
    }
    return inserted->second;
}

void MessagePublisher::Unpublish(MsgClassRef ref) {
    const MsgClassId id = GetMsgClassId(ref);
    mClasses.erase(ref);
    GetMessagingServer()->DestroyMsgClass(id);
}

void MessagePublisher::Send(MsgClassRef ref, MsgCode code, MsgWord a, MsgWord b, MsgSubscriptionId excluded) {
    GetMessagingServer()->Deliver(GetMsgClassId(ref), code, a, b, excluded);
}

void MessagePublisher::Post(MsgClassRef ref, MsgCode code, MsgWord a, void* payload, bool ownsPayload) {
    // An unknown ref throws before anything is queued, and the payload then stays with the caller.
    GetMessagingServer()->Enqueue(GetMsgClassId(ref), code, a, payload, ownsPayload, nullptr);
}

void MessagePublisher::Suspend(bool suspend, MsgClassRef ref) {
    GetMessagingServer()->SuspendMsgClass(GetMsgClassId(ref), suspend);
}

MsgClassId MessagePublisher::GetMsgClassId(MsgClassRef ref) const {
    const auto found = mClasses.find(ref);
    if (found == mClasses.end())
        throw BadMsgClassRef();
    return found->second;
}

void MessagePublisher::UnpublishAll() {
    while (!mClasses.empty())
        Unpublish(mClasses.begin()->first);
}
