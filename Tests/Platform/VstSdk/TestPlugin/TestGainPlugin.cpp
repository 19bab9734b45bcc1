/*
 * Implements a stereo gain and balance effect with two programs that the host can save and restore
 * as chunks. The audio and parameter calls work on the current values in mValues, while mPrograms
 * keeps the stored copies. setProgram writes the current values back before it switches, and
 * getChunk relies on that to save recent edits. setChunk goes the other way, from checked bytes to
 * programs to current values.
 */
#include "Tests/Platform/VstSdk/TestPlugin/TestGainPlugin.h"

#include "Platform/VstSdk/VstPluginMain.h"
#include "Tests/Platform/VstSdk/TestPlugin/TestGainEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr VstInt32 kProgramMagic = VstFourCC('T', 'G', 'p', 'r');
constexpr VstInt32 kBankMagic = VstFourCC('T', 'G', 'b', 'k');
constexpr std::size_t kNameBytes = kVstMaxProgNameLen;
// A record is 24 bytes of name and two 4-byte floats, 32 in all. A program chunk is therefore 4 +
// 32 = 36 bytes and a bank chunk 8 + 2 x 32 = 72.
constexpr std::size_t kProgramBytes = kNameBytes + 2 * sizeof(float);

// Appends the value in the machine's own byte order; GetInt reads it back the same way.
void PutInt(std::vector<unsigned char>& out, VstInt32 value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(value));
}

VstInt32 GetInt(const unsigned char* in) {
    VstInt32 value;
    // Copying the bytes avoids reading an integer through a pointer that may not be aligned for
    // one.
    std::memcpy(&value, in, sizeof(value));
    return value;
}

// NaN fails both comparisons, so it is refused along with values outside the range.
bool Normalized(float value) { return value >= 0.0f && value <= 1.0f; }

// Cuts the name at kVstMaxProgNameLen characters and then adds the terminator, so the target needs
// one byte more than that.
void CopyName(char* out, const char* in) {
    const std::size_t size = strnlen(in, kVstMaxProgNameLen);
    std::memcpy(out, in, size);
    out[size] = 0;
}

} // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    // A host that reports version 0 gets no plug-in.
    if (AudioEffect::QueryHostVersion(audioMaster) == 0)
        return nullptr;
    return new TestGainPlugin(audioMaster);
}

// Unity is -24 + 36 x 2/3 = 0 dB with centred balance. Quiet Left is -12 dB, and its balance of
// 0.75 halves the left channel again while the right keeps its full factor.
TestGainPlugin::TestGainPlugin(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams), mPrograms{{"Unity", {2.0f / 3.0f, 0.5f}},
                                                                     {"Quiet Left", {1.0f / 3.0f, 0.75f}}} {
    for (int i = 0; i < kNumParams; ++i)
        mValues[i] = mPrograms[0].values[i];
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    canProcessReplacing();
    programsAreChunks();
    canMono();
    setEditor(new TestGainEditor(this));
}

TestGainPlugin::~TestGainPlugin() { delete editor; }

void TestGainPlugin::setSampleRate(float rate) {
    AudioEffectX::setSampleRate(rate);
    // The delay is one millisecond in whole samples: 44100 Hz gives 44 and 48000 Hz gives 48. It
    // is set before ioChanged tells the host to look again.
    setInitialDelay(static_cast<VstInt32>(rate / 1000.0f));
    ioChanged();
}

// Balance only ever lowers one side: 0.5 leaves both at full gain, 0 silences the right and 1
// silences the left.
void TestGainPlugin::channelFactors(float& left, float& right) const {
    const float gain = std::pow(10.0f, (-24.0f + 36.0f * mValues[kGain].load()) / 20.0f);
    const float balance = mValues[kBalance].load();
    left = gain * std::min(1.0f, 2.0f - 2.0f * balance);
    right = gain * std::min(1.0f, 2.0f * balance);
}

template <bool kAccumulate>
void TestGainPlugin::run(float** inputs, float** outputs, VstInt32 frames) {
    float left, right;
    // The factors are taken once per block, so a parameter change during a block is heard from the
    // next one on.
    channelFactors(left, right);
    for (VstInt32 i = 0; i < frames; ++i) {
        // Both inputs are read before either output is written: the buffers may be the same.
        const float a = inputs[0][i] * left;
        const float b = inputs[1][i] * right;
        if (kAccumulate) {
            outputs[0][i] += a;
            outputs[1][i] += b;
        } else {
            outputs[0][i] = a;
            outputs[1][i] = b;
        }
    }
}

void TestGainPlugin::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
    run<false>(inputs, outputs, frames);
}

void TestGainPlugin::process(float** inputs, float** outputs, VstInt32 frames) { run<true>(inputs, outputs, frames); }

void TestGainPlugin::setParameter(VstInt32 index, float value) { mValues[index] = std::clamp(value, 0.0f, 1.0f); }

float TestGainPlugin::getParameter(VstInt32 index) { return mValues[index]; }

void TestGainPlugin::getParameterName(VstInt32 index, char* text) {
    std::strcpy(text, index == kGain ? "Gain" : index == kBalance ? "Balance" : "");
}

void TestGainPlugin::getParameterLabel(VstInt32 index, char* text) {
    std::strcpy(text, index == kGain ? "dB" : index == kBalance ? "%" : "");
}

// A gain of 0.5 reads -6.0 and a balance of 0.75 reads 50. For another index the text is left
// untouched.
void TestGainPlugin::getParameterDisplay(VstInt32 index, char* text) {
    if (index == kGain)
        std::snprintf(text, kVstMaxParamStrLen, "%.1f", -24.0f + 36.0f * mValues[kGain].load());
    else if (index == kBalance)
        std::snprintf(text, kVstMaxParamStrLen, "%.0f", -100.0f + 200.0f * mValues[kBalance].load());
}

void TestGainPlugin::setProgram(VstInt32 program) {
    if (program < 0 || program >= kNumPrograms)
        return;
    // Edits live only in mValues until this point, so they are stored in the old program before
    // the new one is loaded. With the current program as the argument, this just saves them.
    for (int i = 0; i < kNumParams; ++i)
        mPrograms[curProgram].values[i] = mValues[i];
    curProgram = program;
    for (int i = 0; i < kNumParams; ++i)
        mValues[i] = mPrograms[program].values[i];
}

void TestGainPlugin::setProgramName(char* name) {
    // This one name raises an exception before the stored name changes.
    if (std::strcmp(name, "throw") == 0)
        throw std::runtime_error("refused program name");
    CopyName(mPrograms[curProgram].name, name);
}

void TestGainPlugin::getProgramName(char* name) { std::strcpy(name, mPrograms[curProgram].name); }

bool TestGainPlugin::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
    if (index < 0 || index >= kNumPrograms)
        return false;
    std::strcpy(text, mPrograms[index].name);
    return true;
}

// Program chunk: 'TGpr', name (24 bytes), gain, balance. Bank chunk: 'TGbk', current program,
// then both programs as name and values.
VstInt32 TestGainPlugin::getChunk(void** data, bool isPreset) {
    setProgram(curProgram); // the current values into the current program
    // The bytes stay in a member, so the pointer given to the host remains valid until the next
    // getChunk rebuilds them or the plug-in is deleted.
    mChunk.clear();
    PutInt(mChunk, isPreset ? kProgramMagic : kBankMagic);
    if (!isPreset)
        PutInt(mChunk, curProgram);
    for (int p = 0; p < kNumPrograms; ++p) {
        // A program chunk holds just the current program and no number, so it can later be loaded
        // into a different one.
        if (isPreset && p != curProgram)
            continue;
        const Program& program = mPrograms[p];
        mChunk.insert(mChunk.end(), program.name, program.name + kNameBytes);
        const auto* values = reinterpret_cast<const unsigned char*>(program.values);
        mChunk.insert(mChunk.end(), values, values + sizeof(program.values));
    }
    *data = mChunk.data();
    return static_cast<VstInt32>(mChunk.size());
}

VstInt32 TestGainPlugin::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t header = isPreset ? 4 : 8;
    const std::size_t count = isPreset ? 1 : kNumPrograms;
    // The exact size is checked before a byte is read. A negative size turns into a huge unsigned
    // number and fails the comparison.
    if (static_cast<std::size_t>(byteSize) != header + count * kProgramBytes ||
        GetInt(bytes) != (isPreset ? kProgramMagic : kBankMagic))
        return 0;
    const VstInt32 current = isPreset ? curProgram : GetInt(bytes + 4);
    if (current < 0 || current >= kNumPrograms)
        return 0;
    // Records are collected here first, so a bad value in the second program refuses the chunk
    // without having changed the first.
    Program loaded[kNumPrograms];
    for (std::size_t p = 0; p < count; ++p) {
        const unsigned char* record = bytes + header + p * kProgramBytes;
        Program& program = loaded[p];
        std::memcpy(program.name, record, kNameBytes);
        // The record has no room for a terminator, so a name that fills all its bytes gets one
        // here.
        program.name[kVstMaxProgNameLen] = 0;
        std::memcpy(program.values, record + kNameBytes, sizeof(program.values));
        if (!Normalized(program.values[0]) || !Normalized(program.values[1]))
            return 0;
    }
    if (isPreset) {
        // A program chunk replaces the current program and leaves the selection alone; a bank
        // chunk replaces both programs and the selection.
        mPrograms[curProgram] = loaded[0];
    } else {
        std::copy(loaded, loaded + kNumPrograms, mPrograms);
        curProgram = current;
    }
    // The audio reads mValues and not the programs, so the restored program is heard only after
    // this copy.
    for (int i = 0; i < kNumParams; ++i)
        mValues[i] = mPrograms[curProgram].values[i];
    return 1;
}

bool TestGainPlugin::getEffectName(char* name) {
    std::strcpy(name, "Test Gain");
    return true;
}

bool TestGainPlugin::getVendorString(char* text) {
    std::strcpy(text, "Thrumvane Tests");
    return true;
}

bool TestGainPlugin::getProductString(char* text) {
    std::strcpy(text, "Thrumvane Test Gain");
    return true;
}

// Answers 1 for yes and -1 for a definite no; other questions go to the base class.
VstInt32 TestGainPlugin::canDo(char* text) {
    if (std::strcmp(text, "2in2out") == 0)
        return 1;
    if (std::strcmp(text, "receiveVstMidiEvent") == 0)
        return -1;
    return AudioEffectX::canDo(text);
}
