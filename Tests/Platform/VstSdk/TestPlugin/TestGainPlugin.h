// A small VST 2 module of the tests' own, built on our SDK layer: a stereo gain with balance,
// two programs and program and bank chunks. It lets the SDK layer, the module entry and the
// command-line host be tested through the binary interface before the product exists.
//
// Gain: normalized x -> -24 + 36 x dB. Balance: x -> left factor min(1, 2 - 2x), right factor
// min(1, 2x). Program 0 "Unity" (0 dB, centre), program 1 "Quiet Left" (-12 dB, x = 0.75).
// Latency: one sample per 1000 Hz of sample rate, announced with ioChanged.
#pragma once
#include "Platform/VstSdk/AudioEffectX.h"

#include <atomic>
#include <vector>

class TestGainPlugin : public AudioEffectX {
public:
    enum { kGain, kBalance, kNumParams };
    static constexpr VstInt32 kNumPrograms = 2;
    static constexpr VstInt32 kUniqueId = VstFourCC('T', 'g', 'G', 'n');

    explicit TestGainPlugin(audioMasterCallback audioMaster);
    ~TestGainPlugin() override;

    void setSampleRate(float rate) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    void process(float** inputs, float** outputs, VstInt32 frames) override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;

    void setProgram(VstInt32 program) override;
    // A program named "throw" makes this throw, to prove that nothing escapes into the host.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override { return 1000; }
    VstPlugCategory getPlugCategory() override { return kPlugCategEffect; }
    VstInt32 canDo(char* text) override;

private:
    struct Program {
        char name[kVstMaxProgNameLen + 1];
        float values[kNumParams];
    };

    void channelFactors(float& left, float& right) const;
    template <bool kAccumulate>
    void run(float** inputs, float** outputs, VstInt32 frames);

    Program mPrograms[kNumPrograms];
    std::atomic<float> mValues[kNumParams];
    std::vector<unsigned char> mChunk;
};
