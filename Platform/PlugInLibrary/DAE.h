#pragma once
// The host engine library's entry that a module looks up by name when it is loaded.
#include "Platform/PlugInLibrary/PlugInHostInterface.h"

namespace DAE {

constexpr const char* kLibraryName = "DAE.DLL";
constexpr const char* kOpenAndCloseEntryName = "SetPlugInOpenAndCloseProcs";

} // namespace DAE

extern "C" {
// Registers the module's open and close procedures; the host calls them when it opens and
// closes the module.
typedef void (*SetPlugInOpenAndCloseProcsProc)(PlugInOpenProc open, PlugInCloseProc close);
}
