// The test module's own definitions: its process group and the converter of its resource file.
// The entries around them are the plug-in library's (Platform/PlugInLibrary/PlugInModuleMain.h).
#include "Platform/PlugInLibrary/DigiExt.h"
#include "Platform/PlugInLibrary/PlugInModuleMain.h"
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainGroup.h"

void AttachPlugInModule(HINSTANCE) {}

CEffectGroup* NewProcessGroup() { return new TestGainGroup; }

// Resources of type 'tres' carry one 32-bit field at byte 0.
int ConvertModuleResource(short, std::uint32_t type, short, void* data) {
    if (type != FourCharCode("tres") || !data)
        return 0;
    DigiExt::SwapBytes32(data);
    return 1;
}
