#include "Platform/PlugInLibrary/HostLibraryLookup.h"

#include <string>

#if defined(_WIN32)
#include "Platform/Win32/Win32.h"
#else
#include <dlfcn.h>
#endif

namespace HostLibraryLookup {

void* FindEntry(const char* library, const char* name)
{
    if (!library || !name)
        return nullptr;
#if defined(_WIN32)
    HMODULE module = GetModuleHandleA(library);
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
#else
    // RTLD_NOLOAD finds only what the host loaded; the reference it takes is given back at once,
    // the host's own keeps the library in place.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* entry = dlsym(handle, name);
    dlclose(handle);
    return entry;
#endif
}

void* FindOrdinal(const char* library, unsigned ordinal)
{
#if defined(_WIN32)
    HMODULE module = library ? GetModuleHandleA(library) : nullptr;
    return module ? reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))) : nullptr;
#else
    return FindEntry(library, ("Ordinal" + std::to_string(ordinal)).c_str());
#endif
}

} // namespace HostLibraryLookup
