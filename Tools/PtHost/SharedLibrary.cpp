#include "Tools/PtHost/SharedLibrary.h"

#if defined(_WIN32)

#include "Platform/Win32/Win32.h"

namespace SharedLibrary {

void* Open(const std::string& path, std::string& error) {
    // Failures are reported to the caller, never in a box of the system's.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library)
        error = "error " + std::to_string(GetLastError());
    SetErrorMode(previousMode);
    return library;
}

void* Find(void* library, const char* name) {
    return reinterpret_cast<void*>(reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(library), name)));
}

void Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool IsLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

} // namespace SharedLibrary

#else

#include <dlfcn.h>

namespace SharedLibrary {

void* Open(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = reason ? reason : "unknown error";
    }
    return library;
}

void* Find(void* library, const char* name) { return dlsym(library, name); }

void Close(void* library) { dlclose(library); }

bool IsLoaded(const std::string& path) {
    void* still = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!still)
        return false;
    dlclose(still);
    return true;
}

} // namespace SharedLibrary

#endif
