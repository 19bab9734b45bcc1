/*
 * Looks up a service through the held services and turns both absences, no services and no such
 * service, into one exception, so callers get a non-null pointer.
 */
#include "VSTFramework/Source/PluginServicesClient.h"

TimerManager* PluginServicesClient::GetTimerManager() const {
    TimerManager* manager = mServices ? mServices->GetTimerManager() : nullptr;
    if (!manager)
        throw PluginServices::PluginServicesNotReady();
    return manager;
}

MessagingServer* PluginServicesClient::GetMessagingServer() const {
    MessagingServer* server = mServices ? mServices->GetMessagingServer() : nullptr;
    if (!server)
        throw PluginServices::PluginServicesNotReady();
    return server;
}
