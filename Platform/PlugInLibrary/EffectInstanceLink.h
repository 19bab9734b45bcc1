#pragma once
// The host's view of one process object: sets it up, carries the host's calls to its hooks
// and its notifications to the host. Every call from the host catches what the plug-in throws.
// Owns the process object.
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/PlugInLibrary/CEffectProcess.h"
#include "Platform/PlugInLibrary/PlugInHostInterface.h"

class CEffectGroup;
class CEffectType;
class EffectGroupLink;

class EffectInstanceLink final : public PlugInHostAbi::Instance {
public:
    EffectInstanceLink(EffectGroupLink& groupLink, const CEffectGroup& group, const CEffectType& type,
                       CEffectProcess* process, PlugInHostAbi::Engine* engine);
    ~EffectInstanceLink();

    // Static, so that EffectGroupLink can also drop a process for which making the link failed.
    // Null is allowed.
    static void DeleteProcess(CEffectProcess* process);

    // From the process and its view.
    void NotifyControlChanged(std::int32_t control, std::int32_t value);
    void NotifyControlTouched(std::int32_t control, bool touched);
    void RequestViewRedraw();
    void ViewDestroyed(CPlugInView* view);

    std::int32_t GetNumInputs() override;
    std::int32_t GetNumOutputs() override;
    std::int32_t GetSideChainInputIndex() override;
    std::int32_t GetProcessType() override;
    // May be called again after a failure, which leaves the link not initialised.
    std::int32_t Initialize(double sampleRate) override;
    bool IsInitialized() override;
    void Destroy() override;

    std::int32_t GetNumControls() override;
    std::int32_t GetMasterBypassControl() override;
    bool GetControlInfo(std::int32_t control, PlugInHostAbi::ControlInfo* out) override;
    std::int32_t GetControlValue(std::int32_t control) override;
    std::int32_t SetControlValue(std::int32_t control, std::int32_t value) override;
    std::int32_t GetControlValueText(std::int32_t control, std::int32_t value, std::int32_t room, char* out,
                                     std::int32_t outSize) override;
    std::int32_t GetControlName(std::int32_t control, std::int32_t room, char* out, std::int32_t outSize) override;
    std::int32_t ParseControlValueText(std::int32_t control, const char* text, std::int32_t* value) override;
    std::int32_t SetControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) override;
    void StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) override;
    void ReadControlHighlight(std::int32_t control, std::int16_t* highlighted, std::int16_t* colour) override;
    std::int32_t GetControlSurfaceMapping(std::int32_t page, std::int32_t slot, std::uint32_t* controlId,
                                          std::int32_t* flags) override;
    bool HandlesKeyStroke(std::int32_t key) override;

    std::int32_t Render(float* const* inputs, std::int32_t inputCount, float* const* outputs, std::int32_t outputCount,
                        std::int32_t frames, bool prefillOutputs) override;
    std::int32_t SetSideChainConnected(bool connected) override;
    std::int32_t GetDelaySamples(std::int32_t* samples) override;

    std::int32_t GetNumMeters() override;
    bool GetMeterInfo(std::int32_t meter, PlugInHostAbi::MeterInfo* out) override;
    std::int32_t ReadMeters(std::int32_t* values, bool* clips, std::int32_t count) override;
    bool IsClipIndicated() override;
    std::int32_t ClearClip() override;

    std::int32_t GetNumChunks() override;
    bool GetChunkInfo(std::int32_t index, std::uint32_t* id, const char** name) override;
    std::int32_t GetChunkSize(std::uint32_t id, std::int32_t* size) override;
    std::int32_t GetChunk(std::uint32_t id, void* data, std::int32_t size) override;
    std::int32_t SetChunk(std::uint32_t id, const void* data, std::int32_t size) override;

    // More than a question: the first call after set-up makes the view.
    bool HasCustomView() override;
    bool GetViewSize(PlugInHostAbi::ViewRect* out) override;
    std::int32_t SetViewPort(DrawingPort* port) override;
    void DrawView(const PlugInHostAbi::ViewRect& area) override;
    void Idle() override;

private:
    void ClearConnections();
    void SilenceOutputs(float* const* outputs, std::int32_t outputCount, std::int32_t frames);
    void FillChunkHeader(OSType id, std::int32_t size, SFicPlugInChunk* chunk);

    // Destroy reports to it, so it must outlive the link.
    EffectGroupLink& mGroupLink;
    const CEffectGroup& mGroup;
    const CEffectType& mType;
    // Not null from construction until Destroy, which is why the host's calls use it without a
    // test.
    CEffectProcess* mProcess;
    // Not owned. May be null, in which case notifications are dropped.
    PlugInHostAbi::Engine* mEngine;
    bool mInitialized = false;
    // True once the plug-in has been asked for a view, whether or not it made one.
    bool mViewAsked = false;
    // Sized by Initialize, one entry for each meter, and reused by each ReadMeters.
    std::vector<std::int32_t> mMeterValues;
    // A plain array, because std::vector<bool> packs its bits and cannot give the bool* that the
    // meter hook takes.
    std::unique_ptr<bool[]> mMeterClips;
};
