#pragma once
// One complete parameter set of the product: the transfer map of five boundaries (index 0 the
// lowest, 4 = Max In / Max Out), attack and release per zone, gains, detector and limiter,
// key input and key filters, look-ahead and the transfer-map editor's view settings.
//
// Two writers edit the transfer map: the editor (UI thread) through the editor forms, which wait
// for the workspace mutex and announce on 'main', and the host parameter path through the host
// forms, which only try the mutex, announce nothing and are dropped while the editor holds it
// or drags a handle. The audio thread never reads the map from here: it gets the processor's
// curve table (IOMapTableSlots).
//
// Every value is read whole on other threads than its writer's: the audio thread reads the gains,
// key filter switches and controllers once per block, and the host's thread and the editor's
// (chunks, A/B) write and read all of them at once. So each is a relaxed atomic; nothing promises
// that values written together are seen together, except the map under the mutex.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "DizeZizaVod/Serialization/Serializable.h"
#include "VSTFramework/Source/ChannelConfiguration.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanController.h"
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/RelaxedAtomic.h"

class PlatformMutex;
class PluginCore;

class KavrelWorkspace : public MessagePublisher,
                        public MessageSubscriber<KavrelWorkspace>,
                        public Serialization::Serializable {
public:
    // The workspace's message class and the codes it sends there (b = 0 always).
    static constexpr MsgClassRef kMsgClass = 'main';
    static constexpr MsgCode kMsgIOMap = 'ioMx';      // the transfer curve changed
    static constexpr MsgCode kMsgOutputGain = 'ogan'; // a = 1 manual, 0 automatic
    static constexpr MsgCode kMsgFirstActiveZone = 'actz';
    static constexpr MsgCode kMsgAttack = 'attc';  // a = zone
    static constexpr MsgCode kMsgRelease = 'relc'; // a = zone
    static constexpr MsgCode kMsgInputGain = 'igan';
    static constexpr MsgCode kMsgKeyGain = 'keyg';
    static constexpr MsgCode kMsgLookAhead = 'look';
    static constexpr MsgCode kMsgKeyFilterSelected = 'kfsl';
    static constexpr MsgCode kMsgKeyFilterEnabled = 'kfEn'; // a = key filter
    static constexpr MsgCode kMsgKeyFilterFreq = 'kfFr';
    static constexpr MsgCode kMsgKeyFilterGain = 'kfGn';
    static constexpr MsgCode kMsgKeyFilterShape = 'kfSh';

    static constexpr std::int32_t kNumKeyFilters = 3;
    static constexpr float kLevelMin = -80.0f; // lowest boundary level, dB
    static constexpr float kLevelMax = 0.0f;
    static constexpr float kRatioMin = 0.2f;
    static constexpr float kRatioMax = 40.0f;
    static constexpr float kMinBoundarySpacing = 0.05f;

    // The 13 parameters of the host's curve batch, in order.
    static constexpr std::array<std::uint32_t, 13> CurveParameterIds = {
        'inz1', 'inz2', 'inz3', 'inz4', 'inz5', 'rat1', 'rat2', 'rat3', 'rat4', 'mxOu', '1stZ', 'outG', 'outA'};
    using CurveValues = std::map<std::uint32_t, float>;

    // Lock states.
    enum : std::int32_t { kUnlocked = 0, kHostLocked = 1, kEditorLocked = 2 };

    // Walks the active boundaries upward from the first active one (or downward from the top).
    class ZoneIterator {
    public:
        ZoneIterator(const KavrelWorkspace& workspace, bool backward);
        bool IsValid() const { return mZone >= 0; }
        std::int32_t GetZone() const { return mZone; }
        void Next();

    private:
        const KavrelWorkspace& mWorkspace;
        bool mBackward;
        std::int32_t mZone;
    };

    // Brackets a burst of editor edits: holds the mutex (waiting for it) and announces 'ioMx'
    // (and 'ogan' with automatic gain) once, at the end of the outermost guard, when the curve
    // changed inside.
    class IOMapChangeGuard {
    public:
        explicit IOMapChangeGuard(KavrelWorkspace& workspace);
        // Message handlers may throw; the mutex is released either way.
        ~IOMapChangeGuard() noexcept(false);
        IOMapChangeGuard(const IOMapChangeGuard&) = delete;
        IOMapChangeGuard& operator=(const IOMapChangeGuard&) = delete;

    private:
        KavrelWorkspace& mWorkspace;
        std::uint32_t mVersion;
        bool mHoldsMutex = false;
        int mUncaught;
    };

    // Holds the transfer map still while it is read whole (the processor's curve table, a saved
    // chunk): waits for the mutex, or only tries it. A try that fails is made up for: the editor
    // announces 'ioMx' when it lets the map go, so its followers read it again.
    class IOMapReadLock {
    public:
        IOMapReadLock(const KavrelWorkspace& workspace, bool wait);
        ~IOMapReadLock();
        IOMapReadLock(const IOMapReadLock&) = delete;
        IOMapReadLock& operator=(const IOMapReadLock&) = delete;
        bool IsHeld() const { return mHeld; }

    private:
        const KavrelWorkspace& mWorkspace;
        bool mHeld;
    };

    // The levels around boundary b. Above the top both levels are 1.0; below the first active
    // boundary both are 1.0 and the ratio below is -1.0.
    struct BoundaryNeighbourhood {
        std::int32_t boundary;
        float inAbove, outAbove;
        float ratio; // of zone b
        float in, out;
        float ratioBelow; // of zone b - 1
        float inBelow, outBelow;
    };

    // services: the owning instance's; configuration and hasSideChainInput set the key input's
    // range (-1 = both inputs mixed, 0 .. inputs - 1 one input, inputs = the side chain).
    KavrelWorkspace(PluginServices* services, const ChannelConfiguration& configuration, bool hasSideChainInput);
    // The product's form: services, channel configuration and sample rate come from the owning
    // instance (followed through its 'cfg ' announcements), the side chain from the module's
    // meta class, of which the workspace holds a use for its life.
    explicit KavrelWorkspace(PluginCore* plugin);
    ~KavrelWorkspace() override;

    KavrelWorkspace(const KavrelWorkspace&) = delete;
    KavrelWorkspace& operator=(const KavrelWorkspace&) = delete;

    // Host zone numbering: host index 0..3 names zone (and boundary) 3..0, 4 the top boundary;
    // anything else -1. Its own inverse.
    static std::int32_t MapHostZoneIndex(std::int32_t index);

    // Serializable; Save and Load live in KavrelWorkspaceArchive.cpp.
    const char* GetTypeName() const override { return "Thrumvane_Workspace"; }
    void Save(Serialization::Archive& archive) override;
    void Load(Serialization::Archive& archive) override;

    // --- Accessors -------------------------------------------------------------------------
    std::int32_t GetNumBoundaries() const { return mNumZones; }
    std::int32_t GetTopBoundary() const { return mNumZones - 1; }
    std::int32_t GetFirstActiveZone() const { return mFirstActiveZone; }
    bool IsZoneActive(std::int32_t zone) const { return zone >= mFirstActiveZone; }
    bool IsBoundaryActive(std::int32_t boundary) const { return boundary >= mFirstActiveZone; }
    std::uint32_t GetIOMapVersion() const { return mCurveVersion.load(std::memory_order_relaxed); }
    static float GetMinBoundarySpacing() { return kMinBoundarySpacing; }
    float GetZoneBoundary(std::int32_t boundary, bool output) const {
        return output ? mZoneOutBoundaries[boundary] : mZoneInBoundaries[boundary];
    }
    float GetZoneRatio(std::int32_t zone) const;
    // A ratio as the editing forms and the host may use it: within kRatioMin..kRatioMax, a zone
    // of no size either way (NaN) 1. GetZoneRatio itself stays raw, so out-of-range zones show.
    static float RatioInRange(float ratio);
    float GetZoneRatioInRange(std::int32_t zone) const { return RatioInRange(GetZoneRatio(zone)); }
    // The ratio of zone z with its lower boundary at (inLevel, outLevel).
    float GetZoneRatioAt(std::int32_t zone, float inLevel, float outLevel) const;
    // {at minimum, at maximum} of the ratio range, for the editor's display.
    std::pair<bool, bool> GetZoneRatioLimitFlags(std::int32_t zone) const;
    // out - in of the first active boundary: the gain applied below the map (dB).
    float GetGainBelowFirstZone() const;
    float GetZoneAttack(std::int32_t zone) const { return mZoneAttack[zone]; }
    float GetZoneRelease(std::int32_t zone) const { return mZoneRelease[zone]; }
    float GetInputGain() const { return mInputGain; }
    float GetOutputGain() const { return mOutputGain; }
    float GetInputGainDb() const;
    float GetOutputGainDb() const;
    float GetKeyGain() const { return mKeyGain; }
    float GetLookAheadTime() const { return mLookAheadTime; }
    std::int32_t GetSelectedKeyFilter() const { return mKeyFilterSelected; }
    bool IsKeyFilterEnabled(std::int32_t filter) const { return mKeyFilterEnabled[filter] != 0; }
    float GetKeyFilterFreq(std::int32_t filter) const { return mKeyFilterFreq[filter]; }
    float GetKeyFilterGain(std::int32_t filter) const { return mKeyFilterGain[filter]; }
    float GetKeyFilterShape(std::int32_t filter) const { return mKeyFilterShape[filter]; }
    // The key input value that selects the side chain: the instance's input count.
    std::int32_t GetExternalKeyIndex() const { return mConfiguration.inputs; }
    BoundaryNeighbourhood GetBoundaryNeighbourhood(std::int32_t boundary) const;

    BooleanController* GetAutoOutGainController() { return &mAutoOutGainController; }
    BooleanController* GetTopZoneRatioExtController() { return &mTopZoneRatioExtController; }
    BooleanController* GetRMSController() { return &mRMSController; }
    CentralController* GetLimiterSpeedController() { return &mLimiterSpeedController; }
    BooleanController* GetIOMapHandleLinkUpController() { return &mIOMapHandleLinkUpController; }
    BooleanController* GetIOMapHandleLinkDownController() { return &mIOMapHandleLinkDownController; }
    CentralController* GetKeyInputController() { return &mKeyInputController; }
    CentralController* GetKeyFilterTypeController(std::int32_t filter) { return mKeyFilterTypeControllers[filter]; }
    BooleanController* GetZoneAttackLinkController(std::int32_t zone) { return mZoneAttackLink[zone]; }
    BooleanController* GetZoneReleaseLinkController(std::int32_t zone) { return mZoneReleaseLink[zone]; }
    BooleanController* GetZoneRatioLockController(std::int32_t zone) { return mZoneRatioLock[zone]; }
    CentralController* GetIOMapViewController() { return &mIOMapViewController; }
    BooleanController* GetIOMapAdvancedViewController() { return &mIOMapAdvancedViewController; }
    const BooleanController* GetAutoOutGainController() const { return &mAutoOutGainController; }
    const BooleanController* GetTopZoneRatioExtController() const { return &mTopZoneRatioExtController; }
    const BooleanController* GetRMSController() const { return &mRMSController; }
    bool IsAutoOutGainOn() const { return mAutoOutGainController.GetValue() != 0; }

    // While the transfer-map editor drags a handle every host form drops its change.
    void BeginHandleDrag() { mHandleDragging.store(true, std::memory_order_relaxed); }
    void EndHandleDrag() { mHandleDragging.store(false, std::memory_order_relaxed); }
    bool IsHandleDragging() const { return mHandleDragging.load(std::memory_order_relaxed); }
    std::int32_t GetLockState() const { return mLockState.load(std::memory_order_relaxed); }

    // Converts look-ahead samples to time. A workspace made for a PluginCore follows its rate;
    // one made from services alone is told by its owner.
    void SetSampleRate(double rate) { mSampleRate.store(rate, std::memory_order_relaxed); }
    PluginCore* GetPlugin() const { return mPlugin; }
    double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }

    // --- Simple setters (no lock; announce on 'main' when notify is set) ---------------------
    void SetInputGain(float dB, bool notify);
    void SetOutputGain(float dB, bool notify); // ignored while automatic output gain is on
    void ApplyOutputGain(float dB, bool notify);
    void SetKeyGain(float dB, bool notify);
    void SetLookAheadTime(float seconds, bool notify);
    void SetLookAheadSamples(std::int32_t samples, bool notify);
    void SetSelectedKeyFilter(std::int32_t filter, bool notify);
    void SetKeyFilterEnabled(std::int32_t filter, bool on, bool notify);
    void SetKeyFilterFreq(std::int32_t filter, float hz, bool notify);
    void SetKeyFilterGain(std::int32_t filter, float dB, bool notify);
    void SetKeyFilterShape(std::int32_t filter, float shape, bool notify);
    void SetZoneAttack(std::int32_t zone, float seconds, bool notify);
    void SetZoneRelease(std::int32_t zone, float seconds, bool notify);
    void ResetTransferCurve(bool notify);
    void UpdateAutoMakeup(bool notify);
    // A controller of this workspace set as the host sets it: no announcement, and what the
    // workspace does when the controller changes (automatic gain, a zone joining a link) done
    // without announcements too.
    void SetControllerFromHost(GenericControl& controller, std::int32_t value);
    // No curve version change. The editor form waits for the mutex, the host form only tries it
    // and returns whether the change was applied.
    void SetFirstActiveZone(std::int32_t zone, bool notify);
    bool SetFirstActiveZoneFromHost(std::int32_t zone);

    // --- Transfer-map editor forms (UI thread; wait for the mutex, announce) -----------------
    void SetZoneBoundary(std::int32_t boundary, bool output, float dB, bool notify);
    void SetMaxOut(float dB, bool notify);
    // keep: restore the gain at the first active boundary afterwards.
    void SetZoneThreshold(std::int32_t boundary, float dB, bool notify, bool keep);
    // mode 0 moves the levels above the zone, 1 those at and below its lower boundary; returns
    // the mode that reached the ratio (the other one when the first could not).
    std::int32_t SetZoneRatio(std::int32_t zone, float ratio, std::int32_t mode, bool notify);

    // --- Host forms (host parameter thread; try the mutex, never announce) -------------------
    // Each returns whether the change was applied (false: dropped).
    bool SetMaxOutFromHost(float dB);
    bool SetZoneThresholdFromHost(std::int32_t boundary, float dB, bool notify, bool keep);
    bool SetZoneRatioFromHost(std::int32_t zone, float ratio, std::int32_t mode);
    // The host's batch of the 13 curve parameters; returns whether the curve was taken (a
    // non-monotonic map is reset to unity and also returns false).
    bool ApplyQueuedCurve(const CurveValues& values);
    static bool HasCompleteCurve(const CurveValues& values);

    // --- Range queries for the editor (no lock, no change) -----------------------------------
    // linkMode: -1 the boundaries below move along, 0 alone, 1 those above, 2 all.
    std::pair<float, float> GetBoundaryRange(std::int32_t boundary, bool output, std::int32_t linkMode) const;
    std::pair<float, float> GetBoundaryShiftRange(std::int32_t boundary, std::int32_t linkMode) const;

private:
    friend class IOMapChangeGuard;
    using Values = std::vector<RelaxedAtomic<float>>;

    // Transfer-map cores: no lock; each (but ShiftOutputsToGain's callers' own) counts a curve
    // version and ends with the notify step.
    void MoveBoundary(std::int32_t boundary, bool output, float dB, bool notify);
    void MoveMaxOut(float dB, bool notify);
    void ShiftOutputsToGain(float gain, bool notify);
    void MoveZoneThreshold(std::int32_t boundary, float dB, bool notify, bool keep);
    void ReshapeZoneRatio(std::int32_t zone, float ratio, std::int32_t mode, bool notify);
    std::int32_t ChangeZoneRatio(std::int32_t zone, float ratio, std::int32_t mode, bool notify);
    void EnforceBoundarySpacing(std::int32_t boundary, Values& levels);
    void ShiftActiveOutputs(float delta);
    void SetUnityCurve();
    void MoveFirstActiveZone(std::int32_t zone, bool notify);
    // The 30 archive items, written with the map held.
    void SaveItems(Serialization::Archive& archive);
    // Runs an edit of the map as the editor does: directly when this thread's editor already
    // holds it, else waiting for the mutex.
    template <typename Edit>
    void RunEditorForm(Edit&& edit);
    // 'ioMx' for a curve-table read that the held mutex made fail; whether one was sent.
    bool AnnounceMissedRead();
    // 'ioMx' when notify and no guard is open, then automatic gain with the same flag.
    void NotifyCurveChange(bool notify);
    void BumpCurveVersion() { mCurveVersion.fetch_add(1, std::memory_order_relaxed); }
    // Whether this thread's editor edit or guard holds the map (then edits run directly).
    bool IsHeldByThisEditor() const;
    void SetLockState(std::int32_t state);
    void Announce(MsgCode code, MsgWord a = 0);

    // Host forms run their core only when neither the editor nor a handle drag holds the map.
    template <typename Core>
    bool RunHostForm(Core&& core);

    void OnControllerChanged(MsgCode code);
    // What follows a change of the controller with this subscription key.
    void ReactToController(MsgSubRef key, bool notify);
    // The subscription key of one of this workspace's reacting controllers, or -1.
    MsgSubRef ControllerKey(const GenericControl& controller) const;
    void OnConfigurationChanged(MsgCode code);
    // Lets go of the owning instance's announcements and of the meta class use.
    void ReleaseOwner();
    // Sets one zone's attack or release time and those of the zones linked with it.
    void SetLinkedTime(Values& times, const std::vector<BooleanController*>& links, MsgCode code, std::int32_t zone,
                       float value, bool notify);
    void JoinLink(Values& times, const std::vector<BooleanController*>& links, MsgCode code, std::int32_t zone,
                  bool notify);
    // Runs an edit with the mutex, already acquired, held in the given lock state; releases it
    // however the edit ends.
    template <typename Edit>
    void RunHoldingMutex(std::int32_t lockState, Edit&& edit);

    std::atomic<bool> mHandleDragging{false};
    std::int32_t mNumZones = 5;
    PluginCore* mPlugin = nullptr;
    bool mHoldsMetaClass = false;
    ChannelConfiguration mConfiguration;
    std::atomic<double> mSampleRate{44100.0}; // set on the host's thread, read on the UI thread
    Values mZoneAttack;
    Values mZoneRelease;
    Values mZoneInBoundaries;
    Values mZoneOutBoundaries;
    std::vector<BooleanController*> mZoneAttackLink;
    std::vector<BooleanController*> mZoneReleaseLink;
    std::vector<BooleanController*> mZoneRatioLock;
    RelaxedAtomic<std::int32_t> mFirstActiveZone{0};
    std::int32_t mGuardDepth = 0;
    std::atomic<std::uint32_t> mCurveVersion{0};
    RelaxedAtomic<float> mInputGain{1.0f};
    RelaxedAtomic<float> mOutputGain{1.0f};
    RelaxedAtomic<float> mSavedOutputGain{1.0f};
    BooleanController mAutoOutGainController;
    BooleanController mTopZoneRatioExtController;
    BooleanController mRMSController;
    CentralController mLimiterSpeedController;
    BooleanController mIOMapHandleLinkUpController;
    BooleanController mIOMapHandleLinkDownController;
    CentralController mKeyInputController;
    std::vector<CentralController*> mKeyFilterTypeControllers;
    std::vector<RelaxedAtomic<std::int32_t>> mKeyFilterEnabled;
    Values mKeyFilterFreq;
    Values mKeyFilterGain;
    Values mKeyFilterShape;
    RelaxedAtomic<std::int32_t> mKeyFilterSelected{0};
    RelaxedAtomic<float> mKeyGain{0.0f};
    CentralController mIOMapViewController;
    BooleanController mIOMapAdvancedViewController;
    RelaxedAtomic<float> mLookAheadTime{0.0f};
    PlatformMutex* mMutex = nullptr;
    std::atomic<std::int32_t> mLockState{kUnlocked};
    std::atomic<std::thread::id> mEditorThread{}; // the thread holding the editor lock state
    mutable std::atomic<bool> mIOMapReadMissed{false};
};

// The editor frames bracket their bursts of edits with it.
using IOMapChangeGuard = KavrelWorkspace::IOMapChangeGuard;
