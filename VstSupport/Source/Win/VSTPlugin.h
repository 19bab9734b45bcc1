#pragma once
// The host-facing object of one VST plug-in instance: the SDK's AudioEffectX through which the
// host reaches the instance, and the PluginPlatform through which the instance's PluginCore
// reaches the host. Owns the core and the editor bridge; one mutex keeps host program changes
// and editor activity apart.
//
// The module entry is Create. Its parts: lifecycle, audio and the platform (VSTPlugin.cpp);
// parameters, programs, chunks and names (VSTPluginParameters.cpp).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/VstSdk/AudioEffectX.h"
#include "VSTFramework/Source/ChannelConfiguration.h"
#include "VSTFramework/Source/PluginPlatform.h"

class PlatformMutex;
class PluginCore;
class QRBPluginMetaClass;
class ParameterRecord;
class VSTEditor;

class VSTPlugin : public AudioEffectX, public PluginPlatform {
public:
    // The host's buffers for names and texts: this many bytes, the terminator included; a
    // longer text is cut so that it and its terminator fit.
    static constexpr int kMaxParameterText = 24;
    static constexpr int kMaxProgramName = 24;
    static constexpr int kMaxEffectName = 32;
    static constexpr int kMaxVendorText = 64;
    static constexpr float kInitialSampleRate = 44100.0f;
    static constexpr VstInt32 kInitialBlockSize = 2048;
    // Larger sizes reach the core as this one: the core sizes its buffers by the block size and
    // goes through longer host blocks in pieces of it.
    static constexpr VstInt32 kMaxBlockSize = 65536;

    // The module entry: a new instance for this host, attached, suspended and given 44100 Hz and
    // 2048 frames; null for a host that answers 0 to the version query or when no core can be
    // made. Throws nothing.
    static VSTPlugin* Create(audioMasterCallback audioMaster);

    explicit VSTPlugin(audioMasterCallback audioMaster);
    ~VSTPlugin() override;

    // AudioEffect / AudioEffectX: lifecycle and audio.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    void open() override;
    void close() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 size) override;
    void suspend() override;
    void resume() override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    // Parameters, programs, chunks and names.
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void setProgram(VstInt32 program) override;
    VstInt32 getProgram() override { return mHostProgram.load(); }
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    VstInt32 canDo(char* text) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    VstPlugCategory getPlugCategory() override;

    // PluginPlatform
    const std::string& GetHostName() override { return mHostProductString; }
    void SetLatency(int samples) override;
    void SetLatencyAndNotifyHost(int samples) override;
    bool IsEditorOpen() override;
    void SendParameterToHost(int index, float value) override;
    void ClearClipIndicators() override {}

    // The editor bridge's side of the instance mutex and the pending program.
    bool Lock(bool tryOnly);
    void Unlock();
    // The pending program, or -1; none is pending afterwards.
    std::int32_t TakePendingProgram();
    PluginCore* GetCore() const { return mCore; }
    VSTEditor* GetVstEditor() const { return mEditor; }

private:
    // Keeps the core, takes the program count and unique id, makes the editor bridge, suspends.
    void AttachCore(PluginCore* core);
    const ParameterRecord* Record(VstInt32 index) const;
    // Runs a host entry's body; what it throws is reported (out of memory, else unknownTitle).
    template <class Body>
    void Reported(const char* unknownTitle, Body&& body);

    std::string mHostProductString;
    bool mRateKnown = false;
    bool mSizeKnown = false;
    std::vector<ChannelConfiguration> mChannelConfigurations;
    PluginCore* mCore = nullptr;
    // Set by the host's thread, taken by the editor's.
    std::atomic<std::int32_t> mPendingProgram{-1};
    // The program the host chose last; any host thread may ask for it.
    std::atomic<VstInt32> mHostProgram{0};
    PlatformMutex* mMutex = nullptr;
    QRBPluginMetaClass* mMetaClass = nullptr;
    VSTEditor* mEditor = nullptr;
};
