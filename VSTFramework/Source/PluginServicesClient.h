#pragma once
// Base of everything in an instance that sends messages or runs timers: holds (not owns) the
// instance's services.
#include "VSTFramework/Source/PluginServices.h"

class PluginServicesClient {
public:
    explicit PluginServicesClient(PluginServices* services = nullptr) : mServices(services) {}

    void SetServices(PluginServices* services) { mServices = services; }
    PluginServices* GetServices() const { return mServices; }

    // Throw PluginServices::PluginServicesNotReady when the services (or they the service) are
    // missing.
    TimerManager* GetTimerManager() const;
    MessagingServer* GetMessagingServer() const;

private:
    PluginServices* mServices;
};
