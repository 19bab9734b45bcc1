#pragma once
// The state of one plug-in instance that the host side and the editor share and that outlives
// any editor window: the workspaces A and B with the selector naming the current one, a snapshot
// of the first workspace as constructed (for "reset"), the key-audition setting, the look-ahead
// display switch and the meters through which the processor hands levels to the editor.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DizeZizaVod/Serialization/Serializable.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanController.h"
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/MeteringManager.h"

class KavrelWorkspace;
class PluginCore;

class KavrelEditorCommon : public MessagePublisher,
                           public MessageSubscriber<KavrelEditorCommon>,
                           public Serialization::Serializable {
public:
    // Published for the editor; nothing is sent on it.
    static constexpr MsgClassRef kMsgClass = 'main';
    static constexpr std::int32_t kNumLevelMeters = 3;

    // Key audition values ('kAud').
    enum : std::int32_t { kAuditionOff = 0, kAuditionKeyIn = 1, kAuditionKeyOut = 2, kAuditionProcessedKey = 3 };

    // plugin: the owning instance (services, channel configuration, sample rate); count: the
    // number of workspaces (the product has 2). Holds a use of the module's meta class.
    KavrelEditorCommon(PluginCore* plugin, std::int32_t count);
    ~KavrelEditorCommon() override;

    KavrelEditorCommon(const KavrelEditorCommon&) = delete;
    KavrelEditorCommon& operator=(const KavrelEditorCommon&) = delete;

    PluginCore* GetPlugin() const { return mPlugin; }

    // index -1: the workspace the selector names.
    KavrelWorkspace* GetWorkspace(std::int32_t index) const;
    std::int32_t GetNumWorkspaces() const { return static_cast<std::int32_t>(mWorkspaces.size()); }
    CentralController* GetWorkspaceSelector() { return &mWorkspaceSelector; }
    CentralController* GetKeyAuditionController() { return &mKeyAuditionController; }
    const CentralController* GetKeyAuditionController() const { return &mKeyAuditionController; }
    BooleanController* GetLookAheadInSamplesController() { return &mLookAheadDispSamplesController; }

    // Meters, fed once per block by the processor. Input and output meters take linear peaks
    // (one per channel); level meters 0 and 2 take decibels, 1 a linear level; both gain meters
    // take decibels at or below 0.
    std::int32_t GetNumMeterChannels() const { return static_cast<std::int32_t>(mInputMeters.size()); }
    MeteringManager* GetInputMeter(std::int32_t channel) const { return mInputMeters[channel].get(); }
    MeteringManager* GetOutputMeter(std::int32_t channel) const { return mOutputMeters[channel].get(); }
    MeteringManager* GetLevelMeter(std::int32_t index) const { return mLevelMeters[index].get(); }
    // boost true: minus the block's highest relative gain; false: its lowest (the reduction).
    MeteringManager* GetGainMeter(bool boost) const { return boost ? mBoostMeter.get() : mReductionMeter.get(); }

    // Whether the editor offers a choice of key input at all.
    bool HasKeyInputChoices() const;

    // Copies the current workspace into the other one, silently. Needs exactly two workspaces.
    void CopyWorkspace();
    // Reloads a workspace (-1: the current one) from the snapshot taken at construction, then
    // re-announces the selector so that its followers refresh.
    void RestoreDefaultWorkspace(std::int32_t index);
    const std::string& GetDefaultSnapshot() const { return mDefaultSnapshot; }

    // Serializable: the look-ahead display switch and the current workspace.
    const char* GetTypeName() const override { return "KavrelEditorCommon"; }
    void Save(Serialization::Archive& archive) override;
    void Load(Serialization::Archive& archive) override;

private:
    void DeleteOwned();

    PluginCore* mPlugin;
    CentralController mWorkspaceSelector;
    std::vector<KavrelWorkspace*> mWorkspaces;
    std::string mDefaultSnapshot;
    std::vector<std::unique_ptr<MeteringManager>> mInputMeters;
    std::vector<std::unique_ptr<MeteringManager>> mOutputMeters;
    std::vector<std::unique_ptr<MeteringManager>> mLevelMeters;
    std::unique_ptr<MeteringManager> mBoostMeter;
    std::unique_ptr<MeteringManager> mReductionMeter;
    CentralController mKeyAuditionController;
    BooleanController mLookAheadDispSamplesController;
    bool mHoldsMetaClass = false;
};

// The ratio read-out's text: "2.5", "2", "0.50", ">50", "< 0", with ":1" when withSuffix is set,
// written into buffer (size bytes, always terminated when size > 0).
void FormatRatioText(float ratio, bool withSuffix, char* buffer, std::size_t size);
