// Modules are the process's shared objects: a module handle is the dlopen handle of the object
// (the main program for a null name), found from an address through dladdr. Looking a module
// up never changes its reference count.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

#include "Platform/Win32/Linux/Win32Kernel.h"

namespace {

// Whether an object's base address is the main program's (dladdr names the main program the
// way it was started, which dlopen does not know).
bool IsMainProgramBase(const void* base) {
    struct Search {
        const void* base;
        bool found;
    } search{base, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            // The first object listed is the main program.
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    const ElfW(Addr) start = info->dlpi_addr + (info->dlpi_phdr[i].p_vaddr & ~ElfW(Addr)(0xFFF));
                    s->found = reinterpret_cast<const void*>(start) == s->base;
                    break;
                }
            }
            return 1;
        },
        &search);
    return search.found;
}

HMODULE HandleOf(const char* path) {
    // RTLD_NOLOAD: the reference of an object that is already loaded.
    void* handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); // keep the object's count as it was
    return reinterpret_cast<HMODULE>(handle);
}

} // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    HMODULE module = HandleOf(moduleName);
    if (!module)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}

BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR moduleNameOrAddress, HMODULE* module) {
    if (!module) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *module = nullptr;
    const char* path = moduleNameOrAddress;
    Dl_info info{};
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
        if (!dladdr(moduleNameOrAddress, &info) || !info.dli_fname) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
        path = IsMainProgramBase(info.dli_fbase) ? nullptr : info.dli_fname;
    }
    *module = HandleOf(path);
    if (!*module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    char path[4096] = {};
    if (!module || module == HandleOf(nullptr)) {
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            fileName[0] = '\0';
            return 0;
        }
        path[length] = '\0';
    } else {
        link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            fileName[0] = '\0';
            return 0;
        }
        std::strncpy(path, map->l_name, sizeof path - 1);
    }
    const DWORD length = static_cast<DWORD>(std::strlen(path));
    if (length >= size) {
        // As Windows: truncated, terminated, and the full size returned with the error set.
        std::memcpy(fileName, path, size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path, length + 1);
    SetLastError(ERROR_SUCCESS);
    return length;
}

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return reinterpret_cast<HMODULE>(handle);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    if (!module || dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!procName || IS_INTRESOURCE(procName)) {
        // Lookup by ordinal has no meaning for shared objects.
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* handle = module ? static_cast<void*>(module) : RTLD_DEFAULT;
    void* symbol = dlsym(handle, procName);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}
