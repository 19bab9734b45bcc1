/*
 * Presents a CEffectGroup to the host engine, answering questions about its types from the group's
 * data and creating instances on request. Open and Close mark the group's life at the engine,
 * which may be null. CreateInstance records the instances it makes, and an instance takes itself
 * off that list through InstanceDestroyed. Close destroys those that are left before it reports
 * the group as closed.
 */
#include "Platform/PlugInLibrary/EffectGroupLink.h"

#include <algorithm>

#include "Platform/PlugInLibrary/CEffectGroup.h"
#include "Platform/PlugInLibrary/EffectInstanceLink.h"

EffectGroupLink::EffectGroupLink(CEffectGroup& group, PlugInHostAbi::Engine* engine, bool openedThroughWinPlugInOpen)
    : mGroup(group), mEngine(engine), mOpenedThroughWinPlugInOpen(openedThroughWinPlugInOpen) {
    for (std::int32_t t = 0; t < mGroup.GetNumEffectTypes(); ++t) {
        // The host wants an array of C strings, so the pointers are gathered once here. They point
        // into the types' own strings, which must therefore stay unchanged while this link lives.
        std::vector<const char*> texts;
        for (const std::string& text : mGroup.GetEffectType(t)->GetTexts())
            texts.push_back(text.c_str());
        mTypeTexts.push_back(std::move(texts));
    }
}

EffectGroupLink::~EffectGroupLink() { Close(); }

void EffectGroupLink::Open() {
    if (mEngine && !mOpen) {
        // Set before the call, so that an engine calling back into Open does not open the group
        // twice.
        mOpen = true;
        mEngine->GroupOpened(this);
    }
}

void EffectGroupLink::Close() {
    // Destroy calls InstanceDestroyed, which removes the last element, so the list shrinks with
    // each pass and the loop ends. Iterating over the vector instead would break, as it changes
    // underneath.
    while (!mInstances.empty())
        mInstances.back()->Destroy();
    // mOpen is set only where an engine exists, so no null check is needed. A second Close, such
    // as the one from the destructor, finds nothing to do.
    if (mOpen) {
        mOpen = false;
        mEngine->GroupClosed(this);
    }
}

void EffectGroupLink::InstanceDestroyed(EffectInstanceLink* instance) {
    mInstances.erase(std::remove(mInstances.begin(), mInstances.end(), instance), mInstances.end());
}

const char* EffectGroupLink::GetManufacturerNames() { return mGroup.GetManufacturerNames().c_str(); }

std::uint32_t EffectGroupLink::GetManufacturerId() { return mGroup.GetManufacturerId(); }

const char* EffectGroupLink::GetPlugInNames() { return mGroup.GetPlugInNames().c_str(); }

std::int32_t EffectGroupLink::GetPlugInVersion() { return mGroup.GetPlugInVersion(); }

std::int32_t EffectGroupLink::GetNumGroupOptions() { return std::int32_t(mGroup.GetGroupOptions().size()); }

std::int32_t EffectGroupLink::GetGroupOption(std::int32_t index) {
    if (index < 0 || index >= GetNumGroupOptions())
        return 0;
    return mGroup.GetGroupOptions()[std::size_t(index)];
}

bool EffectGroupLink::OpenedThroughWinPlugInOpen() { return mOpenedThroughWinPlugInOpen; }

std::int32_t EffectGroupLink::GetNumTypes() { return mGroup.GetNumEffectTypes(); }

bool EffectGroupLink::GetTypeInfo(std::int32_t index, PlugInHostAbi::TypeInfo* out) {
    const CEffectType* type = mGroup.GetEffectType(index);
    // The text lists were built in the constructor, so a type added later has none and is refused.
    // The pointers in the answer belong to the group and this link, not to the host.
    if (!type || !out || index >= std::int32_t(mTypeTexts.size()))
        return false;
    *out = PlugInHostAbi::TypeInfo{type->GetTypeId(),
                                   type->GetProductId(),
                                   type->GetCategory(),
                                   type->GetSettingsVersion(),
                                   type->GetTypeNames().c_str(),
                                   type->GetInputFormat(),
                                   type->GetOutputFormat(),
                                   type->GetSideChainFormat(),
                                   type->GetProcessCode(),
                                   type->GetProcessType(),
                                   type->GetOptions().data(),
                                   std::int32_t(type->GetOptions().size()),
                                   mTypeTexts[std::size_t(index)].data(),
                                   std::int32_t(mTypeTexts[std::size_t(index)].size()),
                                   type->IsAudioSuite(),
                                   type->GetProcessCreator() != nullptr};
    return true;
}

PlugInHostAbi::Instance* EffectGroupLink::CreateInstance(std::int32_t typeIndex) {
    const CEffectType* type = mGroup.GetEffectType(typeIndex);
    // A type without a process creator can be described to the host but not instantiated.
    if (!type || !type->GetProcessCreator())
        return nullptr;
    CEffectProcess* process = nullptr;
    // Plug-in code runs in here, and no exception may reach the host; it gets null instead.
    try {
        process = type->GetProcessCreator()();
        if (!process)
            return nullptr;
        // Room is made first so that push_back cannot throw once the instance exists; otherwise
        // the handler would delete a process that a live instance still points to.
        mInstances.reserve(mInstances.size() + 1);
        auto* instance = new EffectInstanceLink(*this, mGroup, *type, process, mEngine);
        mInstances.push_back(instance);
        return instance;
    } catch (...) {
        // The process is still null when the creator itself threw, and deleting null does nothing.
        EffectInstanceLink::DeleteProcess(process);
        return nullptr;
    }
}
