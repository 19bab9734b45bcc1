/*
 * Forwards calls to entries of the host's library, looked up anew on each call, and falls back to
 * a fixed answer or, for byte swapping, to local code. GetEngine finds its entry by name; the
 * others use ordinals.
 */
#include "Platform/PlugInLibrary/DigiExt.h"

#include <algorithm>

#include "Platform/PlugInLibrary/HostLibraryLookup.h"

namespace DigiExt {
namespace {

template <typename Proc>
Proc Find(unsigned ordinal) {
    // The cast is unchecked, so the ordinal and the Proc type must belong together.
    return reinterpret_cast<Proc>(HostLibraryLookup::FindOrdinal(kLibraryName, ordinal));
}

} // namespace

short OpenResourceFile(const char* path, ResourceConverterProc converter) {
    auto entry = Find<DigiExtOpenResourceFileProc>(kOrdinalOpenResourceFile);
    return entry && path ? entry(path, converter) : short(-1);
}

void CloseResourceFile(const char* path) {
    if (auto entry = Find<DigiExtCloseResourceFileProc>(kOrdinalCloseResourceFile); entry && path)
        entry(path);
}

namespace {

void Swap(unsigned ordinal, void* field, int width) {
    if (!field)
        return;
    if (auto entry = Find<DigiExtSwapProc>(ordinal)) {
        entry(field);
        return;
    }
    // Reversing the bytes in place gives the same result as a swap: 12 34 56 78 becomes 78 56 34
    // 12.
    auto* b = static_cast<unsigned char*>(field);
    std::reverse(b, b + width);
}

} // namespace

void SwapBytes32(void* field) { Swap(kOrdinalSwap32, field, 4); }

void SwapBytes16(void* field) { Swap(kOrdinalSwap16, field, 2); }

HWND GetPortNativeWindow(DrawingPort* port) {
    auto entry = Find<DigiExtPortNativeWindowProc>(kOrdinalPortNativeWindow);
    return entry && port ? static_cast<HWND>(entry(port)) : nullptr;
}

void GetPortOffset(DrawingPort* port, POINT* offset) {
    if (!offset)
        return;
    // Starting from zero gives (0, 0) when the entry or the port is missing.
    std::int32_t x = 0, y = 0;
    if (auto entry = Find<DigiExtPortOffsetProc>(kOrdinalPortOffset); entry && port)
        entry(port, &x, &y);
    offset->x = x;
    offset->y = y;
}

PlugInHostAbi::Engine* GetEngine() {
    auto entry = reinterpret_cast<DigiExtEngineProc>(HostLibraryLookup::FindEntry(kLibraryName, kEngineEntryName));
    PlugInHostAbi::Engine* engine = entry ? entry() : nullptr;
    // An engine with a different interface version is treated as absent, before another of its
    // methods is called.
    return engine && engine->GetInterfaceVersion() == PlugInHostAbi::kInterfaceVersion ? engine : nullptr;
}

} // namespace DigiExt
