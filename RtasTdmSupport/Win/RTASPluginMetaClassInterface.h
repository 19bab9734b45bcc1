#pragma once
// What the Pro Tools binding asks of the module's meta class besides the product's description:
// the product id, the names of the group and its types, which effect types to declare, the
// side-chain input and the instance's own settings chunk. Each operation has the default that
// most products want.
#include <cstdint>
#include <string>

#include "Platform/PlugInLibrary/PlugInTypes.h"

class RTASPluginMetaClassInterface {
public:
    virtual ~RTASPluginMetaClassInterface() = default;

    // The third argument of every effect type (the host's plug-in category).
    virtual std::int32_t GetEffectTypeCategory(std::int32_t unused) = 0;
    virtual OSType GetProductId() = 0;
    // The instance's own chunk: its id and name when one is offered.
    virtual bool GetSettingsChunk(OSType* /*id*/, std::string* /*name*/) { return false; }
    virtual const char* GetPlugInNames() = 0;
    virtual const char* GetMonoTypeNames() { return GetPlugInNames(); }
    virtual const char* GetStereoTypeNames() { return GetPlugInNames(); }
    virtual bool AnswersExtendedQuery(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return false; }
    virtual bool DeclaresAudioSuiteTypes() { return false; }
    virtual bool AudioSuiteAnalysesSelection() { return DeclaresAudioSuiteTypes(); }
    virtual bool DeclaresRTASTypes() { return true; }
    // Leaves the own-chunk option off the one-channel real-time type.
    virtual bool MonoTypeSkipsOwnChunks() { return false; }
    virtual bool OffersSideChainInput() { return false; }
};
