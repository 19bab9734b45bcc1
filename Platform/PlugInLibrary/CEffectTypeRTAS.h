#pragma once
// A real-time type: processed in the host's audio path, natively with the code 'rt71'.
#include "Platform/PlugInLibrary/CEffectType.h"

class CEffectTypeRTAS : public CEffectType {
public:
    using CEffectType::CEffectType;

    bool IsAudioSuite() const override { return false; }
    std::int32_t GetProcessType() const override {
        return GetProcessCode() == PlugInLib::kProcessCodeNative ? PlugInLib::kProcessTypeRTAS
                                                                 : PlugInLib::kProcessTypeTDM;
    }
};
