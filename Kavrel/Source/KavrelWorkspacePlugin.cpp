// The workspace as the product makes it: for its own plug-in instance.
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginCore.h"

namespace {
constexpr MsgSubRef kSubConfiguration = 4;
} // namespace

KavrelWorkspace::KavrelWorkspace(PluginCore* plugin)
    : KavrelWorkspace(plugin, plugin->GetChannelConfiguration(), false) {
    // The delegated constructor is complete: a throw from here on runs the destructor.
    mPlugin = plugin;
    SetSampleRate(plugin->GetSampleRate());
    AcquireMetaClass();
    mHoldsMetaClass = true;
    if (GetMetaClass()->HasSideChainInput())
        mKeyInputController.SetRange(mKeyInputController.GetMinimum(), mKeyInputController.GetMaximum() + 1);
    Subscribe(plugin->GetMsgClassId(PluginCore::kConfigurationClass), kSubConfiguration,
              &KavrelWorkspace::OnConfigurationChanged);
}

void KavrelWorkspace::OnConfigurationChanged(MsgCode code) {
    if (code == PluginCore::kSampleRateChanged && mPlugin)
        SetSampleRate(mPlugin->GetSampleRate());
    else if (code == kMsgClassDestroyed)
        mPlugin = nullptr;
}

void KavrelWorkspace::ReleaseOwner() {
    Unsubscribe(kSubConfiguration);
    if (mHoldsMetaClass) {
        mHoldsMetaClass = false;
        ReleaseMetaClass();
    }
}
