#include "RtasTdmSupport/Win/QRBPTProcessAS.h"

#include <algorithm>
#include <cmath>

#include "RtasTdmSupport/Win/PTControlIds.h"
#include "RtasTdmSupport/Win/QRBPTPluginViewBridge.h"
#include "VSTFramework/Source/PluginCore.h"

CEffectProcess* NewProcessInstance() {
    QRBPTProcessAS* process = new QRBPTProcessAS;
    return static_cast<QRBPTProcess*>(process);
}

QRBPTProcessAS::QRBPTProcessAS() = default;

QRBPTProcessAS::~QRBPTProcessAS() = default;

void QRBPTProcessAS::ClearClipIndicators() { SetClipIndication(false); }

std::int32_t QRBPTProcessAS::ProcessBuffers(bool prefillOutputs) {
    if (!mCore)
        return 0;
    float* key = nullptr;
    if (mSideChainInput && mKeyConnected.load(std::memory_order_relaxed) &&
        GetSideChainInputIndex() != PlugInLib::kNoSideChainInput)
        if (SConnection* sideChain = GetInputConnection(GetSideChainInputIndex()))
            key = sideChain->mBuffer;

    // The first connection there is, on any channel, tells the length of the call: all carry
    // the same count.
    std::int32_t frames = 0;
    bool found = false;
    for (std::int32_t c = 0; c < GetNumInputs() && !found; ++c)
        if (SConnection* input = GetInputConnection(c)) {
            frames = input->mNumSamples;
            found = true;
        }
    for (std::int32_t c = 0; c < GetNumOutputs() && !found; ++c)
        if (SConnection* output = GetOutputConnection(c)) {
            frames = output->mNumSamples;
            found = true;
        }
    frames = std::max(frames, 0);

    const std::int32_t channels = std::min(std::max(GetNumInputs(), GetNumOutputs()), 2);
    float* in[2] = {mSilenceInput.data(), mSilenceInput.data()};
    float* out[2] = {mScratchOutput.data(), mScratchOutput.data()};
    bool realIn[2] = {false, false};
    bool realOut[2] = {false, false};
    for (std::int32_t c = 0; c < channels; ++c) {
        // Past the main inputs comes the side chain, which is no channel's input.
        SConnection* input = c < GetNumInputs() ? GetInputConnection(c) : nullptr;
        SConnection* output = GetOutputConnection(c);
        if (prefillOutputs && output && (!input || input->mBuffer != output->mBuffer)) {
            if (input)
                std::copy(input->mBuffer, input->mBuffer + frames, output->mBuffer);
            else
                std::fill(output->mBuffer, output->mBuffer + frames, 0.0f);
        }
        if (input) {
            in[c] = input->mBuffer;
            realIn[c] = true;
        }
        if (output) {
            out[c] = output->mBuffer;
            realOut[c] = true;
        }
    }

    const int bypass = mMasterBypass.load(std::memory_order_relaxed) ? 1 : 0;
    if (key)
        mCore->SetSideChainInput(key);
    for (std::int32_t done = 0; done < frames;) {
        const std::int32_t n = std::min(frames - done, mMaxBlock);
        mCore->ProcessHostBlock(in, out, n, false, bypass);
        for (std::int32_t c = 0; c < channels; ++c) {
            if (realIn[c])
                in[c] += n;
            if (realOut[c])
                out[c] += n;
        }
        done += n;
        if (key) {
            key += n;
            mCore->SetSideChainInput(key);
        }
    }
    // The core keeps no pointer into the host's buffers past the call.
    if (key)
        mCore->SetSideChainInput(nullptr);

    for (std::int32_t c = 0; c < GetNumInputs(); ++c)
        if (SConnection* input = GetInputConnection(c))
            input->mNumSamples = 0;
    for (std::int32_t c = 0; c < GetNumOutputs(); ++c)
        if (SConnection* output = GetOutputConnection(c))
            output->mNumSamples = frames;
    return frames;
}

std::int32_t QRBPTProcessAS::MeterValueToHost(float value) {
    if (value == -1.0f)
        return -1;
    // A full-scale level and anything the integer cannot hold reach the host as its largest value.
    const double scaled = double(value) * 2147483648.0;
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 2147483647.0)
        return 2147483647;
    return std::int32_t(scaled);
}

void QRBPTProcessAS::GetMeterValues(std::int32_t* values, bool* clips) {
    if (!mCore || !values || !clips)
        return;
    const std::vector<std::uint32_t>& ids = GetMeterIds();
    for (std::size_t m = 0; m < ids.size(); ++m) {
        const float v = mCore->GetMeterValue(ids[m]);
        values[m] = MeterValueToHost(v);
        clips[m] = v == -1.0f;
        if (clips[m])
            SetClipIndication(true);
    }
}

ComponentResult QRBPTProcessAS::UpdateControlValue(std::int32_t control) {
    CPluginControl* target = GetControl(control);
    if (!target || !mCore)
        return PlugInLib::kNoError;
    if (control == PTControlIds::kMasterBypassControl) {
        mMasterBypass.store(target->GetValue() != 0, std::memory_order_relaxed);
        return PlugInLib::kNoError;
    }
    if (control < PTControlIds::kFirstParameterControl || control > mNumParameters + 1)
        return PlugInLib::kNoError;
    float value;
    if (target->GetType() == PlugInLib::kControlTypeContinuous)
        value = float(target->GetContinuous());
    else if (target->GetType() == PlugInLib::kControlTypeDiscrete)
        value = float(target->GetDiscrete());
    else
        return PlugInLib::kNoError;
    const ParameterRecord* record = mMetaClass->GetParameterByIndex(control - PTControlIds::kFirstParameterControl);
    if (record)
        mCore->SetParameterValue(record, value);
    return PlugInLib::kNoError;
}

ComponentResult QRBPTProcessAS::ClearClip() {
    CEffectProcessAS::ClearClip();
    if (mCore)
        mCore->ResetMeters();
    return PlugInLib::kNoError;
}

ComponentResult QRBPTProcessAS::GetDelaySamples(std::int32_t* samples) {
    const std::int32_t latency = mLatency.load(std::memory_order_relaxed);
    if (samples)
        *samples = latency > kHostDelayAllowance ? latency - kHostDelayAllowance : 0;
    return PlugInLib::kNoError;
}

void QRBPTProcessAS::HostIdle() {
    CEffectProcessAS::HostIdle();
    if (mViewBridge)
        mViewBridge->Idle();
}
