#include "Platform/PlugInLibrary/CEffectProcessAS.h"

#include <algorithm>

CEffectProcessAS::CEffectProcessAS() = default;

CEffectProcessAS::~CEffectProcessAS() = default;

std::int32_t CEffectProcessAS::ProcessBuffers(bool) {
    SConnection* first = GetInputConnection(0);
    std::int32_t frames = first ? first->mNumSamples : 0;
    for (std::int32_t c = 0; c < GetNumOutputs(); ++c) {
        SConnection* out = GetOutputConnection(c);
        if (!out)
            continue;
        SConnection* in = GetInputConnection(std::min(c, GetNumInputs() - 1));
        if (in && in->mBuffer != out->mBuffer)
            std::copy(in->mBuffer, in->mBuffer + frames, out->mBuffer);
        else if (!in)
            std::fill(out->mBuffer, out->mBuffer + frames, 0.0f);
        out->mNumSamples = frames;
    }
    return frames;
}

void CEffectProcessAS::GetMeterValues(std::int32_t* values, bool* clips) {
    for (std::int32_t i = 0; i < GetNumMeters(); ++i) {
        if (values)
            values[i] = 0;
        if (clips)
            clips[i] = false;
    }
}

ComponentResult CEffectProcessAS::ClearClip() { return CEffectProcess::ClearClip(); }

ComponentResult CEffectProcessAS::GetDelaySamples(std::int32_t* samples) {
    return CEffectProcess::GetDelaySamples(samples);
}

void CEffectProcessAS::HostIdle() {}
