#include "Platform/VstSdk/Host/VstModule.h"

#include "Platform/VstSdk/Host/VstHostError.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// A name without a slash would make dlopen search the library path instead of the folder the
// user means.
std::string LoadablePath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

}  // namespace

VstModule::VstModule(const std::string& path) : mPath(path) {
    // Local symbols and immediate binding: a module's names never leak into the next one, and a
    // module with missing symbols fails here, not in the middle of processing.
    mHandle = dlopen(LoadablePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mHandle) {
        const char* error = dlerror();
        throw VstHostError("cannot load " + path + ": " + (error ? error : "unknown error"));
    }
    for (const char* name : {"VSTPluginMain", "main"}) {
        if (VstPluginEntryProc entry = findEntry(name)) {
            mEntry = entry;
            mEntryName = name;
            break;
        }
    }
    if (!mEntry) {
        dlclose(mHandle);
        mHandle = nullptr;
        throw VstHostError(path + " is not a VST 2 module: it exports neither VSTPluginMain nor main");
    }
}

VstModule::~VstModule() {
    if (mHandle)
        dlclose(mHandle);
}

VstPluginEntryProc VstModule::findEntry(const char* name) const {
    // dlsym also searches the module's dependencies; only the module's own function counts.
    void* symbol = dlsym(mHandle, name);
    link_map* self = nullptr;
    Dl_info where{};
    if (!symbol || dlinfo(mHandle, RTLD_DI_LINKMAP, &self) != 0 || !self ||
        !dladdr(symbol, &where) || !where.dli_fname || std::strcmp(where.dli_fname, self->l_name) != 0)
        return nullptr;
    // dlsym hands out an object pointer; the entry is a function of the interface's type.
    return reinterpret_cast<VstPluginEntryProc>(symbol);
}
