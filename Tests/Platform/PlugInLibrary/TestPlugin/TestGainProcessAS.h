#pragma once
// The test module's audio part: out = in x gain (x the side chain when asked for), in blocks
// of at most TestGain::kMaxBlock frames, with input and output peak meters.
#include <atomic>
#include <vector>

#include "Platform/PlugInLibrary/CEffectProcessAS.h"
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainProcess.h"

class TestGainProcessAS : public TestGainProcess, public CEffectProcessAS {
public:
    TestGainProcessAS();

    std::int32_t ProcessBuffers(bool prefillOutputs) override;
    void GetMeterValues(std::int32_t* values, bool* clips) override;
    ComponentResult UpdateControlValue(std::int32_t control) override;
    ComponentResult GetDelaySamples(std::int32_t* samples) override;
    // The library's idle, then the view's.
    void HostIdle() override;

private:
    std::vector<float> mSilence;
    std::vector<float> mScratch;
    std::atomic<float> mInputPeak{0.0f};
    std::atomic<float> mOutputPeak{0.0f};
};
