#pragma once
// A plug-in instance as the host drives it: stream format, audio connections, meters, clip
// indication, side chain, highlights, view and the hooks the library calls. A plug-in derives
// from it virtually, so that its own class and CEffectProcessAS share one.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/CPlugInView.h"
#include "Platform/PlugInLibrary/CProcess.h"

// One audio connection: the host's buffer and the samples in it.
struct SConnection {
    float* mBuffer = nullptr;
    std::int32_t mNumSamples = 0;
};

class CEffectProcess : public CProcess {
public:
    CEffectProcess();
    ~CEffectProcess() override;

    // Known once the library has set the instance up (from InitializeEffect on).
    std::int32_t GetNumInputs() const { return mNumInputs; }
    std::int32_t GetNumOutputs() const { return mNumOutputs; }
    double GetSampleRate() const { return mSampleRate; }
    // The input connection that carries the side chain, or PlugInLib::kNoSideChainInput.
    std::int32_t GetSideChainInputIndex() const { return mSideChainInput; }
    std::int32_t GetProcessType() const { return mProcessType; }
    // The connection while the host has one there during a ProcessBuffers call, else null.
    SConnection* GetInputConnection(std::int32_t index);
    SConnection* GetOutputConnection(std::int32_t index);

    void AddMeter(const char* name, std::int32_t kind, std::int32_t orientation);
    std::int32_t GetNumMeters() const { return std::int32_t(mMeters.size()); }

    // The host's clip light of this instance.
    void SetClipIndication(bool clipped) { mClipIndication.store(clipped, std::memory_order_relaxed); }
    bool GetClipIndication() const { return mClipIndication.load(std::memory_order_relaxed); }
    bool IsSideChainConnected() const { return mSideChainConnected != 0; }
    // The view the plug-in made (CreateCustomPlugInView), or null.
    CPlugInView* GetPlugInView() const { return mView; }

    // Hooks.
    // The stream format is known: create controls and meters here.
    virtual void InitializeEffect();
    // Process the connections' samples; answers the frames processed.
    virtual std::int32_t ProcessBuffers(bool prefillOutputs);
    // One value (linear level x 2^31, -1 clipped) and clip flag per meter.
    virtual void GetMeterValues(std::int32_t* values, bool* clips);
    virtual ComponentResult ClearClip();
    virtual ComponentResult GetDelaySamples(std::int32_t* samples);
    virtual void HostIdle();
    virtual ComponentResult ConnectSideChain();
    virtual ComponentResult DisconnectSideChain();
    virtual ComponentResult SetControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour);
    virtual void StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour);
    virtual void ReadControlHighlight(std::int32_t control, std::int16_t* highlighted, std::int16_t* colour);
    virtual ComponentResult GetControlSurfaceMapping(std::int32_t page, std::int32_t slot, OSType* controlId,
                                                     std::int32_t* flags);
    virtual bool HandlesKeyStroke(std::int32_t key);
    // Asked once; the process keeps what it makes and deletes it.
    virtual CPlugInView* CreateCustomPlugInView();
    virtual void SetViewPort(DrawingPort* port);

protected:
    // Switched by the host's thread, read by the audio thread.
    std::atomic<unsigned char> mSideChainConnected{0};

private:
    friend class EffectInstanceLink;

    struct Meter {
        std::string name;
        std::int32_t kind;
        std::int32_t orientation;
    };

    std::int32_t mNumInputs = 0;
    std::int32_t mNumOutputs = 0;
    double mSampleRate = 44100.0;
    std::int32_t mSideChainInput = -42;
    std::int32_t mProcessType = 1;
    std::vector<SConnection> mInputs;
    std::vector<SConnection> mOutputs;
    std::vector<Meter> mMeters;
    // Set on the meter path, read and cleared on the host's.
    std::atomic<bool> mClipIndication{false};
    CPlugInView* mView = nullptr;
};
