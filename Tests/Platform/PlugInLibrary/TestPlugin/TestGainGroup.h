#pragma once
// The test module's process group: a stereo and a mono type.
#include "Platform/PlugInLibrary/CEffectGroup.h"

class TestGainGroup : public CEffectGroup {
public:
    TestGainGroup();

protected:
    void CreateEffectTypes() override;
};
