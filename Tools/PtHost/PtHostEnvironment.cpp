/*
 * Loads the host libraries, hands each of them this object to call back into, and keeps the
 * records of what modules opened, registered and created. Construction publishes the environment
 * in gCurrent only after the loading has succeeded; destruction unloads modules first, then
 * disconnects and closes the libraries. Reports from a module arrive with its own instance
 * pointer, which mInstances turns into the PtInstance that stores the event. The callbacks take
 * mMutex, which is recursive, so a thread that already holds it can enter again.
 */
#include "Tools/PtHost/PtHostEnvironment.h"

#include <algorithm>

#include "Platform/PlugInLibrary/DAE.h"
#include "Tools/PtHost/DrawingPort.h"
#include "Tools/PtHost/PtHostError.h"
#include "Tools/PtHost/PtInstance.h"
#include "Tools/PtHost/PtModule.h"
#include "Tools/PtHost/SharedLibrary.h"

#ifndef PTHOST_LIBRARY_DIR
// A build that defines no directory looks in the current working directory.
#define PTHOST_LIBRARY_DIR "."
#endif

namespace {
PtHostEnvironment* gCurrent = nullptr;
}

PtHostEnvironment::PtHostEnvironment() : PtHostEnvironment(Options{}) {}

PtHostEnvironment::PtHostEnvironment(const Options& options) {
    // Checked before anything is loaded, so this throw has nothing to undo.
    if (gCurrent)
        throw PtHostError("a host environment exists already in this process");
    std::string dir = options.libraryDir.empty() ? PTHOST_LIBRARY_DIR : options.libraryDir;
    mDigiExt = LoadHostLibrary(dir, DigiExt::kLibraryName);
    if (options.offerRegistration) {
        try {
            mDae = LoadHostLibrary(dir, DAE::kLibraryName);
        } catch (...) {
            // A constructor that throws gets no destructor call, so DigiExt.dll has to be
            // disconnected and closed here before the error goes on.
            reinterpret_cast<HostLibraryConnectProc>(SharedLibrary::Find(mDigiExt, "PtHostConnectLibrary"))(nullptr);
            SharedLibrary::Close(mDigiExt);
            throw;
        }
    }
    gCurrent = this;
}

// The loop runs over a copy of mModules, so RemoveModule can change the list while modules are
// being unloaded.
PtHostEnvironment::~PtHostEnvironment() {
    // Modules still loaded go before the host libraries they hold on to.
    for (PtModule* module : std::vector<PtModule*>(mModules))
        module->EnvironmentEnding();
    mModules.clear();
    // The reverse of the load order. mDae is null when registration was not offered and is then
    // skipped.
    for (void* library : {mDae, mDigiExt})
        if (library) {
            // Connecting with null replaces the pointer to this object that LoadHostLibrary handed
            // over.
            reinterpret_cast<HostLibraryConnectProc>(SharedLibrary::Find(library, "PtHostConnectLibrary"))(nullptr);
            SharedLibrary::Close(library);
        }
    gCurrent = nullptr;
}

PtHostEnvironment* PtHostEnvironment::Current() { return gCurrent; }

// The PtHostConnectLibrary entry is what tells this host's own libraries from another library of
// the same name; without it the library is closed again and refused.
void* PtHostEnvironment::LoadHostLibrary(const std::string& dir, const char* name) {
    std::string path = dir + "/" + name;
    std::string error;
    void* library = SharedLibrary::Open(path, error);
    if (!library)
        throw PtHostError("cannot load the host library " + path + ": " + error);
    auto connect = reinterpret_cast<HostLibraryConnectProc>(SharedLibrary::Find(library, "PtHostConnectLibrary"));
    if (!connect) {
        SharedLibrary::Close(library);
        throw PtHostError(path + " is not a host library of this host");
    }
    // Runs while the constructor is still at work: Current() still answers null here, although the
    // library already has the pointer.
    connect(this);
    return library;
}

// Clears both procedures under one lock; the getters then answer null until a module registers
// again.
void PtHostEnvironment::ForgetRegistration() {
    std::lock_guard lock(mMutex);
    mRegisteredOpen = nullptr;
    mRegisteredClose = nullptr;
}

// Answers a copy made under the lock, so the caller can walk it while groups open and close.
std::vector<PlugInHostAbi::Group*> PtHostEnvironment::GetGroups() const {
    std::lock_guard lock(mMutex);
    return mGroups;
}

// Closed entries stay in the list and are passed over, so a path that was opened, closed and
// opened again is answered by its newer converter. A closed or unknown path gives -1 too.
int PtHostEnvironment::ConvertResource(const std::string& path, std::uint32_t type, short id, void* data) {
    for (const ResourceFile& file : mResourceFiles)
        if (file.path == path && file.open && file.converter)
            return file.converter(file.reference, type, id, data);
    return -1;
}

void PtHostEnvironment::AddModule(PtModule* module) { mModules.push_back(module); }

void PtHostEnvironment::RemoveModule(PtModule* module) {
    mModules.erase(std::remove(mModules.begin(), mModules.end(), module), mModules.end());
}

// The group is stored beside the owner so that GroupClosed can find the instances that go with it.
void PtHostEnvironment::AddInstance(PlugInHostAbi::Group* group, PlugInHostAbi::Instance* instance, PtInstance* owner) {
    std::lock_guard lock(mMutex);
    mInstances[instance] = {group, owner};
}

void PtHostEnvironment::RemoveInstance(PlugInHostAbi::Instance* instance) {
    std::lock_guard lock(mMutex);
    mInstances.erase(instance);
}

// Takes no lock itself: the callers hold mMutex, and keep it while they use the owner. Null means
// an instance not yet added or already removed, and its report is dropped.
PtInstance* PtHostEnvironment::FindOwner(PlugInHostAbi::Instance* instance) {
    auto found = mInstances.find(instance);
    return found == mInstances.end() ? nullptr : found->second.owner;
}

void PtHostEnvironment::RegisterOpenAndClose(PlugInOpenProc open, PlugInCloseProc close) {
    std::lock_guard lock(mMutex);
    mRegisteredOpen = open;
    mRegisteredClose = close;
}

short PtHostEnvironment::OpenResourceFile(const char* path, ResourceConverterProc converter) {
    std::lock_guard lock(mMutex);
    // Numbers run 1, 2, 3 and are not handed back by closing, so a reference keeps pointing at one
    // record.
    short reference = mNextResourceReference++;
    mResourceFiles.push_back({path, converter, reference, true});
    return reference;
}

void PtHostEnvironment::CloseResourceFile(const char* path) {
    std::lock_guard lock(mMutex);
    for (ResourceFile& file : mResourceFiles)
        if (file.path == path && file.open) {
            // Only the flag changes; the record stays visible through GetResourceFiles. If a path
            // is open twice, one call closes the older entry only.
            file.open = false;
            return;
        }
}

void* PtHostEnvironment::GetPortNativeWindow(DrawingPort* port) { return port->nativeWindow; }

void PtHostEnvironment::GetPortOffset(DrawingPort* port, std::int32_t* x, std::int32_t* y) {
    *x = port->x;
    *y = port->y;
}

PlugInHostAbi::Engine* PtHostEnvironment::GetEngine() { return this; }

std::int32_t PtHostEnvironment::GetInterfaceVersion() { return PlugInHostAbi::kInterfaceVersion; }

// A group that reports itself twice is listed once.
void PtHostEnvironment::GroupOpened(PlugInHostAbi::Group* group) {
    std::lock_guard lock(mMutex);
    if (std::find(mGroups.begin(), mGroups.end(), group) == mGroups.end())
        mGroups.push_back(group);
}

void PtHostEnvironment::GroupClosed(PlugInHostAbi::Group* group) {
    std::lock_guard lock(mMutex);
    mGroups.erase(std::remove(mGroups.begin(), mGroups.end(), group), mGroups.end());
    // The group took its instances with it.
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        if (it->second.group == group) {
            // Cuts the owner's pointer before the entry goes, so that its later Destroy() does not
            // reach into an instance that died with the group.
            it->second.owner->Orphan();
            it = mInstances.erase(it);
        } else {
            ++it;
        }
    }
}

// mMutex stays held during the owner's handler, which then takes its own event mutex. Keep that
// order: code holding the event mutex must not call into the environment, or two threads could
// block each other.
void PtHostEnvironment::ControlChanged(PlugInHostAbi::Instance* instance, std::int32_t control, std::int32_t value) {
    std::lock_guard lock(mMutex);
    if (PtInstance* owner = FindOwner(instance))
        owner->OnControlChanged(control, value);
}

void PtHostEnvironment::ControlTouched(PlugInHostAbi::Instance* instance, std::int32_t control, bool touched) {
    std::lock_guard lock(mMutex);
    if (PtInstance* owner = FindOwner(instance))
        owner->OnControlTouched(control, touched);
}

void PtHostEnvironment::ViewRedrawRequested(PlugInHostAbi::Instance* instance) {
    std::lock_guard lock(mMutex);
    if (PtInstance* owner = FindOwner(instance))
        owner->OnRedrawRequested();
}
