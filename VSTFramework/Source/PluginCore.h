#pragma once
// One host-independent plug-in instance. A binding creates it through the meta class, drives it
// through PluginCoreInterface and reaches back through PluginPlatform; the product derives from
// it and supplies the audio, the parameter values, the editor and its settings.
//
// Its parts: the configuration and the process wrapper (PluginCore.cpp), parameter traffic
// between host, core and editor (PluginCoreParameters.cpp), programs, chunks and settings text
// (PluginCorePrograms.cpp).
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/PluginCoreInterface.h"
#include "VSTFramework/Source/PluginPlatform.h"
#include "VSTFramework/Source/PluginServices.h"

class QRBPluginMetaClass;
class QRBPluginSettingsMetaData;
namespace Serialization {
class Archive;
}

// Passed to the product with every block.
enum BypassState : std::int32_t {
    kBypassActive = 0,
    kBypassBypassed = 1,
    kBypassFirstBypassed = 3,
    kBypassFirstActive = 4
};

// No parameter.
constexpr std::uint32_t kNoParameterId = 0xFFFFFFFFu;

class PluginCore : public PluginCoreInterface, public PluginServices, public MessagePublisher {
public:
    // Settings that cannot be read; the filter library below the framework throws it too.
    using InvalidSettingsData = AppFrame::InvalidSettingsData;

    // While any is held on a thread, the core is changing the product itself there: posts to the
    // host made on that thread are dropped. Posts of other threads go on (a host change on the
    // host's thread does not swallow an edit made in the editor meanwhile).
    class InternalChangeGuard {
    public:
        explicit InternalChangeGuard(PluginCore& core);
        ~InternalChangeGuard();
        InternalChangeGuard(const InternalChangeGuard&) = delete;
        InternalChangeGuard& operator=(const InternalChangeGuard&) = delete;

    private:
        friend class PluginCore;
        const PluginCore& mCore;
        InternalChangeGuard* mOuter;
    };

    // Message classes and codes this core sends.
    static constexpr MsgClassRef kConfigurationClass = 'cfg ';
    // Rates above this are refused (as non-positive ones are): no audio runs that fast.
    static constexpr float kMaxSampleRate = 1000000.0f;
    static constexpr MsgCode kSampleRateChanged = 'srte';
    static constexpr MsgCode kBlockSizeChanged = 'blok';
    static constexpr MsgClassRef kClipClass = 'clip';
    static constexpr MsgCode kClearClipIndicators = 'clcl';

    static constexpr float kDefaultSampleRate = 44100.0f;
    static constexpr int kDefaultBlockSize = 1024;
    // Never a parameter value: marks caches as empty.
    static constexpr float kNoValue = 3.4028235e38f;

    PluginCore(PluginPlatform* platform, const ChannelConfiguration& configuration);
    ~PluginCore() override;

    // The core is both the services and a client of them; both answers are the same objects.
    using MessagePublisher::GetMessagingServer;
    using MessagePublisher::GetTimerManager;

    // Raises value to minimum (NaN too), then lowers it to maximum.
    static float ClampValue(float value, float minimum, float maximum) {
        if (!(value >= minimum))
            value = minimum;
        if (value > maximum)
            value = maximum;
        return value;
    }

    // PluginCoreInterface
    const std::string& GetHostName() override;
    void Open() override;
    void Close() override;
    void SetProgramName(const char* name) override;
    std::string GetProgramName(int index) override;
    std::string GetCurrentProgramName() override;
    int GetCurrentProgram() override;
    void SetCurrentProgram(int index) override;
    int GetCurrentProgramIndex() override;
    int GetChunk(void** data, bool isProgram) override;
    void SetChunk(const char* data, int size, bool isProgram) override;
    void BeginParameterBatch() override;
    void ProcessHostBlock(float** in, float** out, int frames, bool accumulate, int bypass) override;
    void SetSideChainInput(float* buffer) override;
    float* GetSideChainInput() override;
    void SetLatency(int samples) override;
    void SetLatencyAndNotifyHost(int samples) override;
    float GetSampleRate() override;
    int GetBlockSize() override;
    const ChannelConfiguration& GetChannelConfiguration() override;
    void SetSampleRate(float rate) override;
    void SetBlockSize(int frames) override;
    bool IsEditorOpen() override;
    PluginUIRoot* GetEditor() override;
    void SetParameterValue(const ParameterRecord* record, float value) override;
    void SetParameterValueByIndex(int index, float value) override;
    float GetParameterValueByIndex(int index) override;
    float GetMeterValue(std::uint32_t meterId) override;
    void ResetMeters() override;

    // Product or editor to host: clamped, dropped while an internal change runs, and unless
    // forced dropped when equal to the value last sent.
    virtual void PostParameterToHost(std::uint32_t id, float value, bool force);
    virtual void SaveSettingsXML(std::ostream& out);
    virtual void LoadSettingsXML(const std::string& text);

    // Editor root and product.
    void SetEditor(PluginUIRoot* editor) { mEditor = editor; }
    void ClearPlatformClipIndicators();
    // Shows the host values that arrived since the last pass in the editor, each once.
    void SyncParametersToEditor();
    // Host values not yet shown are dropped: loaded settings replace them.
    void DropPendingHostValues();
    void ResizeAccumulateBuffers(int frames);
    void ResetParameterCaches();
    // Whether this thread holds an internal-change guard of this core.
    bool IsInternalChange() const;
    QRBPluginMetaClass* GetPluginMetaClass() const { return mMetaClass; }
    PluginPlatform* GetPlatform() const { return mPlatform; }

    // Settings text and programs.
    void CaptureSettingsText(std::string& out);
    void ApplySettingsText(const std::string& text);
    void LoadProgramsText(const char* bankText);
    std::string MakeBankHeader();
    void ReportSettingsErrorOnce(const char* title, const char* text, int severity);

    // The product's part.
    virtual bool ApplyParameterValue(const ParameterRecord* record, float value) = 0;
    virtual void SyncControlsFromParameter(const ParameterRecord* record, float value) = 0;
    virtual void OnSampleRateChanging(float newRate);
    virtual void OnSampleRateChange(float newRate);
    virtual void OnSampleRateChanged();
    virtual void OnBlockSizeChange(int newSize);
    virtual void OnBlockSizeChanged();
    virtual void ProcessAudio(float** in, float** out, int frames, BypassState state) = 0;
    virtual void SaveSettings(Serialization::Archive& archive);
    virtual void LoadSettings(Serialization::Archive& archive, const QRBPluginSettingsMetaData& metaData);

protected:
    // Programs, chunks and settings text: held while any of the below is read or written, and
    // while settings text is made or loaded (recursive: loading captures the state before).
    // Never taken on the audio thread.
    std::recursive_mutex mSettingsLock;
    std::vector<std::string> mProgramNames;
    std::vector<std::string> mProgramTexts;
    std::int32_t mCurrentProgram = 0;
    std::string mDefaultSettingsText;
    bool mSettingsErrorReported = false;
    char* mChunkBuffer = nullptr;         // new char[], freed with delete[]
    char* mPreviousChunkBuffer = nullptr; // the one before, still being read by a host thread
    // Whether the last LoadSettingsXML failed (and gave the instance its previous state back).
    bool mSettingsLoadFailed = false;

private:
    // Reads a settings text into the product; archive errors pass to the caller.
    void ReadSettingsText(const std::string& text);
    void RestoreSettings(bool haveBefore, const std::string& before);
    std::string MakeBankText();
    // LoadProgramsText over the bank's bytes, read in place.
    void LoadBankText(std::string_view bank);
    // Held while the rate or block size changes: waits until no other thread is inside
    // ProcessHostBlock, and turns away blocks that arrive meanwhile.
    class ConfigurationChange;
    BypassState NextBypassState(bool bypassed);
    void ProcessPiece(float** in, float** out, int offset, int frames, bool accumulate, BypassState state);

    PluginPlatform* mPlatform;
    ChannelConfiguration mConfiguration;
    QRBPluginMetaClass* mMetaClass = nullptr;
    std::int32_t mBlockSize = kDefaultBlockSize;
    float mSampleRate = kDefaultSampleRate;
    PluginUIRoot* mEditor = nullptr;
    float* mSideChainInput = nullptr;
    BypassState mBypassState = kBypassActive;
    std::vector<std::vector<float>> mAccumulateBuffers;
    // Channel pointers of a piece of an overlong host block (sized once, at construction).
    std::vector<float*> mPieceIn;
    std::vector<float*> mPieceOut;

    // Parameter traffic. Host values may arrive on another thread than the editor's pass.
    std::atomic<std::int32_t> mArrivedCount{0};
    std::int32_t mSyncedCount = 0;
    std::vector<std::atomic<float>> mLatestHostValue;
    // Set when a host value is taken, cleared when the editor's pass shows it.
    std::vector<std::atomic<bool>> mHostValuePending;
    std::vector<std::atomic<float>> mSentValue;
    // The meeting of configuration changes and the audio thread, which never waits: blocks
    // inside ProcessHostBlock, and changes under way.
    std::atomic<std::int32_t> mProcessing{0};
    std::atomic<std::int32_t> mReconfiguring{0};
    // This thread's open internal-change guards, innermost first (of every core).
    static thread_local InternalChangeGuard* sInnermostGuard;
    std::atomic<std::uint32_t> mPostingId{kNoParameterId};
};

using InternalChangeGuard = PluginCore::InternalChangeGuard;
