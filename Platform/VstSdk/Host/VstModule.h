// A VST 2 module loaded into this process (host side): the shared library and its entry,
// VSTPluginMain or, for older modules, main. Unloaded when the object goes.
#pragma once
#include "Platform/VstSdk/AEffect.h"

#include <string>

class VstModule {
public:
    // Throws VstHostError when the library does not load or exports neither entry.
    explicit VstModule(const std::string& path);
    ~VstModule();

    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    VstPluginEntryProc entry() const { return mEntry; }
    const std::string& entryName() const { return mEntryName; }
    const std::string& path() const { return mPath; }
    // The exported function of that name, or null.
    VstPluginEntryProc findEntry(const char* name) const;

private:
    std::string mPath;
    void* mHandle = nullptr;
    VstPluginEntryProc mEntry = nullptr;
    std::string mEntryName;
};
