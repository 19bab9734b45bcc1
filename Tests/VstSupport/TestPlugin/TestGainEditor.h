// The test module's editor: a fixed 240 x 120 rectangle that asks the host for idle time on
// each idle call.
#pragma once
#include "Platform/VstSdk/AEffEditor.h"

class TestGainEditor : public AEffEditor {
public:
    explicit TestGainEditor(AudioEffect* effect);

    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void idle() override;

private:
    ERect mRect;
};
