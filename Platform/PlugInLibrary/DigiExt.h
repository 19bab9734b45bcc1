#pragma once
// The host library entries that the module calls by ordinal, as an import library would
// declare them. Each call finds its entry in the loaded "DigiExt.dll"; when the host offers
// none, the call answers the failure stated beside it.
#include <cstdint>

#include "Platform/PlugInLibrary/PlugInHostInterface.h"
#include "Platform/Win32/Win32.h"

// Byte-order converter handed over with a resource file: answers 1 when it converted the
// resource of that type, 0 when it does not know the type.
typedef int (*ResourceConverterProc)(short resourceFile, std::uint32_t type, short id, void* data);

namespace DigiExt {

constexpr const char* kLibraryName = "DigiExt.dll";
constexpr unsigned kOrdinalOpenResourceFile = 6562;
constexpr unsigned kOrdinalCloseResourceFile = 6563;
constexpr unsigned kOrdinalSwap32 = 31;
constexpr unsigned kOrdinalSwap16 = 30;
constexpr unsigned kOrdinalPortNativeWindow = 7;
constexpr unsigned kOrdinalPortOffset = 7002;
// The library's own way to the host engine (named entry).
constexpr const char* kEngineEntryName = "PlugInHostEngine";

// Ordinal 6562: opens the module's resource file; a reference number > 0, or -1.
short OpenResourceFile(const char* path, ResourceConverterProc converter);
// Ordinal 6563: closes it; nothing when the host has no such entry.
void CloseResourceFile(const char* path);
// Ordinals 31 and 30: swap the byte order of a field in place (done here when the host has no entry).
void SwapBytes32(void* field);
void SwapBytes16(void* field);
// Ordinal 7: the native window of a drawing port, or null.
HWND GetPortNativeWindow(DrawingPort* port);
// Ordinal 7002: the offset of a drawing port in its window; (0, 0) when unknown.
void GetPortOffset(DrawingPort* port, POINT* offset);
// The host engine, or null when the host offers none.
PlugInHostAbi::Engine* GetEngine();

} // namespace DigiExt

// Signatures of the entries as the host exports them.
extern "C" {
typedef short (*DigiExtOpenResourceFileProc)(const char* path, ResourceConverterProc converter);
typedef void (*DigiExtCloseResourceFileProc)(const char* path);
typedef void (*DigiExtSwapProc)(void* field);
typedef void* (*DigiExtPortNativeWindowProc)(DrawingPort* port);
typedef void (*DigiExtPortOffsetProc)(DrawingPort* port, std::int32_t* x, std::int32_t* y);
typedef PlugInHostAbi::Engine* (*DigiExtEngineProc)();
}
