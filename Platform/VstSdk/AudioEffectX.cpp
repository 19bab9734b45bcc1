/*
 * Handles the opcodes from effProcessEvents upward, nearly all by calling a virtual method whose
 * default declines or reports nothing, and passes lower ones to AudioEffect::dispatcher. A plug-in
 * therefore overrides single methods and leaves the routing alone. Queries in the other direction
 * use callHost, with HostString in between for text.
 */
#include "Platform/VstSdk/AudioEffectX.h"

#include "Platform/VstSdk/VstOpcodes.h"

#include <cstring>

namespace {

// Reads a string the host wrote into a buffer of ours, terminated within the buffer.
bool HostString(AudioEffect& effect, VstInt32 opcode, char* text, std::size_t length) {
    if (!text)
        return false;
    // The host writes here and not into the caller's memory, so a string longer than the caller's
    // buffer is cut instead of running over it. The zeros make the text empty when a host answers
    // without writing.
    char buffer[256] = {};
    const bool answered = effect.callHost(opcode, 0, 0, buffer, 0.0f) != 0;
    if (answered) {
        // For a length of 64 at most 63 characters are copied, which leaves room for the
        // terminator. The length must be at least 1.
        const std::size_t size = strnlen(buffer, length - 1);
        std::memcpy(text, buffer, size);
        text[size] = 0;
    } else {
        // The caller gets a valid empty string even when the host does not answer.
        text[0] = 0;
    }
    return answered;
}

} // namespace

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effProcessEvents:
        return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        // The range is tested first, so overrides see only existing parameters; the same holds for
        // effString2Parameter.
        return (index >= 0 && index < numParams && canParameterBeAutomated(index)) ? 1 : 0;
    case effString2Parameter:
        return (text && index >= 0 && index < numParams && string2parameter(index, text)) ? 1 : 0;
    case effGetProgramNameIndexed:
        if (!text || index < 0 || index >= numPrograms)
            return 0;
        // The program number travels in index and the category in value, the reverse of the order
        // in which the method takes them.
        return getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        return (text && getEffectName(text)) ? 1 : 0;
    case effGetVendorString:
        return (text && getVendorString(text)) ? 1 : 0;
    case effGetProductString:
        return (text && getProductString(text)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        return text ? canDo(text) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetTotalSampleToProcess:
        return value;
    // Answered as unsupported: pin and speaker properties, parameter properties, key events,
    // MIDI programs, offline processing, shells, bank and program load notices, precision.
    default:
        // Lower opcodes such as effOpen or effSetProgram still have to reach the base, while
        // unknown higher ones get 0.
        if (opcode < effProcessEvents)
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
        return 0;
    }
}

VstInt32 AudioEffectX::processEvents(VstEvents*) { return 0; }

// Every parameter counts as automatable until a plug-in overrides this.
bool AudioEffectX::canParameterBeAutomated(VstInt32) { return true; }

bool AudioEffectX::string2parameter(VstInt32, char*) { return false; }

bool AudioEffectX::getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }

bool AudioEffectX::setBypass(bool) { return false; }

bool AudioEffectX::getEffectName(char*) { return false; }

bool AudioEffectX::getVendorString(char*) { return false; }

bool AudioEffectX::getProductString(char*) { return false; }

VstInt32 AudioEffectX::canDo(char*) { return 0; }

bool AudioEffectX::getHostProductString(char* text) {
    // The caller's buffer must hold kVstMaxProductStrLen bytes; a null one gives false without
    // asking the host.
    return HostString(*this, audioMasterGetProductString, text, kVstMaxProductStrLen);
}

bool AudioEffectX::getHostVendorString(char* text) {
    return HostString(*this, audioMasterGetVendorString, text, kVstMaxVendorStrLen);
}

VstInt32 AudioEffectX::getHostVendorVersion() { return static_cast<VstInt32>(callHost(audioMasterGetVendorVersion)); }

bool AudioEffectX::ioChanged() { return callHost(audioMasterIOChanged) != 0; }
