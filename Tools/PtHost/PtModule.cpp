#include "Tools/PtHost/PtModule.h"

#include <algorithm>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tools/PtHost/PtHostEnvironment.h"
#include "Tools/PtHost/PtHostError.h"
#include "Tools/PtHost/PtInstance.h"
#include "Tools/PtHost/SharedLibrary.h"

namespace {
constexpr int kWinPlugInOpenCode = 73;
}

bool PtModule::TypeDescription::HasOption(std::int32_t option) const {
    return std::find(options.begin(), options.end(), option) != options.end();
}

// Groups that appear during a call into the module are the module's.
template <typename Call>
auto PtModule::Track(Call call) {
    mGroupsBefore = mEnvironment->GetGroups();
    auto result = call();
    std::vector<PlugInHostAbi::Group*> now = mEnvironment->GetGroups();
    if (mGroup && std::find(now.begin(), now.end(), mGroup) == now.end())
        mGroup = nullptr;
    for (PlugInHostAbi::Group* group : now)
        if (std::find(mGroupsBefore.begin(), mGroupsBefore.end(), group) == mGroupsBefore.end())
            mGroup = group;
    return result;
}

PtModule::PtModule(PtHostEnvironment& environment, const std::string& path) : mEnvironment(&environment), mPath(path) {
    mEnvironment->ForgetRegistration();
    std::string error;
    Track([&] {
        mHandle = SharedLibrary::Open(path, error);
        return 0;
    });
    if (!mHandle)
        throw PtHostError("cannot load the module " + path + ": " + error);
    mNewPlugIn = reinterpret_cast<NewPlugInProc>(SharedLibrary::Find(mHandle, "NewPlugIn"));
    mWinPlugInOpen = reinterpret_cast<WinPlugInOpenProc>(SharedLibrary::Find(mHandle, "WinPlugInOpen"));
    mWinPlugInClose = reinterpret_cast<WinPlugInCloseProc>(SharedLibrary::Find(mHandle, "WinPlugInClose"));
    if (!mNewPlugIn || !mWinPlugInOpen || !mWinPlugInClose) {
        Unload();
        throw PtHostError(path + " lacks one of the entries NewPlugIn, WinPlugInOpen and WinPlugInClose");
    }
    mOpen = mEnvironment->GetRegisteredOpen();
    mClose = mEnvironment->GetRegisteredClose();
    mEnvironment->AddModule(this);
}

PtModule::~PtModule() {
    if (!mEnvironment)
        return;
    Unload();
    mEnvironment->RemoveModule(this);
}

void PtModule::EnvironmentEnding() {
    Unload();
    mEnvironment = nullptr;
}

bool PtModule::Registered() const { return mOpen != nullptr; }

// After Unload mOpen is null, so this takes the WinPlugInOpen path, which throws because no
// library is loaded.
short PtModule::Open() { return mOpen ? CallRegisteredOpen() : CallWinPlugInOpen(kWinPlugInOpenCode); }

short PtModule::Close() { return mClose ? CallRegisteredClose() : CallWinPlugInClose(); }

short PtModule::CallRegisteredOpen() {
    if (!mHandle || !mOpen)
        throw PtHostError("the module registered no open procedure");
    return Track([&] { return mOpen(); });
}

short PtModule::CallRegisteredClose() {
    if (!mHandle || !mClose)
        throw PtHostError("the module registered no close procedure");
    return Track([&] { return mClose(); });
}

short PtModule::CallWinPlugInOpen(int code) {
    if (!mHandle)
        throw PtHostError("the module is not loaded");
    return Track([&] { return mWinPlugInOpen(code); });
}

short PtModule::CallWinPlugInClose() {
    if (!mHandle)
        throw PtHostError("the module is not loaded");
    return Track([&] { return mWinPlugInClose(); });
}

short PtModule::CallNewPlugIn() {
    if (!mHandle)
        throw PtHostError("the module is not loaded");
    return Track([&] { return mNewPlugIn(nullptr); });
}

bool PtModule::Unload() {
    if (!mHandle)
        return true;
    // A host closes a module before it lets it go: the module's detach code closes nothing.
    for (int i = 0; mGroup && i < 64; ++i)
        Close();
    Track([&] {
        SharedLibrary::Close(mHandle);
        return 0;
    });
    if (mGroup) {
        // Left open without a way to close it: its group went with the code.
        mEnvironment->GroupClosed(mGroup);
        mGroup = nullptr;
    }
    mHandle = nullptr;
    mOpen = nullptr;
    mClose = nullptr;
    return !SharedLibrary::IsLoaded(mPath);
}

PlugInHostAbi::Group* PtModule::GetGroup() const { return mGroup; }

std::vector<PtModule::TypeDescription> PtModule::GetTypes() const {
    std::vector<TypeDescription> types;
    if (!mGroup)
        return types;
    for (std::int32_t t = 0; t < mGroup->GetNumTypes(); ++t) {
        TypeDescription type{t, {}, {}, {}};
        if (!mGroup->GetTypeInfo(t, &type.info))
            continue;
        type.options.assign(type.info.options, type.info.options + type.info.optionCount);
        for (std::int32_t i = 0; i < type.info.textCount; ++i)
            type.texts.emplace_back(type.info.texts[i]);
        types.push_back(std::move(type));
    }
    return types;
}

std::int32_t PtModule::FindType(std::uint32_t typeId) const {
    for (const TypeDescription& type : GetTypes())
        if (type.info.typeId == typeId)
            return type.index;
    return -1;
}

std::unique_ptr<PtInstance> PtModule::CreateUninitializedInstance(std::int32_t typeIndex) {
    if (!mGroup)
        throw PtHostError("the module is not open");
    PlugInHostAbi::Instance* instance = mGroup->CreateInstance(typeIndex);
    if (!instance)
        throw PtHostError("the module made no instance of type " + std::to_string(typeIndex));
    return std::make_unique<PtInstance>(*mEnvironment, mGroup, instance);
}

std::unique_ptr<PtInstance> PtModule::CreateInstance(std::int32_t typeIndex, double sampleRate) {
    std::unique_ptr<PtInstance> instance = CreateUninitializedInstance(typeIndex);
    if (std::int32_t result = instance->Initialize(sampleRate); result != PlugInLib::kNoError)
        throw PtHostError("the instance failed to initialise: " + std::to_string(result));
    return instance;
}
