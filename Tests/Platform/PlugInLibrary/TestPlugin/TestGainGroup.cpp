/*
 * Describes the test module's two effect types to the plug-in library. The constructor sets the
 * group's names and options, and CreateEffectTypes adds the types. Each type carries a creator
 * function that builds the process object.
 */
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainGroup.h"

#include <cstdlib>

#include "Platform/PlugInLibrary/CEffectTypeRTAS.h"
#include "Platform/PlugInLibrary/CPlugInError.h"
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainIds.h"
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainProcessAS.h"

namespace {

CEffectProcess* NewTestGainProcess() { return new TestGainProcessAS; }

// Stereo and mono differ in id, stem format and whether they handle their own chunks; all else is
// shared. Input and output use the same format, and the side chain is mono.
CEffectTypeRTAS* MakeType(OSType id, std::int32_t stems, bool ownChunks) {
    auto* type = new CEffectTypeRTAS(id, TestGain::kProductId, 2);
    type->DefineTypeNames(TestGain::kPlugInNames);
    type->DefineSettingsVersion(6);
    type->AddOption(PlugInLib::kOptionMasterBypass);
    if (ownChunks)
        type->AddOption(PlugInLib::kOptionOwnChunks);
    type->AddOption(PlugInLib::kOptionSideChainInput);
    type->DefineStemFormats(stems, stems, PlugInLib::kStemMono);
    type->DefineProcessCode(PlugInLib::kProcessCodeNative);
    type->AddText("MonoPageTables");
    type->SetProcessCreator(NewTestGainProcess);
    return type;
}

} // namespace

TestGainGroup::TestGainGroup() {
    DefineManufacturerNamesAndID(TestGain::kManufacturerNames, TestGain::kManufacturerId);
    DefinePlugInNamesAndVersion(TestGain::kPlugInNames, 1);
    AddGroupOption(PlugInLib::kGroupOptionSharedSettings);
}

// The variable is read on each call and before a type is added, so a failed set-up registers none
// and a later one can succeed.
void TestGainGroup::CreateEffectTypes() {
    // Tests of a failing open set this to the kit error the group's set-up is to throw.
    if (const char* error = std::getenv(TestGain::kOpenErrorVariable))
        throw CPlugInError(ComponentResult(std::atoi(error)));
    AddEffectType(MakeType(TestGain::kStereoType, PlugInLib::kStemStereo, true));
    AddEffectType(MakeType(TestGain::kMonoType, PlugInLib::kStemMono, false));
}
