#pragma once
// An offline type: the host renders a selection through it.
#include "Platform/PlugInLibrary/CEffectType.h"

class CEffectTypeAS : public CEffectType {
public:
    using CEffectType::CEffectType;

    bool IsAudioSuite() const override { return true; }
    std::int32_t GetProcessType() const override { return PlugInLib::kProcessTypeAudioSuite; }
};
