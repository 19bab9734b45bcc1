#pragma once
// What the host libraries DAE.DLL and DigiExt.dll hand on to the host that loaded them. Each
// library is a small shared object of its own (found by modules under its file name); the host
// connects it to one of these when it loads it.
#include <cstdint>

#include "Platform/PlugInLibrary/DigiExt.h"
#include "Platform/PlugInLibrary/PlugInHostInterface.h"

class HostLibraryServices {
public:
    virtual void RegisterOpenAndClose(PlugInOpenProc open, PlugInCloseProc close) = 0;
    virtual short OpenResourceFile(const char* path, ResourceConverterProc converter) = 0;
    virtual void CloseResourceFile(const char* path) = 0;
    virtual void* GetPortNativeWindow(DrawingPort* port) = 0;
    virtual void GetPortOffset(DrawingPort* port, std::int32_t* x, std::int32_t* y) = 0;
    virtual PlugInHostAbi::Engine* GetEngine() = 0;

protected:
    ~HostLibraryServices() = default;
};

extern "C" {
// Exported by each host library: connects it to the host (null disconnects).
typedef void (*HostLibraryConnectProc)(HostLibraryServices* services);
}

#define PTHOST_EXPORT extern "C" __attribute__((visibility("default")))
