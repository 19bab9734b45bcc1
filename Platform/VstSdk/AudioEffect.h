// Base of a VST 2 plug-in object: owns the effect record that the host sees, routes the record's
// entry points to virtual operations and offers the calls a plug-in makes to its host.
//
// The record's `object` field points back at this object; the record's reserved fields and
// `user` belong to the host. Every entry that the host calls catches what escapes from the
// plug-in, so no exception ever unwinds into the host.
#pragma once
#include "Platform/VstSdk/AEffect.h"
#include "Platform/VstSdk/VstTypes.h"

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Does not delete the editor: whoever created it deletes it.
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Opcodes of the first interface generation (0 to 24); the rest answer 0.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() {}
    // Called by effClose; the object is deleted right after the whole dispatcher call returns.
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }

    // Audio: inputs and outputs may be the same buffers.
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    // Accumulating form (adds into the outputs); by default adds nothing.
    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames);
    // Only called by hosts that ignore the flags; by default writes silence.
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames);

    // Parameters: normalized values 0..1, called on any thread.
    virtual void setParameter(VstInt32 index, float value);
    virtual float getParameter(VstInt32 index);
    // setParameter, then tells the host (audioMasterAutomate).
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);

    virtual void getParameterLabel(VstInt32 index, char* label);
    virtual void getParameterDisplay(VstInt32 index, char* text);
    virtual void getParameterName(VstInt32 index, char* text);

    // A chunk holds the whole bank (isPreset false) or the current program (isPreset true).
    virtual VstInt32 getChunk(void** data, bool isPreset = false);
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false);

    // Record settings.
    virtual void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    virtual void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    virtual void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    virtual void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }
    virtual void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    // Sets both the member and the record (the host reads the record).
    void setNumPrograms(VstInt32 programs);
    void setNumParams(VstInt32 params);
    // Keeps the editor (not owned) and sets the has-editor flag exactly when there is one.
    virtual void setEditor(AEffEditor* newEditor);

    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() { return editor; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }
    VstInt32 getNumPrograms() const { return numPrograms; }
    VstInt32 getNumParams() const { return numParams; }

    // Calls to the host; each answers 0 when there is no host callback.
    virtual VstInt32 getMasterVersion();
    virtual void masterIdle();
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    // The host's interface version asked without a record, as a module entry does before it
    // creates anything; 0 when the host gives none.
    static VstInt32 QueryHostVersion(audioMasterCallback audioMaster);
    // The instance behind a record, or null for a record that is not one of ours.
    static AudioEffect* FromEffect(AEffect* effect);

protected:
    void setFlag(VstInt32 flag, bool state);

    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    AEffect cEffect;
};
