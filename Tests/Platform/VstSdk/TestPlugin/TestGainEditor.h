// The test module's editor: a fixed 240 x 120 rectangle that asks the host for idle time on each
// idle call. Given an X11 window (as Linux hosts give), it shows a child window whose left half
// is red (0xC00000) and whose right half is blue with the gain's normalized value as intensity.
#pragma once
#include "Platform/VstSdk/AEffEditor.h"

#include <memory>

class TestGainEditor : public AEffEditor {
public:
    explicit TestGainEditor(AudioEffect* effect);
    ~TestGainEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    void idle() override;
    bool isOpen() override { return mOpen; }

private:
    struct X11;
    ERect mRect;
    bool mOpen = false;
    std::unique_ptr<X11> mX;
};
