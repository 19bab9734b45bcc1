/*
 * Holds the names, options and effect types of a plug-in group and, on the first Initialize,
 * creates the types and opens the link to the DigiExt engine. The group owns the types added to
 * it.
 */
#include "Platform/PlugInLibrary/CEffectGroup.h"

#include "Platform/PlugInLibrary/DigiExt.h"
#include "Platform/PlugInLibrary/EffectGroupLink.h"

bool gPlugInOpenedThroughWinPlugInOpen = false;

CEffectGroup::CEffectGroup() = default;

CEffectGroup::~CEffectGroup() {
    // Null when Initialize never got as far as making the link.
    if (mLink)
        mLink->Close();
}

void CEffectGroup::DefineManufacturerNamesAndID(const char* names, OSType id) {
    mManufacturerNames = names ? names : "";
    mManufacturerId = id;
}

void CEffectGroup::DefinePlugInNamesAndVersion(const char* names, std::int32_t version) {
    mPlugInNames = names ? names : "";
    mPlugInVersion = version;
}

void CEffectGroup::AddGroupOption(std::int32_t option) { mGroupOptions.push_back(option); }

void CEffectGroup::AddEffectType(CEffectType* type) {
    if (type)
        mTypes.emplace_back(type);
}

ComponentResult CEffectGroup::Initialize() {
    if (mInitialized)
        return PlugInLib::kNoError;
    // Set before the work, so a repeated call neither creates the types twice nor replaces the
    // link.
    mInitialized = true;
    CreateEffectTypes();
    mLink = std::make_unique<EffectGroupLink>(*this, DigiExt::GetEngine(), gPlugInOpenedThroughWinPlugInOpen);
    mLink->Open();
    return PlugInLib::kNoError;
}

const CEffectType* CEffectGroup::GetEffectType(std::int32_t index) const {
    if (index < 0 || index >= GetNumEffectTypes())
        return nullptr;
    // The group keeps ownership.
    return mTypes[std::size_t(index)].get();
}

void CEffectGroup::CreateEffectTypes() {}
