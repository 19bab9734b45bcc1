/*
 * Builds the timer manager and the messaging server as a pair, or adopts two given ones, and
 * deletes both together at the end.
 */
#include "VSTFramework/Source/PluginServices.h"

#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"

PluginServices::PluginServices() : mTimerManager(nullptr), mMessagingServer(nullptr) {
    mTimerManager = new TimerManager;
    try {
        mMessagingServer = new MessagingServer;
    } catch (...) {
        // The destructor does not run for a half-built object, so the timer manager is freed here.
        delete mTimerManager;
        throw;
    }
}

PluginServices::PluginServices(TimerManager* timerManager, MessagingServer* messagingServer)
    : mTimerManager(timerManager), mMessagingServer(messagingServer) {}

PluginServices::~PluginServices() {
    delete mTimerManager;
    mTimerManager = nullptr;
    delete mMessagingServer;
    mMessagingServer = nullptr;
}
