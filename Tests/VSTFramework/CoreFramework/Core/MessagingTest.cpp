/*
 * Checks how messages travel from a publisher through the messaging server to its subscribers: the
 * order of delivery, suspension, queued messages and the end of a message class. Listeners of one
 * test append to a shared log, so the order across listeners can be read from it. Flags on a
 * Listener make it unsubscribe, subscribe another, post or throw inside its own callback, which
 * changes the server's state in the middle of a delivery. Send and DeliverTo call handlers at
 * once, while Post and Enqueue wait for FlushQueue. The fixture works through a publisher, the
 * MessagingServerTest cases on the server directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/PluginServices.h"

namespace {

struct Heard {
    std::string who;
    MsgCode code;
    MsgWord a;
    MsgWord b;
};

// Holds the log by reference, so the log must outlive the listener. The handler receives only the
// code and reads the rest of the message through the Current... calls, during the delivery.
class Listener : public MessageSubscriber<Listener> {
public:
    Listener(PluginServices* services, std::string name, std::vector<Heard>& log)
        : MessageSubscriber<Listener>(services), mName(std::move(name)), mLog(log) {}

    void OnMessage(MsgCode code) {
        // Logged before anything else, so a message also counts as heard when the handler goes on
        // to throw.
        mLog.push_back({mName, code, CurrentA(), CurrentB()});
        if (unsubscribeSelf)
            Unsubscribe(CurrentSubRef());
        if (throwOn == code)
            throw std::runtime_error("handler failed");
        // The pointer is cleared before the call, so this happens once. A second message would
        // otherwise subscribe the other listener again under the used ref 1, which throws.
        if (subscribeOther)
            std::exchange(subscribeOther, nullptr)->Subscribe(CurrentMsgClassId(), 1, &Listener::OnMessage);
        // Cleared before posting, because message 99 comes back to this same handler within the
        // same flush. Without that, each delivery would post another and the flush would not end.
        if (repost)
            std::exchange(repost, nullptr)->Post('test', 99, 0, nullptr, false);
    }

    bool unsubscribeSelf = false;
    // OnMessage compares this with every code, 0 included, so tests give their messages nonzero
    // codes unless they want the throw.
    MsgCode throwOn = 0;
    Listener* subscribeOther = nullptr;
    MessagePublisher* repost = nullptr;

private:
    std::string mName;
    std::vector<Heard>& mLog;
};

class MessagingTest : public ::testing::Test {
protected:
    MessagingTest() : publisher(&services) { msgClass = publisher.Publish('test'); }

    // The unique_ptr keeps a listener at its address while the vector grows, so references
    // returned earlier stay valid. Each listener uses sub ref 1, which is unique only within that
    // listener.
    Listener& Add(const std::string& name) {
        listeners.emplace_back(std::make_unique<Listener>(&services, name, log));
        listeners.back()->Subscribe(msgClass, 1, &Listener::OnMessage);
        return *listeners.back();
    }

    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const Heard& heard : log)
            names.push_back(heard.who);
        return names;
    }

    // Declaration order matters: the publisher is built on services, and destruction runs
    // backwards. The listeners go first, while the log, the publisher and the services still
    // exist.
    PluginServices services;
    MessagePublisher publisher;
    MsgClassId msgClass = nullptr;
    std::vector<Heard> log;
    std::vector<std::unique_ptr<Listener>> listeners;
};

using Names = std::vector<std::string>;

// A new subscription goes in front of the older ones, so with A then B added, B hears first.
TEST_F(MessagingTest, NewestSubscriptionHearsFirstWithTheMessageWords) {
    Add("A");
    Add("B");
    publisher.Send('test', 7, 11, 13);
    EXPECT_EQ(Order(), (Names{"B", "A"}));
    EXPECT_EQ(log[0].code, 7u);
    EXPECT_EQ(log[0].a, 11);
    EXPECT_EQ(log[0].b, 13);
}

TEST_F(MessagingTest, HandlerUnsubscribingItselfStillLetsTheOthersHear) {
    Add("A");
    // B sits in the middle of the order C, B, A, so its entry goes while the server still has A to
    // reach.
    Add("B").unsubscribeSelf = true;
    Add("C");
    publisher.Send('test', 1, 0, 0);
    EXPECT_EQ(Order(), (Names{"C", "B", "A"}));
    EXPECT_FALSE(listeners[1]->IsSubscribed(1));
    log.clear();
    publisher.Send('test', 2, 0, 0);
    EXPECT_EQ(Order(), (Names{"C", "A"}));
}

TEST_F(MessagingTest, SubscriptionMadeDuringDeliveryHearsTheNextMessageFirst) {
    Listener late(&services, "late", log);
    Add("A").subscribeOther = &late;
    // The new subscription is placed before A, a point this delivery has already passed, so late
    // misses message 1 and leads for message 2.
    publisher.Send('test', 1, 0, 0);
    EXPECT_EQ(Order(), (Names{"A"}));
    log.clear();
    publisher.Send('test', 2, 0, 0);
    EXPECT_EQ(Order(), (Names{"late", "A"}));
}

TEST_F(MessagingTest, ExcludedSubscriptionMissesOnlyThatMessage) {
    Add("A");
    Listener& b = Add("B");
    Add("C");
    // The exclusion is an argument of this one Send and leaves B's subscription as it was.
    publisher.Send('test', 1, 0, 0, b.GetSubscription(1));
    EXPECT_EQ(Order(), (Names{"C", "A"}));
}

TEST_F(MessagingTest, SuspensionNestsAndExtraResumesAreIgnored) {
    Add("A");
    publisher.Suspend(true, 'test');
    publisher.Suspend(true, 'test');
    publisher.Suspend(false, 'test');
    // Two suspends and one resume leave the counter at 1, so the class is still silent.
    publisher.Send('test', 1, 0, 0);
    EXPECT_TRUE(log.empty());
    publisher.Suspend(false, 'test');
    publisher.Suspend(false, 'test'); // counter stays at 0
    publisher.Send('test', 2, 0, 0);
    ASSERT_EQ(log.size(), 1u);
    publisher.Suspend(true, 'test');
    publisher.Send('test', 3, 0, 0);
    EXPECT_EQ(log.size(), 1u); // one suspend silences again: the counter had not gone negative
}

TEST_F(MessagingTest, SuspendedSubscriptionMissesMessagesForGood) {
    Listener& a = Add("A");
    Add("B");
    services.GetMessagingServer()->SuspendSubscription(a.GetSubscription(1), true);
    publisher.Send('test', 1, 0, 0);
    services.GetMessagingServer()->SuspendSubscription(a.GetSubscription(1), false);
    EXPECT_EQ(Order(), (Names{"B"}));
    publisher.Send('test', 2, 0, 0);
    // The first B is from message 1. Message 2 adds B and A, and message 1 is not made up for A
    // after the resume.
    EXPECT_EQ(Order(), (Names{"B", "B", "A"}));
}

TEST_F(MessagingTest, UnpublishTellsEveryActiveSubscriberOnceAndDropsTheirEntries) {
    Listener& a = Add("A");
    Listener& b = Add("B");
    log.clear();
    publisher.Unpublish('test');
    ASSERT_EQ(Order(), (Names{"B", "A"}));
    for (const Heard& heard : log) {
        EXPECT_EQ(heard.code, kMsgClassDestroyed);
        EXPECT_EQ(heard.a, 0);
        EXPECT_EQ(heard.b, 0);
    }
    EXPECT_FALSE(a.IsSubscribed(1));
    EXPECT_FALSE(b.IsSubscribed(1));
    // The ref is forgotten together with the class, so sending fails loudly instead of reaching
    // nobody.
    EXPECT_THROW(publisher.Send('test', 1, 0, 0), MessagePublisher::BadMsgClassRef);
}

TEST_F(MessagingTest, UnpublishOfASuspendedClassCallsNobody) {
    Listener& a = Add("A");
    services.GetMessagingServer()->SuspendSubscription(a.GetSubscription(1), true);
    publisher.Suspend(true, 'test');
    publisher.Unpublish('test');
    // With the class suspended the handler is not called, yet the listener's own entry is dropped,
    // so no stale subscription remains.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a.IsSubscribed(1));
}

TEST_F(MessagingTest, PublisherDestructionTellsSubscribers) {
    auto second = std::make_unique<MessagePublisher>(&services);
    // Two publishers may publish the same ref.
    Listener& a = Add("A");
    // The listener now has ref 1 on the fixture's class and ref 2 on the second publisher's. The
    // end of the second must remove ref 2 alone.
    a.Subscribe(second->Publish('test'), 2, &Listener::OnMessage);
    log.clear();
    second.reset();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, kMsgClassDestroyed);
    EXPECT_FALSE(a.IsSubscribed(2));
    EXPECT_TRUE(a.IsSubscribed(1));
}

TEST_F(MessagingTest, DuplicatePublishThrowsInvalidArgumentAndKeepsTheClass) {
    // Written out instead of EXPECT_THROW because the text of the exception is checked as well.
    try {
        publisher.Publish('test');
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "MessagePublisher::Publish: msgClassRef is not unique.");
    }
    EXPECT_EQ(publisher.GetMsgClassId('test'), msgClass);
}

TEST_F(MessagingTest, UnknownRefsThrowBadMsgClassRef) {
    EXPECT_THROW(publisher.GetMsgClassId('none'), MessagePublisher::BadMsgClassRef);
    EXPECT_THROW(publisher.Unpublish('none'), AppFrame::BadParameter);
    // An unknown ref is reported by Post itself and not put off until the flush.
    EXPECT_THROW(publisher.Post('none', 1, 0, nullptr, false), MessagePublisher::BadMsgClassRef);
    EXPECT_THROW(publisher.Suspend(true, 'none'), MessagePublisher::BadMsgClassRef);
}

TEST_F(MessagingTest, SubscribeOfAUsedSubRefThrowsUnlessReplacing) {
    Listener& a = Add("A");
    EXPECT_THROW(a.Subscribe(msgClass, 1, &Listener::OnMessage), Listener::BadSubRef);
    a.Subscribe(msgClass, 1, &Listener::OnMessage, true);
    publisher.Send('test', 1, 0, 0);
    // Replacing leaves a single subscription under ref 1, so the message is heard once, not twice.
    EXPECT_EQ(Order(), (Names{"A"}));
    a.Unsubscribe(1);
    a.Unsubscribe(1); // unknown now: ignored
    publisher.Send('test', 2, 0, 0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MessagingTest, HandlerExceptionPropagatesAndLaterSubscribersMissTheMessage) {
    Add("A");
    Add("B").throwOn = 5;
    EXPECT_THROW(publisher.Send('test', 5, 0, 0), std::runtime_error);
    // B is newer and hears first. Its exception leaves Send at once, so A is never reached.
    EXPECT_EQ(Order(), (Names{"B"}));
}

TEST_F(MessagingTest, PostedMessagesWaitForTheFlushAndArriveOldestFirst) {
    Add("A");
    publisher.Post('test', 1, 10, nullptr, false);
    publisher.Post('test', 2, 20, nullptr, false);
    EXPECT_TRUE(log.empty());
    services.GetMessagingServer()->FlushQueue();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, 1u);
    EXPECT_EQ(log[1].code, 2u);
    // Queued messages keep the order of posting, unlike subscribers, where the newest comes first.
    EXPECT_EQ(log[1].a, 20);
}

TEST_F(MessagingTest, MessagePostedDuringTheFlushArrivesInTheSameFlush) {
    Add("A").repost = &publisher;
    publisher.Post('test', 1, 0, nullptr, false);
    services.GetMessagingServer()->FlushQueue();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].code, 99u);
    EXPECT_TRUE(services.GetMessagingServer()->IsQueueEmpty());
}

TEST_F(MessagingTest, OwnedPayloadIsFreedAfterDeliveryAndArrivesAsB) {
    Add("A");
    // Raw storage from ::operator new, because posting with true hands the block to the queue,
    // which frees it after delivery.
    void* payload = ::operator new(32);
    publisher.Post('test', 1, 0, payload, true);
    // A null payload may be marked as owned: nothing is there to free and b arrives as 0.
    publisher.Post('test', 2, 0, nullptr, true);
    services.GetMessagingServer()->FlushQueue();
    ASSERT_EQ(log.size(), 2u);
    // Compares the address only, since the block itself is already freed here.
    EXPECT_EQ(log[0].b, reinterpret_cast<MsgWord>(payload));
    EXPECT_EQ(log[1].b, 0);
    // The sanitizer build proves the block was freed exactly once (no leak, no double free).
}

TEST(MessagingServerTest, DestroyingAForeignClassThrowsBadMsgClassId) {
    MessagingServer server;
    MessagingServer other;
    MsgClassId foreign = other.CreateMsgClass('frgn');
    EXPECT_THROW(server.DestroyMsgClass(foreign), MessagingServer::BadMsgClassId);
    // Null is ignored, while a class of another server throws and stays intact there.
    server.DestroyMsgClass(nullptr);
    EXPECT_TRUE(other.HasMsgClass(foreign));
}

TEST(MessagingServerTest, ServerDestructionTellsRemainingSubscribersAndDiscardsTheQueue) {
    std::vector<Heard> log;
    auto services = std::make_unique<PluginServices>();
    {
        Listener listener(services.get(), "A", log);
        MsgClassId cls = services->GetMessagingServer()->CreateMsgClass('edit');
        listener.Subscribe(cls, 1, &Listener::OnMessage);
        services->GetMessagingServer()->Enqueue(cls, 1, 0, nullptr, false);
        // Ends the server while the listener lives and a message is still queued. The log then
        // holds the destruction notice alone, so the queued message was dropped and not delivered.
        services.reset();
        EXPECT_FALSE(listener.IsSubscribed(1));
        // Detaches the listener from the services that are gone, before its own destructor runs.
        listener.SetServices(nullptr);
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, kMsgClassDestroyed);
}

TEST(MessagingServerTest, DeliverToReachesOneSubscriptionUnlessSuspended) {
    std::vector<Heard> log;
    PluginServices services;
    MessagingServer* server = services.GetMessagingServer();
    Listener a(&services, "A", log), b(&services, "B", log);
    MsgClassId cls = server->CreateMsgClass(0);
    a.Subscribe(cls, 1, &Listener::OnMessage);
    b.Subscribe(cls, 1, &Listener::OnMessage);
    server->DeliverTo(cls, a.GetSubscription(1), 3, 4, 5);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "A");
    server->SuspendMsgClass(cls, true);
    // Suspending the class also blocks a delivery aimed at a single subscription.
    server->DeliverTo(cls, a.GetSubscription(1), 3, 4, 5);
    EXPECT_EQ(log.size(), 1u);
    server->SuspendMsgClass(cls, false);
    server->DestroyMsgClass(cls);
}

} // namespace

namespace {

TEST(MessagingServerTest, ThrowingHandlerDoesNotStopTheServersEnd) {
    std::vector<Heard> log;
    auto services = std::make_unique<PluginServices>();
    Listener first(services.get(), "A", log), second(services.get(), "B", log);
    MsgClassId cls = services->GetMessagingServer()->CreateMsgClass(0);
    first.Subscribe(cls, 1, &Listener::OnMessage);
    second.Subscribe(cls, 1, &Listener::OnMessage);
    second.throwOn = kMsgClassDestroyed;
    // B is newer, hears the end first and throws. Unlike in Send, the exception must stay inside,
    // as one escaping a destructor would terminate the program, and A must still lose its entry.
    services.reset();
    EXPECT_FALSE(first.IsSubscribed(1));
    EXPECT_FALSE(second.IsSubscribed(1));
    first.SetServices(nullptr);
    second.SetServices(nullptr);
}

} // namespace
