// The test module's entries and its attach and detach code: open and close count users; the
// first open opens the resource file and makes the process group, the last close undoes both.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "Platform/PlugInLibrary/CPlugInError.h"
#include "Platform/PlugInLibrary/DAE.h"
#include "Platform/PlugInLibrary/DigiExt.h"
#include "Platform/PlugInLibrary/HostLibraryLookup.h"
#include "Tests/RtasTdmSupport/TestPlugin/TestGainGroup.h"

#define TEST_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

int gUseCount = 0;
bool gOpened = false;
bool gRegistered = false;
CEffectGroup* gGroup = nullptr;
// Plain storage: detach runs after the module's static objects are gone.
char gResourceFile[1024] = {};

void ClosePlugIn()
{
    delete gGroup;
    gGroup = nullptr;
}

// Resources of type 'tres' carry one 32-bit field at byte 0.
int ConvertResource(short, std::uint32_t type, short, void* data)
{
    if (type != FourCharCode("tres"))
        return 0;
    DigiExt::SwapBytes32(data);
    return 1;
}

std::string ModulePath()
{
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(&ConvertResource), &info) && info.dli_fname ? info.dli_fname : "";
}

short OpenModule();
short CloseModule();

} // namespace

TEST_MODULE_ENTRY short NewPlugIn(void*)
{
    // A host calling again while the group stands gets the group it has; a second one would
    // be announced beside it and never deleted.
    if (gGroup)
        return 0;
    try {
        gGroup = new TestGainGroup;
        gGroup->Initialize();
        return 0;
    } catch (const CPlugInError& error) {
        return short(error.GetCode());
    } catch (...) {
        return -7401;
    }
}

TEST_MODULE_ENTRY short WinPlugInOpen(int code)
{
    gPlugInOpenedThroughWinPlugInOpen = false;
    if (code != 73)
        return -1;
    gPlugInOpenedThroughWinPlugInOpen = true;
    return OpenModule();
}

TEST_MODULE_ENTRY short WinPlugInClose() { return CloseModule(); }

namespace {

short OpenModule()
{
    if (++gUseCount != 1)
        return 0;
    std::snprintf(gResourceFile, sizeof gResourceFile, "%s.rsr", ModulePath().c_str());
    DigiExt::OpenResourceFile(gResourceFile, ConvertResource);
    short result = NewPlugIn(nullptr);
    gOpened = result == 0;
    if (!gOpened) {
        ClosePlugIn();
        DigiExt::CloseResourceFile(gResourceFile);
        gUseCount = 0;
    }
    return result;
}

short CloseModule()
{
    if (gUseCount > 0 && --gUseCount == 0 && gOpened) {
        gOpened = false;
        ClosePlugIn();
        DigiExt::CloseResourceFile(gResourceFile);
    }
    return 0;
}

__attribute__((constructor)) void AttachModule()
{
    auto registration = reinterpret_cast<SetPlugInOpenAndCloseProcsProc>(
        HostLibraryLookup::FindEntry(DAE::kLibraryName, DAE::kOpenAndCloseEntryName));
    gRegistered = registration != nullptr;
    if (gRegistered)
        registration(OpenModule, CloseModule);
    else
        OpenModule();
}

__attribute__((destructor)) void DetachModule()
{
    if (!gRegistered)
        CloseModule();
}

} // namespace
