/*
 * Connects the host's calls to the shared workspaces, the audio engine and the parameter poster.
 * The constructor builds the shared state first, because the processor, the poster and the meter
 * taps are made from it, and teardown runs the other way round. A host restore is bracketed by
 * BeginParameterBatch and FinishParameterBatch, which applies queued curve values first and queued
 * zone times last. The mReady flag keeps ProcessAudio out while ReinitProcessing sets the engine
 * up for a new rate or block size.
 */
#include "Kavrel/Source/Kavrel.h"

#include <map>

#include "DizeZizaVod/Serialization/Archive.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelFrame.h"
#include "Kavrel/Source/KavrelParameterPoster.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/CoreFramework/Controls/AboutFrame.h"
#include "VSTFramework/Source/MeterTap.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/QRBPluginMetaClass.h"

namespace {
constexpr MsgSubRef kSubWorkspaceSelector = 0;
constexpr int kNumWorkspaces = 2;
constexpr std::uint16_t kAboutPicture = 2200;
constexpr const char* kAboutVersionText = "1.0.2";
} // namespace

Kavrel::Kavrel(PluginPlatform* platform, const ChannelConfiguration& configuration)
    : PluginCore(platform, configuration), MessageSubscriber<Kavrel>(this) {
    // Nothing that construction changes goes to the host.
    InternalChangeGuard guard(*this);
    try {
        mEditorCommon = new KavrelEditorCommon(this, kNumWorkspaces);
        Publish(kActivityClass);
        mProcessor = new KavrelProcessor(this, mEditorCommon, configuration.inputs);
        mPoster = new KavrelParameterPoster(this, mEditorCommon);
        // Subscribed after the processor and the poster, so that a workspace switch reaches
        // this instance before them.
        Subscribe(mEditorCommon->GetWorkspaceSelector()->GetMsgClassId(), kSubWorkspaceSelector,
                  &Kavrel::OnWorkspaceSelectorChanged);
        OnWorkspaceSwitched();
        CreateHostMeters();
    } catch (...) {
        // A constructor that throws never gets its destructor run, so whatever was built so far is
        // released here before the exception goes on.
        DeleteOwned();
        throw;
    }
}

Kavrel::~Kavrel() { DeleteOwned(); }

// Runs from the destructor and from a constructor that failed half way, so members may still be
// null. The taps and the subscription go first because they hang on meters and a selector owned by
// mEditorCommon; the poster and the processor were given mEditorCommon too, so it is deleted last.
void Kavrel::DeleteOwned() {
    DeleteHostMeters();
    Unsubscribe(kSubWorkspaceSelector);
    delete mPoster;
    mPoster = nullptr;
    delete mProcessor;
    mProcessor = nullptr;
    delete mEditorCommon;
    mEditorCommon = nullptr;
    mQueuedCurveValues.clear();
}

void Kavrel::CreateHostMeters() {
    const ChannelConfiguration configuration = GetChannelConfiguration();
    // Without meter descriptions for this configuration no tap is made and the map stays empty, so
    // GetMeterValue answers 0 for every id.
    if (!GetPluginMetaClass()->GetMeterDescriptions(&configuration, nullptr))
        return;
    const int channels = configuration.inputs >= 2 ? 2 : 1;
    auto tapOn = [this](MeteringManager* manager) {
        MeterTap* tap = manager->CreateTap();
        mHostMeterTaps.push_back(tap);
        tap->SetHoldTime(kMeterHoldTicks);
        return tap;
    };
    for (int c = 0; c < channels && c < mEditorCommon->GetNumMeterChannels(); ++c) {
        tapOn(mEditorCommon->GetInputMeter(c));
        tapOn(mEditorCommon->GetOutputMeter(c));
    }
    mGainTap = mEditorCommon->GetGainMeter(false)->CreateTap();
    mGainTap->SetHoldTime(kMeterHoldTicks);
    // The reduction meter takes decibels: no reduction reads as the factor 1.0.
    mGainTap->SetResetValue(0.0f);
    // Taps were pushed input before output, so channel c has its input at 2 * c and its output at
    // 2 * c + 1. With one channel only indices 0 and 1 exist: tap(2) and tap(3) give null, and the
    // right-hand ids read 0.
    auto tap = [this](std::size_t i) { return i < mHostMeterTaps.size() ? mHostMeterTaps[i] : nullptr; };
    mMeterMap = {{'mInm', tap(0)}, {'siLm', tap(0)}, {'siRm', tap(2)}, {'attm', mGainTap},
                 {'mOtm', tap(1)}, {'soLm', tap(1)}, {'soRm', tap(3)}};
}

void Kavrel::DeleteHostMeters() {
    // The map holds plain copies of the tap pointers, so it is emptied before the taps are
    // deleted.
    mMeterMap.clear();
    for (MeterTap* tap : mHostMeterTaps) {
        tap->Release();
        delete tap;
    }
    mHostMeterTaps.clear();
    if (mGainTap) {
        mGainTap->Release();
        delete mGainTap;
        mGainTap = nullptr;
    }
}

// Index -1 stands for the selected workspace. The result is null while mEditorCommon does not
// exist, so callers test it.
KavrelWorkspace* Kavrel::GetCurrentWorkspace() const {
    return mEditorCommon ? mEditorCommon->GetWorkspace(-1) : nullptr;
}

void Kavrel::Open() {}

void Kavrel::Close() {}

void Kavrel::Resume() {}

void Kavrel::Suspend() {}

// Both queues are emptied so that nothing left from an earlier batch is applied by this one, and
// the automatic output gain starts from off whatever the workspace held.
void Kavrel::BeginParameterBatch() {
    mBatch = true;
    mRestoring = true;
    mQueuedCurveValues.clear();
    mQueuedTimes.clear();
    if (KavrelWorkspace* workspace = GetCurrentWorkspace())
        workspace->GetAutoOutGainController()->SetValueSilently(0);
}

void Kavrel::FinishParameterBatch() {
    mRestoring = false;
    // mBatch is still set only if EndParameterBatch has not run since the batch began. It is
    // cleared before the values are applied.
    if (mBatch) {
        mBatch = false;
        std::map<std::uint32_t, float> arrived;
        arrived.swap(mQueuedCurveValues);
        // Each through the path of a single host change (and remembered for the editor's next
        // pass as such a change is), in the curve's own order but for the output gain: it comes
        // after the automatic-gain switch, which puts back the gain it kept, as in a whole curve.
        auto apply = [&](std::uint32_t id) {
            // Ids the batch did not bring are skipped, so those parameters keep their present
            // value.
            if (const auto value = arrived.find(id); value != arrived.end())
                if (const ParameterRecord* record = GetPluginMetaClass()->GetParameterById(id))
                    PluginCore::SetParameterValue(record, value->second);
        };
        for (std::uint32_t id : KavrelWorkspace::CurveParameterIds)
            if (id != 'outG')
                apply(id);
        apply('outG');
        EndParameterBatch();
    }
    // The times last, now that the links they spread along are in place; a time the zone has
    // already (a linked zone's, given by the first of its link) is not set again, so that it
    // spreads to no zone that has a time of its own.
    std::vector<std::pair<const ParameterRecord*, float>> times;
    // The queue is swapped into a local, which leaves the member empty and the list being walked
    // untouched by the calls in the loop.
    times.swap(mQueuedTimes);
    mRestoringTimes = true;
    try {
        for (const auto& [record, value] : times)
            if (GetParameterValue(record) != value)
                SetParameterValue(record, value);
    } catch (...) {
        // The flag must not stay set when a setter throws, or later time changes would still count
        // as part of a restore.
        mRestoringTimes = false;
        throw;
    }
    mRestoringTimes = false;
    mProcessor->FollowWorkspace();
}

// Closes a batch: queued single values are dropped, and the audio side's tables are rebuilt once
// for the curve instead of once per value.
void Kavrel::EndParameterBatch() {
    mBatch = false;
    mQueuedCurveValues.clear();
    mProcessor->RebuildIOMapTables();
    mCurveApplied = true;
}

// The main editor frame, at the root frame's origin.
Frame* Kavrel::CreateEditor(PluginUIRoot* root) { return new KavrelFrame(this, root->GetRootFrame(), Point{0, 0}); }

Frame* Kavrel::CreateAboutFrame(PluginUIRoot* root, Frame* contentFrame) {
    return new AboutFrame(root->GetRootFrame(), contentFrame, root, kAboutPicture, KavrelFrame::GetEditorSize(),
                          kAboutVersionText, Point{0, 0});
}

std::pair<int, int> Kavrel::GetEditorSize() {
    const Point size = KavrelFrame::GetEditorSize();
    return {size.x, size.y};
}

float Kavrel::GetParameterValue(const ParameterRecord* record) {
    return record && mPoster ? mPoster->GetParameterValue(record->mId) : 0.0f;
}

float Kavrel::GetMeterValue(std::uint32_t meterId) {
    const auto found = mMeterMap.find(meterId);
    if (found == mMeterMap.end() || !found->second)
        return 0.0f;
    const float level = found->second->ReadLinear();
    // Exactly 1.0 is still returned as it is; 1.2 becomes -1.0.
    return level > 1.0f ? -1.0f : level;
}

void Kavrel::ResetMeters() {
    PluginCore::ResetMeters();
    const int channels = GetChannelConfiguration().inputs;
    for (int c = 0; c < channels && c < mEditorCommon->GetNumMeterChannels(); ++c) {
        mEditorCommon->GetInputMeter(c)->Post(0.0f);
        mEditorCommon->GetOutputMeter(c)->Post(0.0f);
    }
    mEditorCommon->GetGainMeter(false)->Post(0.0f);
}

void Kavrel::OnSampleRateChange(float) { ReinitProcessing(); }

void Kavrel::OnBlockSizeChange(int) { ReinitProcessing(); }

// The engine is reconfigured between the two stores. A block that reads false returns at once and
// leaves its output buffers as they were. The latency is worked out again because the look-ahead
// delay depends on the sample rate.
void Kavrel::ReinitProcessing() {
    mReady.store(false, std::memory_order_release);
    mProcessor->SetSampleRate(GetSampleRate(), GetBlockSize());
    SetLatency(GetLookAheadLatency());
    mReady.store(true, std::memory_order_release);
}

int Kavrel::GetLookAheadLatency() {
    const KavrelWorkspace* workspace = GetCurrentWorkspace();
    return workspace ? KavrelProcessor::LookAheadDelayForRate(GetSampleRate(), workspace->GetLookAheadTime()) : 0;
}

void Kavrel::UpdateLatency() { SetLatencyAndNotifyHost(GetLookAheadLatency()); }

void Kavrel::OnWorkspaceSwitched() { SetLatencyAndNotifyHost(GetLookAheadLatency()); }

void Kavrel::OnWorkspaceSelectorChanged(MsgCode code) {
    if (code != kMsgControlValueChanged)
        return;
    // The two workspaces can differ in look-ahead and in every parameter, so a switch renews the
    // latency first and then has the poster send all values.
    OnWorkspaceSwitched();
    mPoster->PostAllParameters();
}

void Kavrel::ProcessAudio(float** in, float** out, int frames, BypassState state) {
    // The acquire pairs with the release in ReinitProcessing: a block that sees true also sees the
    // engine settings written before it.
    if (!mReady.load(std::memory_order_acquire) || !in || !out)
        return;
    mProcessor->Process(in, out, GetSideChainInput(), frames, state == kBypassBypassed);
}

// Saving and loading must use the same object name, or the settings would not be found again.
void Kavrel::SaveSettings(Serialization::Archive& archive) { mEditorCommon->WriteObject(archive, kSettingsObjectName); }

void Kavrel::LoadSettings(Serialization::Archive& archive, const QRBPluginSettingsMetaData&) {
    mEditorCommon->ReadObject(archive, kSettingsObjectName);
}
