// Base of a plug-in's editor as the host drives it: size, open into the host's window, idle,
// close. The base keeps the host's window between open and close.
#pragma once
#include "Platform/VstSdk/VstTypes.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Hands out the editor's rectangle through *rect (null when it has none).
    virtual bool getRect(ERect** rect);
    // Keeps the host's window; the editor opens itself inside it.
    virtual bool open(void* ptr);
    virtual void close() { systemWindow = nullptr; }
    virtual void idle() {}
    virtual bool isOpen() { return systemWindow != nullptr; }

    AudioEffect* getEffect() { return effect; }
    void* getSystemWindow() { return systemWindow; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
