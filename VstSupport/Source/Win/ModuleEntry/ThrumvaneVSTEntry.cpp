// The ThrumvaneVST module's own definitions: its meta class and its plug-in objects. Compiled
// into the module only (the tests' modules have their own).
#include "Platform/VstSdk/VstPluginMain.h"
#include "Platform/Win32/Win32.h"
#include "Resources/ThrumvaneResources.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/Win/WinContext.h"
#include "VstSupport/Source/Win/QRBVstKavrelMetaClass.h"
#include "VstSupport/Source/Win/VSTPlugin.h"

namespace {

// What a module's attach entry does on Windows: keep the module's handle for its resources.
void AttachModule() {
    static const bool attached = [] {
        HMODULE module = nullptr;
        GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&AttachModule), &module);
        WinContext::SetModuleInstance(reinterpret_cast<HINSTANCE>(module));
        RegisterThrumvaneResources();
        return true;
    }();
    (void)attached;
}

} // namespace

QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBVstKavrelMetaClass(); }

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    AttachModule();
    return VSTPlugin::Create(audioMaster);
}
