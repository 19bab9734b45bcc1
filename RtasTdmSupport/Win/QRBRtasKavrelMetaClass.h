#pragma once
// The product's meta class as ThrumvaneRTAS offers it: every parameter record admitted, the
// host names of each, and the Pro Tools answers (product id 'KvrM', real-time types only, a
// side-chain input, no own settings chunk while the product suppresses it).
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "RtasTdmSupport/Win/RTASPluginMetaClassBase.h"

class QRBRtasKavrelMetaClass : public RTASPluginMetaClassBase<QRBKavrelMetaClass> {
public:
    static constexpr OSType kProductId = FourCharCode("KvrM");
    static constexpr OSType kSettingsChunkId = FourCharCode("qxtv");
    static constexpr const char* kSettingsChunkName = "Thrumvane Chunk v1";
    static constexpr const char* kPlugInNames = "Thrumvane\nThrum\nThr";

    QRBRtasKavrelMetaClass();

    // QRBPluginMetaClass
    bool ProgramsKeepSettings() override;
    std::string GetParameterName(const ChannelConfiguration& configuration, int index) override;

    // RTASPluginMetaClassInterface
    std::int32_t GetEffectTypeCategory(std::int32_t unused) override;
    OSType GetProductId() override;
    bool GetSettingsChunk(OSType* id, std::string* name) override;
    const char* GetPlugInNames() override;
    const char* GetMonoTypeNames() override;
    const char* GetStereoTypeNames() override;
    bool MonoTypeSkipsOwnChunks() override;
    bool OffersSideChainInput() override;
};

// The parameter filter of this module: every record.
bool AdmitAllParameters(const ParameterRecord& record);
