#include "Platform/PlugInLibrary/CEffectProcess.h"

CEffectProcess::CEffectProcess() = default;

CEffectProcess::~CEffectProcess() = default;

SConnection* CEffectProcess::GetInputConnection(std::int32_t index) {
    if (index < 0 || index >= std::int32_t(mInputs.size()) || !mInputs[std::size_t(index)].mBuffer)
        return nullptr;
    return &mInputs[std::size_t(index)];
}

SConnection* CEffectProcess::GetOutputConnection(std::int32_t index) {
    if (index < 0 || index >= std::int32_t(mOutputs.size()) || !mOutputs[std::size_t(index)].mBuffer)
        return nullptr;
    return &mOutputs[std::size_t(index)];
}

void CEffectProcess::AddMeter(const char* name, std::int32_t kind, std::int32_t orientation) {
    mMeters.push_back({name ? name : "", kind, orientation});
}

void CEffectProcess::InitializeEffect() {}

std::int32_t CEffectProcess::ProcessBuffers(bool) { return 0; }

void CEffectProcess::GetMeterValues(std::int32_t*, bool*) {}

ComponentResult CEffectProcess::ClearClip() {
    SetClipIndication(false);
    return PlugInLib::kNoError;
}

ComponentResult CEffectProcess::GetDelaySamples(std::int32_t* samples) {
    if (samples)
        *samples = 0;
    return PlugInLib::kNoError;
}

void CEffectProcess::HostIdle() {}

ComponentResult CEffectProcess::ConnectSideChain() {
    mSideChainConnected = 1;
    return 1;
}

ComponentResult CEffectProcess::DisconnectSideChain() {
    mSideChainConnected = 0;
    return 0;
}

ComponentResult CEffectProcess::SetControlHighlight(std::int32_t, std::int16_t, std::int16_t) {
    return PlugInLib::kNoError;
}

void CEffectProcess::StoreControlHighlight(std::int32_t, std::int16_t, std::int16_t) {}

void CEffectProcess::ReadControlHighlight(std::int32_t, std::int16_t* highlighted, std::int16_t* colour) {
    if (highlighted)
        *highlighted = 0;
    if (colour)
        *colour = 0;
}

// The library's own page: eight controls per page in control order after the master bypass.
ComponentResult CEffectProcess::GetControlSurfaceMapping(std::int32_t page, std::int32_t slot, OSType* controlId,
                                                         std::int32_t* flags) {
    if (page < 0 || slot < 0 || slot >= 8)
        return PlugInLib::kBadArgument;
    std::int32_t control = 2 + page * 8 + slot;
    CPluginControl* target = GetControl(control);
    if (!target)
        return PlugInLib::kBadControlNumber;
    if (controlId)
        *controlId = target->GetID();
    if (flags)
        *flags = 0;
    return PlugInLib::kNoError;
}

bool CEffectProcess::HandlesKeyStroke(std::int32_t) { return false; }

CPlugInView* CEffectProcess::CreateCustomPlugInView() { return nullptr; }

void CEffectProcess::SetViewPort(DrawingPort* port) {
    if (mView)
        mView->SetPort(port);
}
