#include "Platform/PlugInLibrary/HostLibraryLookup.h"

#include <string>

#include "Platform/Win32/Win32.h"

namespace HostLibraryLookup {

void* FindEntry(const char* library, const char* name) {
    if (!library || !name)
        return nullptr;
    // Only a library the host has loaded already counts; nothing is loaded here.
    HMODULE module = GetModuleHandleA(library);
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

void* FindOrdinal(const char* library, unsigned ordinal) {
#if defined(_WIN32)
    HMODULE module = library ? GetModuleHandleA(library) : nullptr;
    return module ? reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))) : nullptr;
#else
    // Shared objects have no ordinals: the host library exports ordinal n as "Ordinal<n>".
    return FindEntry(library, ("Ordinal" + std::to_string(ordinal)).c_str());
#endif
}

} // namespace HostLibraryLookup
