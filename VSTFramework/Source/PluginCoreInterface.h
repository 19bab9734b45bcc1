#pragma once
// How a host binding drives one plug-in instance.
#include <cstdint>
#include <string>
#include <utility>

#include "VSTFramework/Source/ChannelConfiguration.h"

class Frame;
class ParameterRecord;
class PluginUIRoot;

class PluginCoreInterface {
public:
    virtual ~PluginCoreInterface() = default;

    virtual const std::string& GetHostName() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;

    // The settings entries (programs, names, chunks) may be called from any thread but the
    // audio thread's process path, and are safe against each other. Names come as copies, since
    // another thread may change them the moment after.
    virtual void SetProgramName(const char* name) = 0;
    virtual std::string GetProgramName(int index) = 0;
    virtual std::string GetCurrentProgramName() = 0;
    virtual int GetCurrentProgram() = 0;
    virtual void SetCurrentProgram(int index) = 0;
    virtual int GetCurrentProgramIndex() = 0;
    // *data stays valid until the next GetChunk but one, or the instance's end (so that a
    // host thread that got it may read it while another thread asks for the next).
    virtual int GetChunk(void** data, bool isProgram) = 0;
    virtual void SetChunk(const char* data, int size, bool isProgram) = 0;
    // A complete set of parameter values follows.
    virtual void BeginParameterBatch() = 0;
    // The whole set has been delivered; a batch still open ends.
    virtual void FinishParameterBatch() {}

    virtual void Resume() {}
    // bypass: not 0 while the host's master bypass is on.
    virtual void ProcessHostBlock(float** in, float** out, int frames, bool accumulate, int bypass) = 0;
    virtual void SetSideChainInput(float* buffer) = 0;
    virtual float* GetSideChainInput() = 0;
    virtual void Suspend() {}

    // The editor's top frame, adopted by the root.
    virtual Frame* CreateEditor(PluginUIRoot* root) = 0;
    virtual Frame* CreateAboutFrame(PluginUIRoot* root, Frame* contentFrame) = 0;
    // Width and height.
    virtual std::pair<int, int> GetEditorSize() = 0;

    virtual void SetLatency(int samples) = 0;
    virtual void SetLatencyAndNotifyHost(int samples) = 0;
    virtual float GetSampleRate() = 0;
    virtual int GetBlockSize() = 0;
    virtual const ChannelConfiguration& GetChannelConfiguration() = 0;
    virtual void SetSampleRate(float rate) = 0;
    virtual void SetBlockSize(int frames) = 0;
    virtual bool IsEditorOpen() = 0;
    virtual PluginUIRoot* GetEditor() = 0;

    virtual void SetParameterValue(const ParameterRecord* record, float value) = 0;
    virtual void SetParameterValueByIndex(int index, float value) = 0;
    virtual float GetParameterValue(const ParameterRecord* record) = 0;
    virtual float GetParameterValueByIndex(int index) = 0;

    virtual float GetMeterValue(std::uint32_t meterId) = 0;
    virtual void ResetMeters() = 0;
};
