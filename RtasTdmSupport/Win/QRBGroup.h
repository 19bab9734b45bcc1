#pragma once
// The module's process group: the maker, the plug-in names and one effect type per channel
// configuration of the meta class, as its Pro Tools answers ask for them.
#include "Platform/PlugInLibrary/CEffectGroup.h"
#include "VSTFramework/Source/MetaClassHolder.h"

class CEffectTypeRTAS;
class RTASPluginMetaClassInterface;

class QRBGroup : public CEffectGroup {
public:
    static constexpr OSType kManufacturerId = FourCharCode("Qorb");
    static constexpr OSType kMonoType = FourCharCode("mnRT");
    static constexpr OSType kStereoType = FourCharCode("StRT");
    static constexpr OSType kMonoStereoType = FourCharCode("msRT");
    static constexpr OSType kMonoAudioSuiteType = FourCharCode("mnAS");
    static constexpr OSType kStereoAudioSuiteType = FourCharCode("StAS");

    QRBGroup();
    ~QRBGroup() override;

protected:
    void CreateEffectTypes() override;

private:
    RTASPluginMetaClassInterface& Rtas() const;
    void AddAudioSuiteType(OSType id, const char* names, std::int32_t stems);
    CEffectTypeRTAS* NewRealTimeType(OSType id) const;

    MetaClassHolder mMetaClass;
    std::string mPlugInNames;
};
