#pragma once
// One host-independent plug-in instance. (The instance operations follow.)
#include "VSTFramework/Source/AppFrameExceptions.h"

class PluginCore {
public:
    // Settings that cannot be read.
    class InvalidSettingsData : public AppFrame::Exception {
    public:
        ~InvalidSettingsData() override = default;
    };
};
