#include "Platform/VstSdk/Host/VstModule.h"

#include "Platform/VstSdk/Host/VstHostError.h"

#if defined(_WIN32)
#include "Platform/Win32/Win32.h"
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstring>

#if defined(_WIN32)

namespace {

std::string LastErrorText() {
    char text[512] = {};
    const DWORD code = GetLastError();
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                        nullptr))
        return "error " + std::to_string(code);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

void* OpenLibrary(const std::string& path) {
    // Failures are reported to the caller, never in a box of the system's.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(path.c_str());
    const std::string error = module ? std::string() : LastErrorText();
    SetErrorMode(previousMode);
    if (!module)
        throw VstHostError("cannot load " + path + ": " + error);
    return module;
}

void CloseLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

} // namespace

VstPluginEntryProc VstModule::findEntry(const char* name) const {
    // A DLL's export table holds its own functions only.
    return reinterpret_cast<VstPluginEntryProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(mHandle), name)));
}

#else

namespace {

// A name without a slash would make dlopen search the library path instead of the folder the
// user means.
std::string LoadablePath(const std::string& path) { return path.find('/') == std::string::npos ? "./" + path : path; }

void* OpenLibrary(const std::string& path) {
    // Local symbols and immediate binding: a module's names never leak into the next one, and a
    // module with missing symbols fails here, not in the middle of processing.
    void* handle = dlopen(LoadablePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        throw VstHostError("cannot load " + path + ": " + (error ? error : "unknown error"));
    }
    return handle;
}

void CloseLibrary(void* handle) { dlclose(handle); }

} // namespace

VstPluginEntryProc VstModule::findEntry(const char* name) const {
    // dlsym also searches the module's dependencies; only the module's own function counts.
    void* symbol = dlsym(mHandle, name);
    link_map* self = nullptr;
    Dl_info where{};
    if (!symbol || dlinfo(mHandle, RTLD_DI_LINKMAP, &self) != 0 || !self || !dladdr(symbol, &where) ||
        !where.dli_fname || std::strcmp(where.dli_fname, self->l_name) != 0)
        return nullptr;
    // dlsym hands out an object pointer; the entry is a function of the interface's type.
    return reinterpret_cast<VstPluginEntryProc>(symbol);
}

#endif

VstModule::VstModule(const std::string& path) : mPath(path) {
    mHandle = OpenLibrary(path);
    for (const char* name : {"VSTPluginMain", "main"}) {
        if (VstPluginEntryProc entry = findEntry(name)) {
            mEntry = entry;
            mEntryName = name;
            break;
        }
    }
    if (!mEntry) {
        CloseLibrary(mHandle);
        mHandle = nullptr;
        throw VstHostError(path + " is not a VST 2 module: it exports neither VSTPluginMain nor main");
    }
}

VstModule::~VstModule() {
    if (mHandle)
        CloseLibrary(mHandle);
}
