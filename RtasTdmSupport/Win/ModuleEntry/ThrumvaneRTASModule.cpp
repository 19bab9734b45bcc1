// The ThrumvaneRTAS module's own definitions: its meta class, its process group and the
// converter of its resource file. The entries around them are the plug-in library's
// (Platform/PlugInLibrary/PlugInModuleMain.h). Compiled into the module only.
#include <cstddef>

#include "Platform/PlugInLibrary/DigiExt.h"
#include "Platform/PlugInLibrary/PlugInModuleMain.h"
#include "Resources/ThrumvaneResources.h"
#include "RtasTdmSupport/Win/QRBGroup.h"
#include "RtasTdmSupport/Win/QRBRtasKavrelMetaClass.h"
#include "VSTFramework/Source/Win/WinContext.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBRtasKavrelMetaClass; }

void AttachPlugInModule(HINSTANCE instance) {
    WinContext::SetModuleInstance(instance);
    RegisterThrumvaneResources();
}

CEffectGroup* NewProcessGroup() { return new QRBGroup; }

namespace {

void StoreSwapped32(unsigned char* data, std::size_t offset) { DigiExt::SwapBytes32(data + offset); }
void StoreSwapped16(unsigned char* data, std::size_t offset) { DigiExt::SwapBytes16(data + offset); }

} // namespace

// The fixed fields of 'cfrg' and 'thng'.
int ConvertModuleResource(short, std::uint32_t type, short, void* data) {
    auto* bytes = static_cast<unsigned char*>(data);
    if (!bytes)
        return 0;
    if (type == FourCharCode("cfrg")) {
        StoreSwapped32(bytes, 32);
        return 1;
    }
    if (type == FourCharCode("thng")) {
        for (std::size_t offset : {0u, 4u, 8u, 12u, 16u})
            StoreSwapped32(bytes, offset);
        for (std::size_t offset : {20u, 26u, 32u}) {
            StoreSwapped32(bytes, offset);
            StoreSwapped16(bytes, offset + 4);
        }
        StoreSwapped32(bytes, 38);
        StoreSwapped16(bytes, 42);
        return 1;
    }
    return 0;
}
