#pragma once
// The host process as a module sees it: the host libraries DAE.DLL and DigiExt.dll loaded and
// answering, the engine that process groups report to, and the record of what modules asked of
// them. One environment exists at a time in a process (the host libraries are process-wide).
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Tools/PtHost/HostLibraries/HostLibraryServices.h"

class PtInstance;
class PtModule;

class PtHostEnvironment final : public HostLibraryServices, public PlugInHostAbi::Engine {
public:
    struct Options {
        // Where DAE.DLL and DigiExt.dll are; empty: where the host model was built.
        std::string libraryDir;
        // Load DAE.DLL, so that modules can register their open and close procedures.
        bool offerRegistration = true;
    };

    struct ResourceFile {
        std::string path;
        ResourceConverterProc converter;
        short reference;
        bool open;
    };

    explicit PtHostEnvironment(const Options& options);
    PtHostEnvironment();
    ~PtHostEnvironment();

    static PtHostEnvironment* Current();

    bool OffersRegistration() const { return mDae != nullptr; }
    PlugInOpenProc GetRegisteredOpen() const { return mRegisteredOpen; }
    PlugInCloseProc GetRegisteredClose() const { return mRegisteredClose; }
    void ForgetRegistration();
    const std::vector<ResourceFile>& GetResourceFiles() const { return mResourceFiles; }
    std::vector<PlugInHostAbi::Group*> GetGroups() const;
    // Runs a module's converter as the host does when it reads a resource: answers its result,
    // or -1 when the file has no converter.
    int ConvertResource(const std::string& path, std::uint32_t type, short id, void* data);

    // Modules register so that an environment that ends first unloads them.
    void AddModule(PtModule* module);
    void RemoveModule(PtModule* module);
    // Instances register so that the engine's calls reach them.
    void AddInstance(PlugInHostAbi::Group* group, PlugInHostAbi::Instance* instance, PtInstance* owner);
    void RemoveInstance(PlugInHostAbi::Instance* instance);

    // HostLibraryServices
    void RegisterOpenAndClose(PlugInOpenProc open, PlugInCloseProc close) override;
    short OpenResourceFile(const char* path, ResourceConverterProc converter) override;
    void CloseResourceFile(const char* path) override;
    void* GetPortNativeWindow(DrawingPort* port) override;
    void GetPortOffset(DrawingPort* port, std::int32_t* x, std::int32_t* y) override;
    PlugInHostAbi::Engine* GetEngine() override;

    // Engine
    std::int32_t GetInterfaceVersion() override;
    void GroupOpened(PlugInHostAbi::Group* group) override;
    void GroupClosed(PlugInHostAbi::Group* group) override;
    void ControlChanged(PlugInHostAbi::Instance* instance, std::int32_t control, std::int32_t value) override;
    void ControlTouched(PlugInHostAbi::Instance* instance, std::int32_t control, bool touched) override;
    void ViewRedrawRequested(PlugInHostAbi::Instance* instance) override;

    PtHostEnvironment(const PtHostEnvironment&) = delete;
    PtHostEnvironment& operator=(const PtHostEnvironment&) = delete;

private:
    void* LoadHostLibrary(const std::string& dir, const char* name);
    PtInstance* FindOwner(PlugInHostAbi::Instance* instance);

    void* mDigiExt = nullptr;
    void* mDae = nullptr;
    PlugInOpenProc mRegisteredOpen = nullptr;
    PlugInCloseProc mRegisteredClose = nullptr;
    std::vector<ResourceFile> mResourceFiles;
    short mNextResourceReference = 1;
    mutable std::recursive_mutex mMutex;
    std::vector<PlugInHostAbi::Group*> mGroups;
    std::vector<PtModule*> mModules;
    struct InstanceEntry {
        PlugInHostAbi::Group* group;
        PtInstance* owner;
    };
    std::map<PlugInHostAbi::Instance*, InstanceEntry> mInstances;
};
