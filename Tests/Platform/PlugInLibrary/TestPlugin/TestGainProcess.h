#pragma once
// The test module's process object: its controls, meters and chunk handling.
#include "Platform/PlugInLibrary/CEffectProcess.h"

class TestGainProcess : public virtual CEffectProcess {
public:
    TestGainProcess();
    ~TestGainProcess() override;

    void InitializeEffect() override;
    // Counts each control-settings restore before the library applies it.
    ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk) override;
    // '+' and '-' step the gain by 1 dB as an editor would: touch, change, release.
    bool HandlesKeyStroke(std::int32_t key) override;
    CPlugInView* CreateCustomPlugInView() override;

private:
    CPlugInView* mView = nullptr;
};
