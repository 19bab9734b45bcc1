// The module entries every Pro Tools module shares: NewPlugIn, WinPlugInOpen, WinPlugInClose,
// the open and close procedures registered with the host, and the attach and detach code.
// They live in ModuleEntry/, which cmake's thrumvane_rtas_module compiles into each module (and
// no library); its version script exports the three entries only. A module defines the three
// functions below.
//
// Open and close count users: the first open opens the module's resource file (its own path
// with ".rsr") and makes the process group, which declares the effect types; the last close
// deletes the group and closes the file. Attach runs under the system's loader lock, so it only
// records: the module's handle, and the host's open and close registration, which it calls when
// the host offers it. A host without the registration opens the module with its first call of
// an entry (WinPlugInOpen, or NewPlugIn) and closes it with WinPlugInClose; detach does no work.
#pragma once
#include <cstdint>

#include "Platform/PlugInLibrary/CEffectGroup.h"
#include "Platform/Win32/Win32.h"

// The module's own, called once at attach: keep what the module needs of its handle. It runs
// under the loader lock, so it records and registers and calls into no other library.
void AttachPlugInModule(HINSTANCE instance);
// The module's own: a new process group (not initialised yet), or null when it cannot make one.
CEffectGroup* NewProcessGroup();
// The module's own byte-order converter of its resource file: 1 when it converted the resource
// of that type, 0 when it does not know the type.
int ConvertModuleResource(short resourceFile, std::uint32_t type, short id, void* data);

#define THRUMVANE_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

THRUMVANE_PLUGIN_ENTRY short NewPlugIn(void*);
THRUMVANE_PLUGIN_ENTRY short WinPlugInOpen(int code);
THRUMVANE_PLUGIN_ENTRY short WinPlugInClose();
