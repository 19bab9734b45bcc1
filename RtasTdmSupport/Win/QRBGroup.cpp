/*
 * Describes the module to the host: its manufacturer, its names and the effect types it offers.
 * The constructor sets what holds for the whole group, and CreateEffectTypes walks the meta
 * class's channel configurations, adding real-time types, AudioSuite types or both as the meta
 * class answers. A real-time type may take its settings from one made earlier in the walk, so the
 * order of the configurations matters.
 */
#include "RtasTdmSupport/Win/QRBGroup.h"

#include <memory>

#include "Platform/PlugInLibrary/CEffectTypeAS.h"
#include "Platform/PlugInLibrary/CEffectTypeRTAS.h"
#include "RtasTdmSupport/Win/QRBPTProcessAS.h"
#include "RtasTdmSupport/Win/RTASPluginMetaClassInterface.h"
#include "VSTFramework/Source/AppFrameExceptions.h"

namespace {

constexpr std::int32_t kSettingsVersion = 6;
constexpr const char* kPageTableText = "MonoPageTables";

} // namespace

// Rtas() reads mMetaClass, so that member must stay declared before mPlugInNames: members are
// initialised in order of declaration.
QRBGroup::QRBGroup() : mPlugInNames(Rtas().GetPlugInNames()) {
    const std::string manufacturer = std::string(mMetaClass->GetManufacturer()) + "\nQRB";
    DefineManufacturerNamesAndID(manufacturer.c_str(), kManufacturerId);
    DefinePlugInNamesAndVersion(mPlugInNames.c_str(), 1);
    AddGroupOption(PlugInLib::kGroupOptionSharedSettings);
}

QRBGroup::~QRBGroup() = default;

// Callers get a reference and need no null test: a meta class without the Pro Tools interface ends
// in an exception. As the constructor comes through here, no group can be built on such a meta
// class.
RTASPluginMetaClassInterface& QRBGroup::Rtas() const {
    auto* rtas = dynamic_cast<RTASPluginMetaClassInterface*>(mMetaClass.GetMetaClass());
    if (!rtas)
        throw AppFrame::ResAlloc();
    return *rtas;
}

CEffectTypeRTAS* QRBGroup::NewRealTimeType(OSType id) const {
    RTASPluginMetaClassInterface& rtas = Rtas();
    return new CEffectTypeRTAS(id, rtas.GetProductId(), rtas.GetEffectTypeCategory(0));
}

void QRBGroup::AddAudioSuiteType(OSType id, const char* names, std::int32_t stems) {
    RTASPluginMetaClassInterface& rtas = Rtas();
    // Held by a unique_ptr until the group takes it, so a throw during the set-up does not leak
    // the type.
    auto type = std::make_unique<CEffectTypeAS>(id, rtas.GetProductId(), rtas.GetEffectTypeCategory(0));
    type->DefineTypeNames(names);
    type->DefineSettingsVersion(kSettingsVersion);
    type->AddOption(PlugInLib::kOptionMasterBypass);
    if (rtas.OffersSideChainInput())
        type->AddOption(PlugInLib::kOptionSideChainInput);
    type->DefineStemFormats(stems, stems, PlugInLib::kStemMono);
    if (rtas.AudioSuiteAnalysesSelection())
        type->AddOption(PlugInLib::kOptionAnalyseSelection);
    type->SetProcessCreator(NewProcessInstance);
    AddEffectType(type.release());
}

void QRBGroup::CreateEffectTypes() {
    RTASPluginMetaClassInterface& rtas = Rtas();
    const bool sideChain = rtas.OffersSideChainInput();
    const bool monoOwnChunks = !rtas.MonoTypeSkipsOwnChunks();
    std::vector<ChannelConfiguration> configurations;
    mMetaClass->GetChannelConfigurations(configurations);

    // Types made so far in the walk, kept for those copied from them (owned by the group).
    const CEffectTypeRTAS* mono = nullptr;
    const CEffectTypeRTAS* stereo = nullptr;
    // Configurations are compared exactly; one such as {2, 1} matches none of the three and yields
    // no type.
    for (const ChannelConfiguration& configuration : configurations) {
        const bool isMono = configuration == ChannelConfiguration{1, 1};
        const bool isStereo = configuration == ChannelConfiguration{2, 2};
        const bool isMonoStereo = configuration == ChannelConfiguration{1, 2};
        // This comes before the continue below, so a module without real-time types still gets its
        // AudioSuite types. Mono to stereo has no AudioSuite type.
        if (rtas.DeclaresAudioSuiteTypes()) {
            if (isMono)
                AddAudioSuiteType(kMonoAudioSuiteType, rtas.GetMonoTypeNames(), PlugInLib::kStemMono);
            else if (isStereo)
                AddAudioSuiteType(kStereoAudioSuiteType, rtas.GetStereoTypeNames(), PlugInLib::kStemStereo);
        }
        if (!rtas.DeclaresRTASTypes() || !(isMono || isStereo || isMonoStereo))
            continue;

        std::unique_ptr<CEffectTypeRTAS> type(NewRealTimeType(isMono     ? kMonoType
                                                              : isStereo ? kStereoType
                                                                         : kMonoStereoType));
        // Stereo copies from mono, and mono to stereo prefers mono over stereo, but only from
        // types already made. In the order {1, 1}, {2, 2}, {1, 2} both later types copy from mono;
        // if {2, 2} comes first, stereo is set up from nothing. A mono type is never a copy.
        const CEffectTypeRTAS* source = isStereo ? mono : isMonoStereo ? (mono ? mono : stereo) : nullptr;
        if (source) {
            type->CopySettingsFrom(*source);
        } else {
            type->DefineTypeNames(mPlugInNames.c_str());
            type->DefineSettingsVersion(kSettingsVersion);
            type->AddOption(PlugInLib::kOptionMasterBypass);
            if (isStereo || monoOwnChunks)
                type->AddOption(PlugInLib::kOptionOwnChunks);
            if (sideChain)
                type->AddOption(PlugInLib::kOptionSideChainInput);
            type->DefineProcessCode(PlugInLib::kProcessCodeNative);
            type->SetProcessCreator(NewProcessInstance);
        }
        // Set for copied types as well, because the widths are what tells the three types apart.
        if (isMono)
            type->DefineStemFormats(PlugInLib::kStemMono, PlugInLib::kStemMono, PlugInLib::kStemMono);
        else if (isStereo)
            type->DefineStemFormats(PlugInLib::kStemStereo, PlugInLib::kStemStereo, PlugInLib::kStemMono);
        else
            type->DefineStemFormats(PlugInLib::kStemMono, PlugInLib::kStemStereo, PlugInLib::kStemMono);
        // A copied type has the page table text of its source already.
        if (!source)
            type->AddText(kPageTableText);
        // The address is kept past the release because later configurations may copy from this
        // type.
        CEffectTypeRTAS* added = type.release();
        AddEffectType(added);
        if (isMono)
            mono = added;
        else if (isStereo)
            stereo = added;
    }
}
