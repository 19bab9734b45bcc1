#pragma once
// The audio part of a Pro Tools instance: the host's buffers reach the core in blocks of at
// most the maximum block size with the side chain as key, meters go to the host in its integer
// form, host control changes reach the core, and the delay hook reports the latency.
#include "Platform/PlugInLibrary/CEffectProcessAS.h"
#include "RtasTdmSupport/Win/QRBPTProcess.h"

class QRBPTProcessAS : public QRBPTProcess, public CEffectProcessAS {
public:
    // The host's delay compensation starts this many samples late.
    static constexpr std::int32_t kHostDelayAllowance = 32;

    QRBPTProcessAS();
    ~QRBPTProcessAS() override;

    // PluginPlatform
    void ClearClipIndicators() override;

    std::int32_t ProcessBuffers(bool prefillOutputs) override;
    void GetMeterValues(std::int32_t* values, bool* clips) override;
    ComponentResult UpdateControlValue(std::int32_t control) override;
    ComponentResult ClearClip() override;
    ComponentResult GetDelaySamples(std::int32_t* samples) override;
    // The library's idle, then the view's.
    void HostIdle() override;

    // The host's integer form of a linear meter level; -1 (clipped) stays -1.
    static std::int32_t MeterValueToHost(float value);
};

// The process creator of every effect type of the module.
CEffectProcess* NewProcessInstance();
