#include "VSTFramework/Source/PluginCore.h"

#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "VSTFramework/Source/MetaClassHolder.h"

PluginCore::PluginCore(PluginPlatform* platform, const ChannelConfiguration& configuration)
    : PluginServices(), MessagePublisher(this), mPlatform(platform), mConfiguration(configuration) {
    // The use is taken last among the steps that can fail, so that a failing construction
    // gives it back (the destructor does not run then).
    struct Use {
        QRBPluginMetaClass* metaClass = AcquireMetaClass();
        bool kept = false;
        ~Use() {
            if (!kept)
                ReleaseMetaClass();
        }
    } use;
    mMetaClass = use.metaClass;

    const int programs = mMetaClass->GetNumPrograms() > 0 ? mMetaClass->GetNumPrograms() : 0;
    mProgramNames.resize(static_cast<std::size_t>(programs));
    mProgramTexts.resize(static_cast<std::size_t>(programs));
    for (int i = 0; i < programs; ++i)
        mProgramNames[static_cast<std::size_t>(i)] =
            programs == 1 ? std::string(mMetaClass->GetSignature()) : "User Config " + std::to_string(i + 1);

    mPieceIn.assign(static_cast<std::size_t>(configuration.inputs > 0 ? configuration.inputs : 0), nullptr);
    mPieceOut.assign(static_cast<std::size_t>(configuration.outputs > 0 ? configuration.outputs : 0), nullptr);

    Publish(kConfigurationClass);
    Publish(kClipClass);
    try {
        LoadProgramsText(mMetaClass->GetFactoryProgramsText());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A factory bank that cannot be read has been reported; the instance starts without it.
    }
    ResetParameterCaches();
    ResizeAccumulateBuffers(mBlockSize);
    use.kept = true;
}

PluginCore::~PluginCore() {
    // Subscribers hear that the classes go while the core is still whole.
    try {
        UnpublishAll();
    } catch (...) {
    }
    delete[] mChunkBuffer;
    mChunkBuffer = nullptr;
    delete[] mPreviousChunkBuffer;
    mPreviousChunkBuffer = nullptr;
    ReleaseMetaClass();
    mMetaClass = nullptr;
}

// A core without a platform (a product under test) answers as a host that is not there.
const std::string& PluginCore::GetHostName() {
    static const std::string kNoHost;
    return mPlatform ? mPlatform->GetHostName() : kNoHost;
}

void PluginCore::Open() {}

void PluginCore::Close() {}

void PluginCore::BeginParameterBatch() {}

void PluginCore::SetSideChainInput(float* buffer) { mSideChainInput = buffer; }

float* PluginCore::GetSideChainInput() { return mSideChainInput; }

void PluginCore::SetLatency(int samples) {
    if (mPlatform)
        mPlatform->SetLatency(samples);
}

void PluginCore::SetLatencyAndNotifyHost(int samples) {
    if (mPlatform)
        mPlatform->SetLatencyAndNotifyHost(samples);
}

float PluginCore::GetSampleRate() { return mSampleRate; }

int PluginCore::GetBlockSize() { return mBlockSize; }

const ChannelConfiguration& PluginCore::GetChannelConfiguration() { return mConfiguration; }

bool PluginCore::IsEditorOpen() { return mPlatform && mPlatform->IsEditorOpen(); }

PluginUIRoot* PluginCore::GetEditor() { return mEditor; }

float PluginCore::GetMeterValue(std::uint32_t) { return 0.0f; }

void PluginCore::ResetMeters() { Send(kClipClass, kClearClipIndicators, 0, 0); }

void PluginCore::ClearPlatformClipIndicators() {
    if (mPlatform)
        mPlatform->ClearClipIndicators();
}

void PluginCore::OnSampleRateChanging(float) {}
void PluginCore::OnSampleRateChange(float) {}
void PluginCore::OnSampleRateChanged() {}
void PluginCore::OnBlockSizeChange(int) {}
void PluginCore::OnBlockSizeChanged() {}
void PluginCore::SaveSettings(Serialization::Archive&) {}
void PluginCore::LoadSettings(Serialization::Archive&, const QRBPluginSettingsMetaData&) {}

thread_local PluginCore::InternalChangeGuard* PluginCore::sInnermostGuard = nullptr;

PluginCore::InternalChangeGuard::InternalChangeGuard(PluginCore& core) : mCore(core), mOuter(sInnermostGuard) {
    sInnermostGuard = this;
}

PluginCore::InternalChangeGuard::~InternalChangeGuard() { sInnermostGuard = mOuter; }

bool PluginCore::IsInternalChange() const {
    for (const InternalChangeGuard* guard = sInnermostGuard; guard; guard = guard->mOuter)
        if (&guard->mCore == this)
            return true;
    return false;
}

namespace {
// The core whose block this thread is processing, if any.
thread_local const PluginCore* tProcessingCore = nullptr;
} // namespace

// Hosts are not to change the rate or block size while another thread processes, but some do:
// the change waits for the block under way, and a block that comes meanwhile is left silent
// rather than run on buffers that are being replaced.
class PluginCore::ConfigurationChange {
public:
    explicit ConfigurationChange(PluginCore& core) : mCore(core), mLock(core.mSettingsLock) {
        mCore.mReconfiguring.fetch_add(1, std::memory_order_seq_cst);
        while (mCore.mProcessing.load(std::memory_order_seq_cst) > 0)
            std::this_thread::yield();
    }
    ~ConfigurationChange() { mCore.mReconfiguring.fetch_sub(1, std::memory_order_seq_cst); }
    // A change asked for from inside this core's own block could neither wait for that block
    // nor replace the buffers it is using; it is not taken.
    static bool IsRefused(const PluginCore& core) { return tProcessingCore == &core; }
    ConfigurationChange(const ConfigurationChange&) = delete;
    ConfigurationChange& operator=(const ConfigurationChange&) = delete;

private:
    PluginCore& mCore;
    std::lock_guard<std::recursive_mutex> mLock;
};

void PluginCore::SetSampleRate(float rate) {
    // A rate that is no rate would poison every coefficient, and one far above any audio rate
    // would size the product's delay lines beyond memory; the last good one stays.
    if (!std::isfinite(rate) || rate <= 0.0f || rate > kMaxSampleRate || ConfigurationChange::IsRefused(*this))
        return;
    ConfigurationChange change(*this);
    InternalChangeGuard guard(*this);
    OnSampleRateChanging(rate);
    mSampleRate = rate;
    OnSampleRateChange(rate);
    Send(kConfigurationClass, kSampleRateChanged, 0, 0);
    OnSampleRateChanged();
}

void PluginCore::SetBlockSize(int frames) {
    if (frames <= 0 || ConfigurationChange::IsRefused(*this))
        return;
    ConfigurationChange change(*this);
    InternalChangeGuard guard(*this);
    // The buffers are sized first and the size taken only then: a size larger than the buffers
    // would let the next accumulating block write past them.
    ResizeAccumulateBuffers(frames);
    mBlockSize = frames;
    OnBlockSizeChange(frames);
    Send(kConfigurationClass, kBlockSizeChanged, 0, 0);
    OnBlockSizeChanged();
}

void PluginCore::ResizeAccumulateBuffers(int frames) {
    // Built aside and swapped in, so that a failure leaves the buffers as they were.
    std::vector<std::vector<float>> buffers(
        static_cast<std::size_t>(mConfiguration.outputs > 0 ? mConfiguration.outputs : 0),
        std::vector<float>(static_cast<std::size_t>(frames), 0.0f));
    mAccumulateBuffers.swap(buffers);
}

BypassState PluginCore::NextBypassState(bool bypassed) {
    switch (mBypassState) {
    case kBypassFirstBypassed:
    case kBypassBypassed:
        return bypassed ? kBypassBypassed : kBypassFirstActive;
    default:
        return bypassed ? kBypassFirstBypassed : kBypassActive;
    }
}

void PluginCore::ProcessHostBlock(float** in, float** out, int frames, bool accumulate, int bypass) {
    if (frames < 0)
        frames = 0;
    struct Inside {
        PluginCore& core;
        const PluginCore* outer = tProcessingCore;
        explicit Inside(PluginCore& c) : core(c) {
            core.mProcessing.fetch_add(1, std::memory_order_seq_cst);
            tProcessingCore = &core;
        }
        ~Inside() {
            tProcessingCore = outer;
            core.mProcessing.fetch_sub(1, std::memory_order_seq_cst);
        }
    } inside(*this);
    if (mReconfiguring.load(std::memory_order_seq_cst) > 0) {
        if (!accumulate && out)
            for (int c = 0; c < mConfiguration.outputs; ++c)
                if (out[c])
                    std::memset(out[c], 0, sizeof(float) * static_cast<std::size_t>(frames));
        return;
    }
    BypassState state = NextBypassState(bypass != 0);
    mBypassState = state;
    if (frames <= mBlockSize || mBlockSize <= 0) {
        ProcessPiece(in, out, 0, frames, accumulate, state);
        return;
    }
    // A host block longer than announced goes through in announced pieces; only the first
    // piece carries a transition.
    for (int offset = 0; offset < frames; offset += mBlockSize) {
        const int piece = frames - offset < mBlockSize ? frames - offset : mBlockSize;
        ProcessPiece(in, out, offset, piece, accumulate, state);
        if (state == kBypassFirstBypassed)
            state = kBypassBypassed;
        else if (state == kBypassFirstActive)
            state = kBypassActive;
    }
}

void PluginCore::ProcessPiece(float** in, float** out, int offset, int frames, bool accumulate, BypassState state) {
    const std::size_t outputs = mAccumulateBuffers.size();
    if (offset > 0) {
        for (std::size_t c = 0; c < mPieceIn.size(); ++c)
            mPieceIn[c] = in && in[c] ? in[c] + offset : nullptr;
        for (std::size_t c = 0; c < mPieceOut.size(); ++c)
            mPieceOut[c] = out && out[c] ? out[c] + offset : nullptr;
        in = in ? mPieceIn.data() : nullptr;
        out = out ? mPieceOut.data() : nullptr;
    }
    const bool adding = accumulate && out;
    if (adding)
        for (std::size_t c = 0; c < outputs; ++c)
            if (out[c])
                std::memcpy(mAccumulateBuffers[c].data(), out[c], sizeof(float) * static_cast<std::size_t>(frames));
    // The side chain follows the piece, and is the host's again afterwards.
    float* const sideChain = mSideChainInput;
    if (sideChain)
        mSideChainInput = sideChain + offset;
    ProcessAudio(in, out, frames, state);
    mSideChainInput = sideChain;
    if (adding) {
        for (std::size_t c = 0; c < outputs; ++c) {
            if (!out[c])
                continue;
            const float* previous = mAccumulateBuffers[c].data();
            float* channel = out[c];
            for (int i = 0; i < frames; ++i)
                channel[i] = previous[i] + channel[i];
        }
    }
}
