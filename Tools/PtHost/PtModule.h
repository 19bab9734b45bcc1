#pragma once
// A plug-in module loaded as the host loads it: dlopen runs its attach code, which registers
// the module's open and close procedures with DAE.DLL when the host offers it; the host then
// opens it (the registered procedure, else WinPlugInOpen), finds its process group and makes
// instances of its effect types, and closes it before it unloads it.
#include <memory>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/PlugInHostInterface.h"

class PtHostEnvironment;
class PtInstance;

class PtModule {
public:
    struct TypeDescription {
        std::int32_t index;
        PlugInHostAbi::TypeInfo info;
        std::vector<std::int32_t> options;
        std::vector<std::string> texts;
        bool HasOption(std::int32_t option) const;
    };

    // Loads the module; throws PtHostError when it cannot be loaded or lacks an entry.
    PtModule(PtHostEnvironment& environment, const std::string& path);
    // Unloads the module (its instances are destroyed first).
    ~PtModule();

    const std::string& GetPath() const { return mPath; }
    // Whether the module registered open and close procedures while it was attached.
    bool Registered() const;

    // Opens the way the host does: the registered open procedure, else WinPlugInOpen(73).
    short Open();
    // Closes the same way: the registered close procedure, else WinPlugInClose.
    short Close();
    // The entries one by one.
    short CallRegisteredOpen();
    short CallRegisteredClose();
    short CallWinPlugInOpen(int code);
    short CallWinPlugInClose();
    short CallNewPlugIn();
    // Closes while the module has a group, then unloads (detach runs); answers whether the
    // library really left the process.
    bool Unload();
    bool IsLoaded() const { return mHandle != nullptr; }

    // The module's process group while it is open, or null.
    PlugInHostAbi::Group* GetGroup() const;
    std::vector<TypeDescription> GetTypes() const;
    // The index of the type with that id, or -1.
    std::int32_t FindType(std::uint32_t typeId) const;
    // A new, initialised instance; throws PtHostError when the module cannot make one.
    std::unique_ptr<PtInstance> CreateInstance(std::int32_t typeIndex, double sampleRate = 44100.0);
    // A new instance that is not initialised yet.
    std::unique_ptr<PtInstance> CreateUninitializedInstance(std::int32_t typeIndex);

    // The environment goes first: the module is unloaded and every later call is refused.
    void EnvironmentEnding();

    PtModule(const PtModule&) = delete;
    PtModule& operator=(const PtModule&) = delete;

private:
    template <typename Call>
    auto Track(Call call);

    PtHostEnvironment* mEnvironment; // null once the environment has gone
    std::string mPath;
    void* mHandle = nullptr;
    NewPlugInProc mNewPlugIn = nullptr;
    WinPlugInOpenProc mWinPlugInOpen = nullptr;
    WinPlugInCloseProc mWinPlugInClose = nullptr;
    PlugInOpenProc mOpen = nullptr;
    PlugInCloseProc mClose = nullptr;
    std::vector<PlugInHostAbi::Group*> mGroupsBefore;
    PlugInHostAbi::Group* mGroup = nullptr;
};
