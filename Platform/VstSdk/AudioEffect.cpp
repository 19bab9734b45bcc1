/*
 * Fills the effect record whose function pointers the host calls, and turns each call into a
 * virtual call on the object behind it. A call enters through one of the local entry functions,
 * which finds the object with FromEffect, tests what the host passed and runs the dispatcher, an
 * audio method or a parameter method inside a try block. Calls the other way leave through
 * callHost. Program and parameter counts exist twice, as members that the checks here use and as
 * record fields that the host reads, so their setters write both. The record is a member of the
 * object, so effClose ends the life of both.
 */
#include "Platform/VstSdk/AudioEffect.h"

#include "Platform/VstSdk/AEffEditor.h"
#include "Platform/VstSdk/VstOpcodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The record's entry points. Each one checks the record, catches whatever the plug-in throws
// and answers as a plug-in that did nothing.

VstIntPtr DispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    AudioEffect* effect = AudioEffect::FromEffect(e);
    if (!effect)
        return 0;
    // Answers 1 whatever the dispatcher returned or threw, because the object is gone either way.
    if (opcode == effClose) {
        // The plug-in object goes away with the close, after its own dispatcher has returned.
        try {
            effect->dispatcher(opcode, index, value, ptr, opt);
        } catch (...) {
        }
        // Derived destructors run before the base one clears the record, so the pointer is cleared
        // first: a call on this record during the teardown then finds no instance.
        e->object = nullptr;
        // The record lies inside the object, so e must not be touched after this.
        delete effect;
        return 1;
    }
    try {
        return effect->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

// Whether all count channels of the host's array are there.
template <typename Sample>
bool HasChannels(Sample** channels, VstInt32 count) {
    // With no channels the array is not looked at, so a plug-in without inputs may be handed a
    // null array.
    if (count <= 0)
        return true;
    if (!channels)
        return false;
    for (VstInt32 c = 0; c < count; ++c)
        if (!channels[c])
            return false;
    return true;
}

// The three audio entries; the outputs may be the inputs (in place). The plug-in reads and
// writes every channel the record announces, so a block with one missing is left alone.
template <typename Sample, void (AudioEffect::*kProcess)(Sample**, Sample**, VstInt32)>
void AudioEntry(AEffect* e, Sample** inputs, Sample** outputs, VstInt32 frames) {
    AudioEffect* effect = AudioEffect::FromEffect(e);
    // The counts come from the record, so what setNumInputs and setNumOutputs last stored decides
    // how many pointers are tested. Past this line frames is at least 1.
    if (!effect || frames <= 0 || !HasChannels(inputs, e->numInputs) || !HasChannels(outputs, e->numOutputs))
        return;
    try {
        (effect->*kProcess)(inputs, outputs, frames);
    } catch (...) {
    }
}

// With 8 parameters, indexes 0 to 7 pass. A number outside 0..1 is not clamped here and reaches
// setParameter as it came.
void SetParameterEntry(AEffect* e, VstInt32 index, float value) {
    AudioEffect* effect = AudioEffect::FromEffect(e);
    // A NaN means nothing as a normalized value; dropping it keeps it out of the plug-in's state.
    if (!effect || index < 0 || index >= effect->getNumParams() || std::isnan(value))
        return;
    try {
        effect->setParameter(index, value);
    } catch (...) {
    }
}

float GetParameterEntry(AEffect* e, VstInt32 index) {
    AudioEffect* effect = AudioEffect::FromEffect(e);
    if (!effect || index < 0 || index >= effect->getNumParams())
        return 0.0f;
    try {
        return effect->getParameter(index);
    } catch (...) {
        return 0.0f;
    }
}

} // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    // Must come before the fields below are set. It leaves all flags clear, so a derived class has
    // to announce each ability itself.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = DispatchEntry;
    cEffect.process = AudioEntry<float, &AudioEffect::process>;
    cEffect.setParameter = SetParameterEntry;
    cEffect.getParameter = GetParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // One input and two outputs hold until a derived class sets its own counts; the audio entries
    // demand exactly that many channel pointers.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // Stored as an AudioEffect pointer, the same type that FromEffect casts it back to.
    cEffect.object = this;
    cEffect.uniqueID = VstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = AudioEntry<float, &AudioEffect::processReplacing>;
    cEffect.processDoubleReplacing = AudioEntry<double, &AudioEffect::processDoubleReplacing>;
}

AudioEffect::~AudioEffect() {
    cEffect.magic = 0;
    cEffect.object = nullptr;
}

// Also gives null once effClose has cleared the object field, so callers need a single null test.
AudioEffect* AudioEffect::FromEffect(AEffect* effect) {
    if (!effect || effect->magic != kEffectMagic)
        return nullptr;
    return static_cast<AudioEffect*>(effect->object);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // Only the string opcodes use this view of ptr; each of them skips its call when the host
    // passed null.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 1;
    case effSetProgram:
        // Compared at pointer width before the cast, so on a 64-bit build 4294967296 is refused
        // instead of being cut to program 0.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text)
            setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text)
            getProgramName(text);
        return 0;
    case effGetParamLabel:
        if (text)
            getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text)
            getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text)
            getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        // Cutting the pointer-wide value to 32 bits would turn a huge size into a small or
        // negative one; it is kept within the 32-bit range instead.
        setBlockSize(static_cast<VstInt32>(std::clamp<VstIntPtr>(value, INT32_MIN, INT32_MAX)));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect: {
        if (!editor || !ptr)
            return 0;
        // Cleared first, so that a pointer left over in the host's variable cannot pass for an
        // answer below.
        ERect** rect = static_cast<ERect**>(ptr);
        *rect = nullptr;
        const bool answered = editor->getRect(rect);
        // The rectangle handed out is the answer, whatever the editor returned.
        return (answered || *rect) ? 1 : 0;
    }
    case effEditOpen:
        return (editor && editor->open(ptr)) ? 1 : 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;
    case effIdentify:
        // The four characters pack to 0x4E764566, first character highest.
        return VstFourCC('N', 'v', 'E', 'f');
    case effGetChunk:
        if (!ptr)
            return 0;
        *static_cast<void**>(ptr) = nullptr;
        // The result is the chunk's size in bytes. A nonzero index asks for the current program
        // only, zero for the whole bank.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        // The size is handed on as 32 bits, so anything negative or above INT32_MAX is refused
        // before the cast.
        if (!ptr || value < 0 || value > INT32_MAX)
            return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}

void AudioEffect::process(float**, float**, VstInt32) {}

// All-zero bytes are 0.0, so 64 frames clear 512 bytes per channel. sampleFrames must not be
// negative, since the cast would make it huge; AudioEntry ensures that for host calls.
void AudioEffect::processDoubleReplacing(double**, double** outputs, VstInt32 sampleFrames) {
    for (VstInt32 channel = 0; channel < cEffect.numOutputs; ++channel)
        if (outputs[channel])
            std::memset(outputs[channel], 0, sizeof(double) * static_cast<std::size_t>(sampleFrames));
}

void AudioEffect::setParameter(VstInt32, float) {}

float AudioEffect::getParameter(VstInt32) { return 0.0f; }

// The value is stored before the host is told, so a host that reads the parameter back during the
// callback gets the new one. This path does not pass through SetParameterEntry and its index and
// NaN tests.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setProgramName(char*) {}

// This and the three text defaults below write just the terminator, so the host reads an empty
// string and not what its buffer held before. The pointer must not be null; the dispatcher checks
// that.
void AudioEffect::getProgramName(char* name) { *name = 0; }

void AudioEffect::getParameterLabel(VstInt32, char* label) { *label = 0; }

void AudioEffect::getParameterDisplay(VstInt32, char* text) { *text = 0; }

void AudioEffect::getParameterName(VstInt32, char* text) { *text = 0; }

VstInt32 AudioEffect::getChunk(void**, bool) { return 0; }

VstInt32 AudioEffect::setChunk(void*, VstInt32, bool) { return 0; }

void AudioEffect::setNumPrograms(VstInt32 programs) {
    numPrograms = programs;
    cEffect.numPrograms = programs;
}

void AudioEffect::setNumParams(VstInt32 params) {
    numParams = params;
    cEffect.numParams = params;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

// Touches only the given bits: clearing effFlagsHasEditor in flags of 17 leaves 16,
// effFlagsCanReplacing.
void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

VstInt32 AudioEffect::getMasterVersion() {
    const VstIntPtr version = callHost(audioMasterVersion);
    return static_cast<VstInt32>(version);
}

VstInt32 AudioEffect::QueryHostVersion(audioMasterCallback audioMaster) {
    return audioMaster ? static_cast<VstInt32>(audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f)) : 0;
}

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

// Passes this object's own record, which tells the host which instance is calling.
VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}
