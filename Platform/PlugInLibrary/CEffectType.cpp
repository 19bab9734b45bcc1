#include "Platform/PlugInLibrary/CEffectType.h"

#include <algorithm>

CEffectType::CEffectType(OSType typeId, OSType productId, std::int32_t category)
    : mTypeId(typeId), mProductId(productId), mCategory(category) {}

CEffectType::~CEffectType() = default;

void CEffectType::DefineTypeNames(const char* names) { mNames = names ? names : ""; }

void CEffectType::DefineSettingsVersion(std::int32_t version) { mSettingsVersion = version; }

void CEffectType::AddOption(std::int32_t option) {
    if (!HasOption(option))
        mOptions.push_back(option);
}

void CEffectType::DefineStemFormats(std::int32_t input, std::int32_t output, std::int32_t sideChain) {
    mInputFormat = input;
    mOutputFormat = output;
    mSideChainFormat = sideChain;
}

void CEffectType::DefineProcessCode(OSType code) { mProcessCode = code; }

void CEffectType::AddText(const char* text) { mTexts.emplace_back(text ? text : ""); }

void CEffectType::SetProcessCreator(ProcessCreatorProc creator) { mCreator = creator; }

void CEffectType::CopySettingsFrom(const CEffectType& other) {
    OSType typeId = mTypeId, productId = mProductId;
    std::int32_t category = mCategory;
    *this = other;
    mTypeId = typeId;
    mProductId = productId;
    mCategory = category;
}

bool CEffectType::HasOption(std::int32_t option) const {
    return std::find(mOptions.begin(), mOptions.end(), option) != mOptions.end();
}
