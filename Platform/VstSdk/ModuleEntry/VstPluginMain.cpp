/*
 * Both exported entries share one routine, which returns the new effect's record, or null without
 * a callback or an effect.
 */
#include "Platform/VstSdk/VstPluginMain.h"

namespace {

AEffect* CreateRecord(audioMasterCallback audioMaster) {
    if (!audioMaster)
        return nullptr;
    try {
        AudioEffect* effect = createEffectInstance(audioMaster);
        return effect ? effect->getAeffect() : nullptr;
    } catch (...) {
        // An exception must not unwind through the C entry into the host.
        return nullptr;
    }
}

} // namespace

AEffect* VSTPluginMain(audioMasterCallback audioMaster) { return CreateRecord(audioMaster); }

AEffect* VSTPluginLegacyMain(audioMasterCallback audioMaster) { return CreateRecord(audioMaster); }
