/*
 * Runs the test effect's audio and answers the host's questions about meters, delay and control
 * changes. ProcessBuffers takes the control values once per call, applies the gain and leaves the
 * peaks in two atomics, from which GetMeterValues later builds its readings. UpdateControlValue
 * records which control changed last.
 */
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainProcessAS.h"

#include <algorithm>
#include <cmath>

#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainIds.h"

TestGainProcessAS::TestGainProcessAS()
    : mSilence(std::size_t(TestGain::kMaxBlock), 0.0f), mScratch(std::size_t(TestGain::kMaxBlock), 0.0f) {}

std::int32_t TestGainProcessAS::ProcessBuffers(bool prefillOutputs) {
    SConnection* first = GetInputConnection(0);
    // The first input sets the length for all channels. Without it the length is 0, no audio is
    // processed, and both peaks become zero.
    std::int32_t frames = first ? first->mNumSamples : 0;
    std::int32_t channels = std::min(std::max(GetNumInputs(), GetNumOutputs()), 2);
    const float* key = nullptr;
    if (IsSideChainConnected() && GetSideChainInputIndex() != PlugInLib::kNoSideChainInput)
        if (SConnection* sideChain = GetInputConnection(GetSideChainInputIndex()))
            key = sideChain->mBuffer;
    bool useKey = key && GetControl(TestGain::kUseKey)->GetDiscrete() != 0;
    bool bypassed = GetControl(TestGain::kBypass)->GetDiscrete() != 0;
    // Converts decibels to an amplitude factor: 0 dB gives 1, and -24 dB gives about 0.063.
    float gain = float(std::pow(10.0, GetControl(TestGain::kGain)->GetContinuous() / 20.0));

    float inPeak = 0.0f, outPeak = 0.0f;
    const float* in[2] = {};
    float* out[2] = {};
    for (std::int32_t c = 0; c < channels; ++c) {
        SConnection* input = GetInputConnection(c);
        SConnection* output = GetOutputConnection(c);
        in[c] = input ? input->mBuffer : nullptr;
        out[c] = output ? output->mBuffer : nullptr;
        if (prefillOutputs && out[c] && in[c] != out[c]) {
            if (in[c])
                std::copy(in[c], in[c] + frames, out[c]);
            else
                std::fill(out[c], out[c] + frames, 0.0f);
        }
    }
    for (std::int32_t done = 0; done < frames;) {
        // The silence and scratch buffers hold kMaxBlock samples, so a pass must not be longer.
        // 10000 frames run as 4096, 4096 and 1808.
        std::int32_t n = std::min(frames - done, TestGain::kMaxBlock);
        for (std::int32_t c = 0; c < channels; ++c) {
            // A missing input reads silence and a missing output writes to scratch. Both start at
            // their beginning on each pass, while real buffers and the key advance by done.
            const float* source = in[c] ? in[c] + done : mSilence.data();
            float* target = out[c] ? out[c] + done : mScratch.data();
            for (std::int32_t i = 0; i < n; ++i) {
                float x = source[i];
                float y = bypassed ? x : x * gain * (useKey ? key[done + i] : 1.0f);
                inPeak = std::max(inPeak, std::fabs(x));
                outPeak = std::max(outPeak, std::fabs(y));
                target[i] = y;
            }
        }
        done += n;
    }
    mInputPeak = inPeak;
    mOutputPeak = outPeak;
    // Marks the inputs as used up and the outputs as filled. The length was saved in frames
    // beforehand, so clearing it here does not affect the result.
    for (std::int32_t c = 0; c < GetNumInputs(); ++c)
        if (SConnection* input = GetInputConnection(c))
            input->mNumSamples = 0;
    for (std::int32_t c = 0; c < GetNumOutputs(); ++c)
        if (SConnection* output = GetOutputConnection(c))
            output->mNumSamples = frames;
    return frames;
}

void TestGainProcessAS::GetMeterValues(std::int32_t* values, bool* clips) {
    float peaks[2] = {mInputPeak, mOutputPeak};
    for (int m = 0; m < 2; ++m) {
        clips[m] = peaks[m] > 1.0f;
        if (clips[m]) {
            values[m] = -1;
            SetClipIndication(true);
        } else {
            // A peak of 0.5 gives 1073741824. A peak of 1.0 would give 2^31, one more than the
            // integer holds, so the limit is applied before the conversion.
            values[m] = std::int32_t(std::min(double(peaks[m]) * 2147483648.0, 2147483647.0));
        }
    }
}

ComponentResult TestGainProcessAS::UpdateControlValue(std::int32_t control) {
    // The recording control is left out, so its own update does not replace the number it holds.
    if (control != TestGain::kLastHost && GetControl(control)) {
        CPluginControl* last = GetControl(TestGain::kLastHost);
        SetControlValue(TestGain::kLastHost, last->ConvertDiscreteToControl(control));
    }
    return PlugInLib::kNoError;
}

ComponentResult TestGainProcessAS::GetDelaySamples(std::int32_t* samples) {
    *samples = GetControl(TestGain::kLatency)->GetDiscrete();
    return PlugInLib::kNoError;
}

void TestGainProcessAS::HostIdle() {
    CEffectProcessAS::HostIdle();
    if (CPlugInView* view = GetPlugInView())
        view->Idle();
}
