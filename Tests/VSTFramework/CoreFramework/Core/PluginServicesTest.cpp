/*
 * Checks what a services client hands out or throws when its services are absent, lack a timer
 * manager, or are set later.
 */
#include <gtest/gtest.h>

#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"
#include "VSTFramework/Source/PluginServicesClient.h"

namespace {

// Lets a test choose the managers, so that one can be null.
class PartialServices : public PluginServices {
public:
    PartialServices(TimerManager* timers, MessagingServer* messaging) : PluginServices(timers, messaging) {}
};

TEST(PluginServicesTest, ClientOnServicesWithoutTimersThrowsNotReadyButStillReachesMessaging) {
    PartialServices services(nullptr, new MessagingServer);
    PluginServicesClient client(&services);
    EXPECT_THROW(client.GetTimerManager(), PluginServices::PluginServicesNotReady);
    EXPECT_EQ(client.GetMessagingServer(), services.GetMessagingServer());
}

TEST(PluginServicesTest, ClientWithoutServicesThrowsNotReady) {
    PluginServicesClient client(nullptr);
    // Caught here by the general exception type, and in the next line by the specific one.
    EXPECT_THROW(client.GetMessagingServer(), AppFrame::Exception);
    EXPECT_THROW(client.GetTimerManager(), PluginServices::PluginServicesNotReady);
    PluginServices services;
    // The client looks at its services on each call, so it works as soon as they are set.
    client.SetServices(&services);
    EXPECT_EQ(client.GetServices(), &services);
    EXPECT_NE(client.GetTimerManager(), nullptr);
}

} // namespace
