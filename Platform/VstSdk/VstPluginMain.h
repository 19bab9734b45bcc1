// The module's exported entries. A module defines createEffectInstance; VSTPluginMain and main
// (the name older Linux hosts look for) both call it and hand its record to the host. They are
// defined in ModuleEntry/, which cmake's thrumvane_vst_module compiles into each module (and no
// library); its version script exports these two only.
#pragma once
#include "Platform/VstSdk/AudioEffect.h"

// The module's own: a new plug-in object for this host, or null when it cannot make one.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

#define THRUMVANE_VST_EXPORT __attribute__((visibility("default")))

extern "C" {
THRUMVANE_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster);
// Exported under the symbol name "main"; C++ does not let a function be called main.
THRUMVANE_VST_EXPORT AEffect* VSTPluginLegacyMain(audioMasterCallback audioMaster) __asm__("main");
}
