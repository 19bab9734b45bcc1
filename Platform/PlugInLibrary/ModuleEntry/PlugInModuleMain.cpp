#include "Platform/PlugInLibrary/PlugInModuleMain.h"

#include <cstdio>

#include "Platform/PlugInLibrary/CPlugInError.h"
#include "Platform/PlugInLibrary/DAE.h"
#include "Platform/PlugInLibrary/DigiExt.h"
#include "Platform/PlugInLibrary/HostLibraryLookup.h"

namespace {

constexpr short kNoGroup = short(0xE4A5);
constexpr short kUnexpectedError = -7401;
constexpr int kWinPlugInOpenCode = 73;
constexpr std::size_t kMaxModulePath = 256;

// Plain storage throughout: detach runs after the module's static objects are gone.
HINSTANCE gModuleInstance = nullptr;
char gResourceFile[kMaxModulePath + 8] = {};
int gUseCount = 0;
bool gOpened = false;
SetPlugInOpenAndCloseProcsProc gRegistration = nullptr;
// No registration: the open that attach may not do is owed to the host's first call.
bool gOpenOwed = false;
CEffectGroup* gProcessGroup = nullptr;

void ClosePlugIn() {
    CEffectGroup* group = gProcessGroup;
    gProcessGroup = nullptr;
    delete group;
}

short NewProcessGroupAndInitialize() {
    // A host calling again while the group stands keeps the group it has; a second one would be
    // announced beside it and never deleted.
    if (gProcessGroup)
        return 0;
    try {
        gProcessGroup = NewProcessGroup();
        if (!gProcessGroup)
            return kNoGroup;
        gProcessGroup->Initialize();
        return 0;
    } catch (const CPlugInError& error) {
        ClosePlugIn();
        return short(error.GetCode());
    } catch (...) {
        ClosePlugIn();
        return kUnexpectedError;
    }
}

short OpenPlugInModule() {
    gOpenOwed = false;
    if (++gUseCount != 1)
        return 0;
    char path[kMaxModulePath + 1] = {};
    GetModuleFileName(gModuleInstance, path, DWORD(kMaxModulePath));
    path[kMaxModulePath] = '\0';
    std::snprintf(gResourceFile, sizeof gResourceFile, "%s.rsr", path);
    DigiExt::OpenResourceFile(gResourceFile, ConvertModuleResource);
    const short result = NewProcessGroupAndInitialize();
    gOpened = result == 0;
    if (!gOpened) {
        ClosePlugIn();
        DigiExt::CloseResourceFile(gResourceFile);
        gUseCount = 0;
    }
    return result;
}

short ClosePlugInModule() {
    gOpenOwed = false;
    if (gUseCount <= 0)
        return 0;
    if (--gUseCount == 0 && gOpened) {
        gOpened = false;
        ClosePlugIn();
        DigiExt::CloseResourceFile(gResourceFile);
    }
    return 0;
}

// Records only: the loader lock is held, so nothing is opened, made or loaded here.
bool AttachModule(HINSTANCE instance) {
    try {
        gModuleInstance = instance;
        AttachPlugInModule(instance);
        gRegistration = reinterpret_cast<SetPlugInOpenAndCloseProcsProc>(
            HostLibraryLookup::FindEntry(DAE::kLibraryName, DAE::kOpenAndCloseEntryName));
        if (gRegistration)
            gRegistration(OpenPlugInModule, ClosePlugInModule);
        gOpenOwed = !gRegistration;
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

THRUMVANE_PLUGIN_ENTRY short NewPlugIn(void*) {
    if (gOpenOwed)
        return OpenPlugInModule();
    return NewProcessGroupAndInitialize();
}

THRUMVANE_PLUGIN_ENTRY short WinPlugInOpen(int code) {
    gPlugInOpenedThroughWinPlugInOpen = false;
    if (code != kWinPlugInOpenCode)
        return -1;
    gPlugInOpenedThroughWinPlugInOpen = true;
    return OpenPlugInModule();
}

THRUMVANE_PLUGIN_ENTRY short WinPlugInClose() { return ClosePlugInModule(); }

#if defined(_WIN32)

// Detach closes nothing: the host closes the module through its close entry before it lets the
// module go, and at process end the libraries the close would call may be gone already. C
// linkage: the runtime's DLL entry calls it by that name.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        return AttachModule(instance) ? TRUE : FALSE;
    }
    return TRUE;
}

#else

namespace {

// A constructor cannot refuse the load: a failed attach leaves the module closed, and the host
// finds no group.
__attribute__((constructor)) void AttachSharedObject() {
    HMODULE instance = nullptr;
    GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                      reinterpret_cast<LPCSTR>(&AttachModule), &instance);
    AttachModule(reinterpret_cast<HINSTANCE>(instance));
}

} // namespace

#endif
