// One plug-in instance as a host drives it through the VST 2 binary interface only: created by
// the module's entry with this object's host callback, opened, given a sample rate and block
// size, resumed, processed, closed. It answers the plug-in's host calls the way a plain offline
// host does and records what the plug-in told it (automation, i/o changes, idle requests).
//
// The host's own pointer lives in the record's first reserved field; the plug-in never reads it.
#pragma once
#include "Platform/VstSdk/AEffect.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class VstModule;

class VstHostedPlugin {
public:
    struct Options {
        // Answer to audioMasterVersion; 0 plays a host a module must refuse.
        VstIntPtr hostVersion = kVstVersion;
        std::string productString = "thrumvane-host";
        std::string vendorString = "Thrumvane";
    };

    struct Automation {
        VstInt32 index;
        float value;
    };

    // Creates and opens the instance; throws VstHostError when the entry gives no record or a
    // record without the magic and the entry points every host relies on.
    explicit VstHostedPlugin(const VstModule& module);
    VstHostedPlugin(const VstModule& module, Options options);
    VstHostedPlugin(VstPluginEntryProc entry, Options options);
    // Suspends a resumed instance, then closes it (the plug-in deletes itself).
    ~VstHostedPlugin();

    VstHostedPlugin(const VstHostedPlugin&) = delete;
    VstHostedPlugin& operator=(const VstHostedPlugin&) = delete;

    AEffect& effect() { return *mEffect; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    bool hasFlag(VstInt32 flag) const { return (mEffect->flags & flag) != 0; }

    // The usual start: sample rate, block size, then mains on.
    void start(float sampleRate, VstInt32 blockSize);
    void setSampleRate(float sampleRate);
    void setBlockSize(VstInt32 blockSize);
    void resume();
    void suspend();
    bool isResumed() const { return mResumed; }

    std::string effectName();
    std::string vendorString();
    std::string productString();
    VstInt32 vendorVersion();
    VstInt32 vstVersion();
    VstInt32 category();
    VstIntPtr canDo(const std::string& what);

    std::string parameterName(VstInt32 index);
    std::string parameterLabel(VstInt32 index);
    std::string parameterDisplay(VstInt32 index);
    bool canBeAutomated(VstInt32 index);
    float getParameter(VstInt32 index);
    void setParameter(VstInt32 index, float value);

    VstInt32 program();
    void setProgram(VstInt32 program);
    std::string programName();
    // The name of any program; falls back to switching programs for plug-ins that cannot tell
    // it without (and switches back).
    std::string programName(VstInt32 program);

    // The whole bank, or the current program with preset true; empty when the plug-in has none.
    std::vector<unsigned char> getChunk(bool preset);
    VstIntPtr setChunk(const std::vector<unsigned char>& chunk, bool preset);

    // inputs and outputs may be the same buffers.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames);
    void processAccumulating(float** inputs, float** outputs, VstInt32 frames);

    std::vector<Automation> automations() const;
    int ioChangedCount() const { return mIoChanged.load(); }
    int idleCount() const { return mIdle.load(); }
    float hostSampleRate() const { return mSampleRate.load(); }
    VstInt32 hostBlockSize() const { return mBlockSize.load(); }

private:
    static VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    std::string text(VstInt32 opcode, VstInt32 index, VstIntPtr value = 0);

    Options mOptions;
    AEffect* mEffect = nullptr;
    bool mResumed = false;
    std::atomic<float> mSampleRate{44100.0f};
    std::atomic<VstInt32> mBlockSize{1024};
    std::atomic<int> mIoChanged{0};
    std::atomic<int> mIdle{0};
    mutable std::mutex mAutomationMutex;
    std::vector<Automation> mAutomations;
};
