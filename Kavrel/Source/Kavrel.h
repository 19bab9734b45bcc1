#pragma once
// The product's plug-in instance: owns the state shared with the editor (two workspaces), the
// audio engine and the poster that tells the host what the editor changes, and fills in what
// PluginCore leaves to the product: audio, parameter values both ways, host meters, settings,
// latency and the editor frames.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "DizeZizaVod/Serialization/ObjectSerializerHub.h"
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/PluginCore.h"

class KavrelEditorCommon;
class KavrelParameterPoster;
class KavrelProcessor;
class KavrelWorkspace;
class MeterTap;

class Kavrel : public PluginCore, public Serialization::ObjectSerializerHub, public MessageSubscriber<Kavrel> {
public:
    // Published; nothing is sent on it.
    static constexpr MsgClassRef kActivityClass = 'acti';
    static constexpr const char* kSettingsObjectName = "thrumvane_settings";
    // Hold time of the host meter taps, in ticks.
    static constexpr std::int32_t kMeterHoldTicks = 15;

    Kavrel(PluginPlatform* platform, const ChannelConfiguration& configuration);
    ~Kavrel() override;

    // PluginCoreInterface
    void Open() override;
    void Close() override;
    void BeginParameterBatch() override;
    // A batch that did not bring the whole curve takes the values it brought one by one.
    void FinishParameterBatch() override;
    void Resume() override;
    void Suspend() override;
    // The publisher's Suspend of a message class stays callable beside the host's.
    using MessagePublisher::Suspend;
    Frame* CreateEditor(PluginUIRoot* root) override;
    Frame* CreateAboutFrame(PluginUIRoot* root, Frame* contentFrame) override;
    std::pair<int, int> GetEditorSize() override;
    float GetParameterValue(const ParameterRecord* record) override;
    // The audio follows everything the change moved, and the host is told each value that did
    // not end where it set or left it (Max Out after a threshold, linked times).
    void SetParameterValue(const ParameterRecord* record, float value) override;
    // Linear; -1.0 above full scale; 0 for an id without a tap.
    float GetMeterValue(std::uint32_t meterId) override;
    void ResetMeters() override;

    // PluginCore
    bool ApplyParameterValue(const ParameterRecord* record, float value) override;
    void SyncControlsFromParameter(const ParameterRecord* record, float value) override;
    void OnSampleRateChange(float newRate) override;
    void OnBlockSizeChange(int newSize) override;
    void ProcessAudio(float** in, float** out, int frames, BypassState state) override;
    void SaveSettings(Serialization::Archive& archive) override;
    void LoadSettings(Serialization::Archive& archive, const QRBPluginSettingsMetaData& metaData) override;

    KavrelEditorCommon* GetEditorCommon() const { return mEditorCommon; }
    KavrelProcessor* GetProcessor() const { return mProcessor; }
    KavrelParameterPoster* GetParameterPoster() const { return mPoster; }
    KavrelWorkspace* GetCurrentWorkspace() const;

    void ReinitProcessing();
    void EndParameterBatch();
    // Tells the host the latency of the current look-ahead; the editor calls it after changing
    // the look-ahead.
    void UpdateLatency();
    // The delay the current workspace's look-ahead gives the audio at the current rate.
    int GetLookAheadLatency();
    bool IsReady() const { return mReady.load(std::memory_order_acquire); }

private:
    void ApplyZoneOrFilterValue(KavrelWorkspace& workspace, std::uint32_t id, std::int32_t zone, std::int32_t filter,
                                float value);
    // Every parameter's value, in record order (on the stack: host changes allocate nothing).
    using ParameterValues = std::array<float, QRBKavrelMetaClass::kNumParameterRecords>;
    ParameterValues AllParameterValues();
    void OnWorkspaceSelectorChanged(MsgCode code);
    void OnWorkspaceSwitched();
    void CreateHostMeters();
    void DeleteHostMeters();
    void DeleteOwned();

    bool mBatch = false;
    std::map<std::uint32_t, float> mQueuedCurveValues;
    bool mCurveApplied = false;
    // From the start of a host restore of every value to its end: zone times wait for the links.
    bool mRestoring = false;
    bool mRestoringTimes = false;
    std::vector<std::pair<const ParameterRecord*, float>> mQueuedTimes;
    // Set from the host's thread between blocks, read by the audio thread.
    std::atomic<bool> mReady{false};
    KavrelEditorCommon* mEditorCommon = nullptr;
    KavrelProcessor* mProcessor = nullptr;
    KavrelParameterPoster* mPoster = nullptr;
    // Input 0, output 0, input 1, output 1 (the last two with two input channels only).
    std::vector<MeterTap*> mHostMeterTaps;
    MeterTap* mGainTap = nullptr;
    std::map<std::uint32_t, MeterTap*> mMeterMap;
};
