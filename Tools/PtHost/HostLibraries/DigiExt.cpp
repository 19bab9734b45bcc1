// DigiExt.dll: resource files, byte-order swaps, drawing ports and the engine, by ordinal
// (the symbol "Ordinal<n>") as modules call them.
#include <algorithm>
#include <atomic>

#include "Tools/PtHost/HostLibraries/HostLibraryServices.h"

namespace {
// Null until PtHostConnectLibrary is called. The functions below copy it to a local once, so the
// test and the call use the same pointer.
std::atomic<HostLibraryServices*> gServices{nullptr};
}

PTHOST_EXPORT void PtHostConnectLibrary(HostLibraryServices* services) { gServices = services; }

PTHOST_EXPORT short Ordinal6562(const char* path, ResourceConverterProc converter) {
    HostLibraryServices* services = gServices;
    return services && path ? services->OpenResourceFile(path, converter) : short(-1);
}

PTHOST_EXPORT void Ordinal6563(const char* path) {
    if (HostLibraryServices* services = gServices; services && path)
        services->CloseResourceFile(path);
}

PTHOST_EXPORT void Ordinal31(void* field) {
    if (auto* b = static_cast<unsigned char*>(field))
        std::reverse(b, b + 4);
}

PTHOST_EXPORT void Ordinal30(void* field) {
    if (auto* b = static_cast<unsigned char*>(field))
        std::reverse(b, b + 2);
}

PTHOST_EXPORT void* Ordinal7(DrawingPort* port) {
    HostLibraryServices* services = gServices;
    return services && port ? services->GetPortNativeWindow(port) : nullptr;
}

PTHOST_EXPORT void Ordinal7002(DrawingPort* port, std::int32_t* x, std::int32_t* y) {
    std::int32_t px = 0, py = 0;
    if (HostLibraryServices* services = gServices; services && port)
        services->GetPortOffset(port, &px, &py);
    if (x)
        *x = px;
    if (y)
        *y = py;
}

PTHOST_EXPORT PlugInHostAbi::Engine* PlugInHostEngine() {
    HostLibraryServices* services = gServices;
    return services ? services->GetEngine() : nullptr;
}
