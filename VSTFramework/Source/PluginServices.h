#pragma once
// The per-instance services: one timer manager and one messaging server.
#include "VSTFramework/Source/AppFrameExceptions.h"

class TimerManager;
class MessagingServer;

class PluginServices {
public:
    // A client asked for a service that these services do not have.
    class PluginServicesNotReady : public AppFrame::Exception {
    public:
        ~PluginServicesNotReady() override = default;
    };

    PluginServices();
    virtual ~PluginServices();

    PluginServices(const PluginServices&) = delete;
    PluginServices& operator=(const PluginServices&) = delete;

    // Null when the services have none.
    TimerManager* GetTimerManager() const { return mTimerManager; }
    MessagingServer* GetMessagingServer() const { return mMessagingServer; }

protected:
    // Takes ownership of both (either may be null).
    PluginServices(TimerManager* timerManager, MessagingServer* messagingServer);

private:
    TimerManager* mTimerManager;
    MessagingServer* mMessagingServer;
};
