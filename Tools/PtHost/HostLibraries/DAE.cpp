// DAE.DLL: the registration of a module's open and close procedures.
#include <atomic>

#include "Tools/PtHost/HostLibraries/HostLibraryServices.h"

namespace {
std::atomic<HostLibraryServices*> gServices{nullptr};
}

PTHOST_EXPORT void PtHostConnectLibrary(HostLibraryServices* services) { gServices = services; }

PTHOST_EXPORT void SetPlugInOpenAndCloseProcs(PlugInOpenProc open, PlugInCloseProc close) {
    if (HostLibraryServices* services = gServices)
        services->RegisterOpenAndClose(open, close);
}
