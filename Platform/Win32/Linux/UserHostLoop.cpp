#include "Platform/Win32/Linux/UserHostLoop.h"

#include <dlfcn.h>

#include "Platform/Win32/Linux/Win32User.h"

namespace {

constexpr unsigned kPeriodMs = 30;

// glib's entries, found in the process when the host has loaded it; its headers are not needed.
struct Glib {
    void* (*contextDefault)() = nullptr;
    int (*isOwner)(void* context) = nullptr;
    unsigned (*timeoutAdd)(unsigned milliseconds, int (*function)(void*), void* data) = nullptr;
    int (*sourceRemove)(unsigned id) = nullptr;

    bool Find() {
        contextDefault = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
        isOwner = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "g_main_context_is_owner"));
        timeoutAdd =
            reinterpret_cast<unsigned (*)(unsigned, int (*)(void*), void*)>(dlsym(RTLD_DEFAULT, "g_timeout_add"));
        sourceRemove = reinterpret_cast<int (*)(unsigned)>(dlsym(RTLD_DEFAULT, "g_source_remove"));
        return contextDefault && isOwner && timeoutAdd && sourceRemove;
    }
};

unsigned gSource = 0;

int Pump(void*) {
    Win32PumpWindowMessages();
    return 1; // keep the source
}

} // namespace

void UserJoinHostLoop() {
    if (gSource)
        return;
    Glib glib;
    // Only a loop this thread runs: its callbacks then come on the host's UI thread.
    if (!glib.Find() || !glib.isOwner(glib.contextDefault()))
        return;
    gSource = glib.timeoutAdd(kPeriodMs, Pump, nullptr);
}

void UserLeaveHostLoop() {
    if (!gSource)
        return;
    Glib glib;
    if (glib.Find())
        glib.sourceRemove(gSource);
    gSource = 0;
}
