#pragma once
// The binding part of one Pro Tools instance: the library's effect process towards the host and
// the PluginPlatform of the instance's core. It makes the core, publishes the master bypass,
// one control per parameter record and the meters, sends the editor's parameter changes to the
// host, keeps the host's control highlights for the view, answers the chunk hooks and makes the
// view bridge. The audio side is QRBPTProcessAS.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/CEffectProcess.h"
#include "VSTFramework/Source/ChannelConfiguration.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginPlatform.h"

class PluginCore;
class QRBPTPluginViewBridge;
class RTASPluginMetaClassInterface;

class QRBPTProcess : public virtual CEffectProcess, public PluginPlatform {
public:
    // Largest block handed to the core.
    static constexpr std::int32_t kMaxBlockSize = 4096;

    struct HighlightPair {
        std::uint16_t highlighted;
        std::uint16_t colour;
    };

    QRBPTProcess();
    ~QRBPTProcess() override;

    // PluginPlatform
    const std::string& GetHostName() override;
    void SetLatency(int samples) override;
    void SetLatencyAndNotifyHost(int samples) override;
    bool IsEditorOpen() override;
    void SendParameterToHost(int index, float value) override;

    // Library hooks
    void InitializeEffect() override;
    ComponentResult ConnectSideChain() override;
    ComponentResult DisconnectSideChain() override;
    ComponentResult SetControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) override;
    void StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) override;
    void ReadControlHighlight(std::int32_t control, std::int16_t* highlighted, std::int16_t* colour) override;
    ComponentResult GetControlSurfaceMapping(std::int32_t page, std::int32_t slot, OSType* controlId,
                                             std::int32_t* flags) override;
    bool HandlesKeyStroke(std::int32_t key) override;
    CPlugInView* CreateCustomPlugInView() override;
    void SetViewPort(DrawingPort* port) override;
    ComponentResult GetChunkSize(OSType id, std::int32_t* size) override;
    ComponentResult GetChunk(OSType id, SFicPlugInChunk* chunk) override;
    ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk) override;

    PluginCore* GetCore() const { return mCore; }
    QRBPTPluginViewBridge* GetViewBridge() const { return mViewBridge; }
    std::int32_t GetNumParameters() const { return mNumParameters; }

protected:
    RTASPluginMetaClassInterface* GetRTASMetaClass() const;
    bool OwnsChunk(OSType id) const { return mOwnChunkEnabled && id == mOwnChunkId; }
    // The host meters' ids in the order they were added (input, gain reduction, output).
    const std::vector<std::uint32_t>& GetMeterIds() const { return mMeterIds; }

    MetaClassHolder mMetaClass;
    ChannelConfiguration mChannelConfiguration{0, 0};
    OSType mOwnChunkId = 0;
    bool mOwnChunkEnabled = false;
    std::atomic<bool> mMasterBypass{false};
    std::atomic<std::int32_t> mLatency{0};
    std::int32_t mSampleRate = 44100;
    std::int32_t mMaxBlock = kMaxBlockSize;
    bool mOpened = false;
    std::atomic<bool> mKeyConnected{false};
    bool mSideChainInput = false;
    std::string mHostName = "Pro Tools";
    std::vector<float> mScratchOutput;
    std::vector<float> mSilenceInput;
    PluginCore* mCore = nullptr;
    QRBPTPluginViewBridge* mViewBridge = nullptr;
    std::vector<HighlightPair> mHighlights;
    std::int32_t mNumParameters = 0;

private:
    void AddParameterControls();
    void AddMeters();

    std::vector<std::uint32_t> mMeterIds;
};
