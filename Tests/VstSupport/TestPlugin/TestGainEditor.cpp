/*
 * Lends callers a pointer to its own rectangle, held as top, left, bottom, right, and passes idle
 * on only while open.
 */
#include "Tests/VstSupport/TestPlugin/TestGainEditor.h"

#include "Platform/VstSdk/AudioEffect.h"

TestGainEditor::TestGainEditor(AudioEffect* effect) : AEffEditor(effect), mRect{0, 0, 120, 240} {}

bool TestGainEditor::getRect(ERect** rect) {
    *rect = &mRect;
    return true;
}

bool TestGainEditor::open(void* ptr) {
    AEffEditor::open(ptr);
    return true;
}

void TestGainEditor::idle() {
    if (isOpen())
        effect->masterIdle();
}
