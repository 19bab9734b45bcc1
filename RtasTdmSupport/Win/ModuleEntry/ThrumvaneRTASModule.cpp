// The module's entries and its attach and detach code. Open and close count users: the first
// open opens the module's resource file and makes the process group, which declares the effect
// types; the last close deletes the group and closes the file. A host that offers the open and
// close registration drives them; otherwise the module opens at attach and closes at detach.
// Compiled into the module only: the entries must not sit in an archive that executables link.
#include <cstdio>
#include <cstring>

#include "Platform/PlugInLibrary/CPlugInError.h"
#include "Platform/PlugInLibrary/DAE.h"
#include "Platform/PlugInLibrary/DigiExt.h"
#include "Platform/PlugInLibrary/HostLibraryLookup.h"
#include "Platform/Win32/Win32.h"
#include "Resources/ThrumvaneResources.h"
#include "RtasTdmSupport/Win/QRBGroup.h"
#include "RtasTdmSupport/Win/QRBRtasKavrelMetaClass.h"
#include "VSTFramework/Source/Win/WinContext.h"

#define THRUMVANE_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBRtasKavrelMetaClass; }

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
QRBGroup* gProcessGroup = nullptr;

void ClosePlugIn()
{
    QRBGroup* group = gProcessGroup;
    gProcessGroup = nullptr;
    delete group;
}

void StoreSwapped32(unsigned char* data, std::size_t offset) { DigiExt::SwapBytes32(data + offset); }
void StoreSwapped16(unsigned char* data, std::size_t offset) { DigiExt::SwapBytes16(data + offset); }

// The byte-order converter of the module's resources: the fixed fields of 'cfrg' and 'thng'.
int ConvertModuleResource(short, std::uint32_t type, short, void* data)
{
    auto* bytes = static_cast<unsigned char*>(data);
    if (!bytes)
        return 0;
    if (type == FourCharCode("cfrg")) {
        StoreSwapped32(bytes, 32);
        return 1;
    }
    if (type == FourCharCode("thng")) {
        for (std::size_t offset : {0u, 4u, 8u, 12u, 16u})
            StoreSwapped32(bytes, offset);
        for (std::size_t offset : {20u, 26u, 32u}) {
            StoreSwapped32(bytes, offset);
            StoreSwapped16(bytes, offset + 4);
        }
        StoreSwapped32(bytes, 38);
        StoreSwapped16(bytes, 42);
        return 1;
    }
    return 0;
}

short OpenPlugInModule();
short ClosePlugInModule();

} // namespace

THRUMVANE_MODULE_ENTRY short NewPlugIn(void*)
{
    // A host calling again while the group stands keeps the group it has; a second one would be
    // announced beside it and never deleted.
    if (gProcessGroup)
        return 0;
    try {
        gProcessGroup = new QRBGroup;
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

THRUMVANE_MODULE_ENTRY short WinPlugInOpen(int code)
{
    gPlugInOpenedThroughWinPlugInOpen = false;
    if (code != kWinPlugInOpenCode)
        return -1;
    gPlugInOpenedThroughWinPlugInOpen = true;
    return OpenPlugInModule();
}

THRUMVANE_MODULE_ENTRY short WinPlugInClose() { return ClosePlugInModule(); }

namespace {

short OpenPlugInModule()
{
    if (++gUseCount != 1)
        return 0;
    char path[kMaxModulePath + 1] = {};
    GetModuleFileName(gModuleInstance, path, DWORD(kMaxModulePath));
    path[kMaxModulePath] = '\0';
    std::snprintf(gResourceFile, sizeof gResourceFile, "%s.rsr", path);
    DigiExt::OpenResourceFile(gResourceFile, ConvertModuleResource);
    const short result = NewPlugIn(nullptr);
    gOpened = result == 0;
    if (!gOpened) {
        ClosePlugIn();
        DigiExt::CloseResourceFile(gResourceFile);
        gUseCount = 0;
    }
    return result;
}

short ClosePlugInModule()
{
    if (gUseCount <= 0)
        return 0;
    if (--gUseCount == 0 && gOpened) {
        gOpened = false;
        ClosePlugIn();
        DigiExt::CloseResourceFile(gResourceFile);
    }
    return 0;
}

__attribute__((constructor)) void AttachModule()
{
    try {
        GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&ConvertModuleResource), &gModuleInstance);
        WinContext::SetModuleInstance(gModuleInstance);
        RegisterThrumvaneResources();
        gRegistration = reinterpret_cast<SetPlugInOpenAndCloseProcsProc>(
            HostLibraryLookup::FindEntry(DAE::kLibraryName, DAE::kOpenAndCloseEntryName));
        if (gRegistration)
            gRegistration(OpenPlugInModule, ClosePlugInModule);
        else
            OpenPlugInModule();
    } catch (...) {
        // A constructor cannot refuse the load; the module stays closed and the host finds no group.
    }
}

__attribute__((destructor)) void DetachModule()
{
    if (gRegistration)
        return;
    try {
        ClosePlugInModule();
    } catch (...) {
    }
}

} // namespace
