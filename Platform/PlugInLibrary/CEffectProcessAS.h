#pragma once
// The audio part of an effect process: the library's own answers to the audio, meter, clip,
// delay and idle hooks. A plug-in's audio class derives from it and from its own process class.
#include "Platform/PlugInLibrary/CEffectProcess.h"

class CEffectProcessAS : public virtual CEffectProcess {
public:
    CEffectProcessAS();
    ~CEffectProcessAS() override;

    // Copies each input to its output (a missing input gives silence).
    std::int32_t ProcessBuffers(bool prefillOutputs) override;
    // Every meter 0, nothing clipped.
    void GetMeterValues(std::int32_t* values, bool* clips) override;
    // The clip light goes off.
    ComponentResult ClearClip() override;
    ComponentResult GetDelaySamples(std::int32_t* samples) override;
    void HostIdle() override;
};
