/*
 * Carries the host's calls to one plug-in process and the process's notices back to the engine.
 * The constructor wires the two together, Initialize sets the process up, and Destroy deletes both
 * process and link. Hooks for rendering, meters, chunks and the view run inside Guarded, which
 * turns exceptions into result codes, and many of them also wait for set-up to succeed. Render
 * lends the host's buffers to the process for one call, while chunks pass through a private copy.
 */
#include "Platform/PlugInLibrary/EffectInstanceLink.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/PlugInLibrary/CEffectGroup.h"
#include "Platform/PlugInLibrary/CEffectType.h"
#include "Platform/PlugInLibrary/CPlugInError.h"
#include "Platform/PlugInLibrary/EffectGroupLink.h"

namespace {

// Whatever the plug-in throws becomes a result code for the host.
template <typename Call>
ComponentResult Guarded(Call call, ComponentResult failure) {
    try {
        return call();
    } catch (const CPlugInError& error) {
        // An error thrown with the code for success must not look like success, so the caller's
        // failure code replaces it.
        return error.GetCode() != PlugInLib::kNoError ? error.GetCode() : failure;
    } catch (...) {
        return failure;
    }
}

// Hooks of a process that is not set up yet are not called: the plug-in has nothing to answer
// with before InitializeEffect.
template <typename Call>
ComponentResult WhenInitialized(bool initialized, Call call, ComponentResult failure) {
    return initialized ? Guarded(call, failure) : PlugInLib::kNotInitialized;
}

// Copies as much as fits, ends it with a zero and answers the length copied: "Gain" with an
// outSize of 3 becomes "Ga" and answers 2.
std::int32_t CopyText(const std::string& text, char* out, std::int32_t outSize) {
    if (!out || outSize <= 0)
        return PlugInLib::kBadArgument;
    std::size_t length = std::min(text.size(), std::size_t(outSize - 1));
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return std::int32_t(length);
}

// Used for both the chunk list and the chunk header, so the host sees the same name in each.
constexpr const char* kControlSettingsName = "Control Settings";

} // namespace

EffectInstanceLink::EffectInstanceLink(EffectGroupLink& groupLink, const CEffectGroup& group, const CEffectType& type,
                                       CEffectProcess* process, PlugInHostAbi::Engine* engine)
    : mGroupLink(groupLink), mGroup(group), mType(type), mProcess(process), mEngine(engine) {
    // From here on the process can reach the host, even before Initialize has run.
    mProcess->mLink = this;
    mProcess->mNumInputs = mType.GetNumInputs();
    mProcess->mNumOutputs = mType.GetNumOutputs();
    mProcess->mProcessType = mType.GetProcessType();
    bool sideChain = mType.HasOption(PlugInLib::kOptionSideChainInput);
    // The side chain is one more input behind the ordinary ones: with two inputs its index is 2
    // and mInputs holds three connections.
    mProcess->mSideChainInput = sideChain ? mType.GetNumInputs() : PlugInLib::kNoSideChainInput;
    mProcess->mInputs.resize(std::size_t(mType.GetNumInputs() + (sideChain ? 1 : 0)));
    mProcess->mOutputs.resize(std::size_t(mType.GetNumOutputs()));
}

EffectInstanceLink::~EffectInstanceLink() = default;

// Static, because EffectGroupLink also needs it when no instance came into being. An exception
// thrown while deleting is swallowed.
void EffectInstanceLink::DeleteProcess(CEffectProcess* process) {
    try {
        delete process;
    } catch (...) {
    }
}

void EffectInstanceLink::NotifyControlChanged(std::int32_t control, std::int32_t value) {
    // Without an engine the notice is dropped and the control keeps its new value.
    if (mEngine)
        mEngine->ControlChanged(this, control, value);
}

void EffectInstanceLink::NotifyControlTouched(std::int32_t control, bool touched) {
    if (mEngine)
        mEngine->ControlTouched(this, control, touched);
}

void EffectInstanceLink::RequestViewRedraw() {
    if (mEngine)
        mEngine->ViewRedrawRequested(this);
}

void EffectInstanceLink::ViewDestroyed(CPlugInView* view) {
    // Compared first, so that the end of some other view does not clear the current one.
    if (mProcess && mProcess->mView == view)
        mProcess->mView = nullptr;
}

std::int32_t EffectInstanceLink::GetNumInputs() { return mProcess->GetNumInputs(); }

std::int32_t EffectInstanceLink::GetNumOutputs() { return mProcess->GetNumOutputs(); }

std::int32_t EffectInstanceLink::GetSideChainInputIndex() { return mProcess->GetSideChainInputIndex(); }

std::int32_t EffectInstanceLink::GetProcessType() { return mProcess->GetProcessType(); }

std::int32_t EffectInstanceLink::Initialize(double sampleRate) {
    // A repeated call succeeds without running the hook again, and its sample rate is ignored.
    if (mInitialized)
        return PlugInLib::kNoError;
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative rates.
    if (!(sampleRate > 0.0))
        return PlugInLib::kBadArgument;
    // Stored before InitializeEffect, which may need the rate.
    mProcess->mSampleRate = sampleRate;
    ComponentResult result = Guarded(
        [&] {
            mProcess->InitializeEffect();
            // The meters are counted after the hook has had its chance to add them. ReadMeters
            // relies on these sizes and allocates nothing itself.
            std::size_t meters = std::size_t(mProcess->GetNumMeters());
            mMeterValues.assign(meters, 0);
            // A plain array, since vector<bool> packs its bits and has no bool pointer to pass to
            // GetMeterValues.
            mMeterClips = std::make_unique<bool[]>(meters);
            return PlugInLib::kNoError;
        },
        PlugInLib::kNotInitialized);
    // Stays false while InitializeEffect runs, so a host that sets a control during that time only
    // stores the value.
    mInitialized = result == PlugInLib::kNoError;
    if (!mInitialized) {
        // What a failed set-up made is gone, so that the host may try again.
        mProcess->mControls.clear();
        mProcess->mMeters.clear();
        // The chunk list is kept; AddChunk skips ids it already has, so a second attempt does not
        // list them twice.
        mProcess->mMasterBypassControl = 0;
    }
    return result;
}

bool EffectInstanceLink::IsInitialized() { return mInitialized; }

void EffectInstanceLink::Destroy() {
    CEffectProcess* process = mProcess;
    // Both back pointers are cleared before the process is deleted, so that its destructor, or the
    // view's, does not call back through this link.
    mProcess->mLink = nullptr;
    if (CPlugInView* view = process->mView)
        view->mLink = nullptr;
    DeleteProcess(process);
    // The group must drop its pointer while the object still exists. After the delete that
    // follows, no member may be touched.
    mGroupLink.InstanceDestroyed(this);
    delete this;
}

std::int32_t EffectInstanceLink::GetNumControls() { return mProcess->GetNumControls(); }

std::int32_t EffectInstanceLink::GetMasterBypassControl() { return mProcess->GetMasterBypassControlIndex(); }

bool EffectInstanceLink::GetControlInfo(std::int32_t control, PlugInHostAbi::ControlInfo* out) {
    const CPluginControl* target = mProcess->GetControl(control);
    if (!target || !out)
        return false;
    // The range is read as the values at positions 0 and 1, which works for linear, logarithmic
    // and discrete controls alike. An exception on the way makes the answer false.
    return Guarded(
               [&] {
                   *out = PlugInHostAbi::ControlInfo{target->GetID(),
                                                     target->GetNames().c_str(),
                                                     target->GetType(),
                                                     target->GetNumSteps(),
                                                     target->GetDefaultValue(),
                                                     target->GetOrientation(),
                                                     target->IsAutomatable(),
                                                     target->GetControlClass(),
                                                     target->PositionToValue(0.0),
                                                     target->PositionToValue(1.0),
                                                     target->ConvertControlToContinuous(target->GetDefaultValue())};
                   return PlugInLib::kNoError;
               },
               PlugInLib::kBadControlNumber) == PlugInLib::kNoError;
}

std::int32_t EffectInstanceLink::GetControlValue(std::int32_t control) { return mProcess->GetControlValue(control); }

std::int32_t EffectInstanceLink::SetControlValue(std::int32_t control, std::int32_t value) {
    if (!mProcess->GetControl(control))
        return PlugInLib::kBadControlNumber;
    // Before set-up the value is stored without UpdateControlValue, as the plug-in is not ready
    // for the hook.
    if (!mInitialized) {
        mProcess->GetControl(control)->SetValue(value);
        return PlugInLib::kNoError;
    }
    // Takes the host's path rather than CProcess::SetControlValue, which would report the change
    // back to the engine it came from.
    return Guarded([&] { return mProcess->ApplyHostControlValue(control, value); }, PlugInLib::kProcessFailed);
}

std::int32_t EffectInstanceLink::GetControlValueText(std::int32_t control, std::int32_t value, std::int32_t room,
                                                     char* out, std::int32_t outSize) {
    const CPluginControl* target = mProcess->GetControl(control);
    if (!target)
        return PlugInLib::kBadControlNumber;
    // Two limits apply: room goes to the control, which makes the text, and outSize is the size of
    // the buffer, terminator included.
    return Guarded([&] { return CopyText(target->GetValueString(value, room), out, outSize); },
                   PlugInLib::kProcessFailed);
}

std::int32_t EffectInstanceLink::GetControlName(std::int32_t control, std::int32_t room, char* out,
                                                std::int32_t outSize) {
    const CPluginControl* target = mProcess->GetControl(control);
    if (!target)
        return PlugInLib::kBadControlNumber;
    return Guarded([&] { return CopyText(target->GetNameOfLength(room), out, outSize); }, PlugInLib::kProcessFailed);
}

std::int32_t EffectInstanceLink::ParseControlValueText(std::int32_t control, const char* text, std::int32_t* value) {
    const CPluginControl* target = mProcess->GetControl(control);
    if (!target)
        return PlugInLib::kBadControlNumber;
    // The control answers with a bool, mapped here to a result code; text it cannot read and an
    // exception give the same kBadArgument.
    return Guarded(
        [&] { return target->ConvertStringToValue(text, value) ? PlugInLib::kNoError : PlugInLib::kBadArgument; },
        PlugInLib::kBadArgument);
}

std::int32_t EffectInstanceLink::SetControlHighlight(std::int32_t control, std::int16_t highlighted,
                                                     std::int16_t colour) {
    return WhenInitialized(
        mInitialized, [&] { return mProcess->SetControlHighlight(control, highlighted, colour); },
        PlugInLib::kProcessFailed);
}

void EffectInstanceLink::StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) {
    WhenInitialized(
        mInitialized,
        [&] {
            mProcess->StoreControlHighlight(control, highlighted, colour);
            return PlugInLib::kNoError;
        },
        PlugInLib::kProcessFailed);
}

void EffectInstanceLink::ReadControlHighlight(std::int32_t control, std::int16_t* highlighted, std::int16_t* colour) {
    // The hook writes to locals, so the caller's variables are not half filled if it throws.
    std::int16_t h = 0, c = 0;
    ComponentResult result = WhenInitialized(
        mInitialized,
        [&] {
            mProcess->ReadControlHighlight(control, &h, &c);
            return PlugInLib::kNoError;
        },
        PlugInLib::kProcessFailed);
    // The hook may have set one of the two before failing; both go back to 0.
    if (result != PlugInLib::kNoError)
        h = c = 0;
    if (highlighted)
        *highlighted = h;
    if (colour)
        *colour = c;
}

std::int32_t EffectInstanceLink::GetControlSurfaceMapping(std::int32_t page, std::int32_t slot,
                                                          std::uint32_t* controlId, std::int32_t* flags) {
    return WhenInitialized(
        mInitialized, [&] { return mProcess->GetControlSurfaceMapping(page, slot, controlId, flags); },
        PlugInLib::kProcessFailed);
}

bool EffectInstanceLink::HandlesKeyStroke(std::int32_t key) {
    // The answer travels as 1 or 0 through the result code, and nothing but 1 counts as handled.
    return WhenInitialized(
               mInitialized, [&] { return ComponentResult(mProcess->HandlesKeyStroke(key) ? 1 : 0); }, 0) == 1;
}

std::int32_t EffectInstanceLink::Render(float* const* inputs, std::int32_t inputCount, float* const* outputs,
                                        std::int32_t outputCount, std::int32_t frames, bool prefillOutputs) {
    // A negative count would give std::fill a range that ends before it starts.
    frames = std::max(frames, 0);
    // A host that renders too early gets silence and 0 instead of whatever its buffers held.
    if (!mInitialized) {
        SilenceOutputs(outputs, outputCount, frames);
        return 0;
    }
    // The loop runs over the process's inputs, not the host's. With three inputs and an inputCount
    // of 2, the third gets a null buffer but still the frame count, so the process must check for
    // null.
    for (std::size_t i = 0; i < mProcess->mInputs.size(); ++i)
        mProcess->mInputs[i] = {inputs && std::int32_t(i) < inputCount ? inputs[i] : nullptr, frames};
    for (std::size_t i = 0; i < mProcess->mOutputs.size(); ++i)
        mProcess->mOutputs[i] = {outputs && std::int32_t(i) < outputCount ? outputs[i] : nullptr, frames};
    ComponentResult result =
        Guarded([&] { return mProcess->ProcessBuffers(prefillOutputs); }, PlugInLib::kProcessFailed);
    // Done after failures too, since Guarded has caught the exception: the host's pointers must
    // not remain in the process beyond this call.
    ClearConnections();
    // A negative result means failure, and silence overwrites output that may be half written.
    // Zero and positive results go to the host as they are.
    if (result < 0)
        SilenceOutputs(outputs, outputCount, frames);
    return result;
}

std::int32_t EffectInstanceLink::SetSideChainConnected(bool connected) {
    // Works before Initialize as well, unlike the hooks that go through WhenInitialized.
    return Guarded([&] { return connected ? mProcess->ConnectSideChain() : mProcess->DisconnectSideChain(); },
                   PlugInLib::kProcessFailed);
}

std::int32_t EffectInstanceLink::GetDelaySamples(std::int32_t* samples) {
    std::int32_t delay = 0;
    ComponentResult result = WhenInitialized(
        mInitialized, [&] { return mProcess->GetDelaySamples(&delay); }, PlugInLib::kProcessFailed);
    // The host gets 0 on failure, and a negative delay is raised to 0.
    if (samples)
        *samples = result == PlugInLib::kNoError ? std::max(delay, 0) : 0;
    return result;
}

std::int32_t EffectInstanceLink::GetNumMeters() { return mProcess->GetNumMeters(); }

bool EffectInstanceLink::GetMeterInfo(std::int32_t meter, PlugInHostAbi::MeterInfo* out) {
    // Meters are numbered from 0, whereas controls are numbered from 1.
    if (meter < 0 || meter >= mProcess->GetNumMeters() || !out)
        return false;
    const auto& m = mProcess->mMeters[std::size_t(meter)];
    *out = PlugInHostAbi::MeterInfo{m.name.c_str(), m.kind, m.orientation};
    return true;
}

std::int32_t EffectInstanceLink::ReadMeters(std::int32_t* values, bool* clips, std::int32_t count) {
    if (!mInitialized)
        return PlugInLib::kNotInitialized;
    std::int32_t meters = std::int32_t(mMeterValues.size());
    // The arrays must hold the whole set: with two meters a count of 1 is refused and nothing is
    // written. Null arrays pass when there are no meters.
    if (count < meters || (meters > 0 && (!values || !clips)))
        return PlugInLib::kBadArgument;
    // The buffers are reused between calls, so a meter the hook leaves out reads 0 rather than its
    // previous value.
    std::fill(mMeterValues.begin(), mMeterValues.end(), 0);
    std::fill(mMeterClips.get(), mMeterClips.get() + meters, false);
    ComponentResult result = Guarded(
        [&] {
            mProcess->GetMeterValues(mMeterValues.data(), mMeterClips.get());
            return PlugInLib::kNoError;
        },
        PlugInLib::kProcessFailed);
    // All or nothing: after a failure the host gets zeros, not the values written before the
    // exception.
    for (std::int32_t i = 0; i < meters; ++i) {
        values[i] = result == PlugInLib::kNoError ? mMeterValues[std::size_t(i)] : 0;
        clips[i] = result == PlugInLib::kNoError && mMeterClips[std::size_t(i)];
    }
    return result;
}

bool EffectInstanceLink::IsClipIndicated() { return mProcess->GetClipIndication(); }

std::int32_t EffectInstanceLink::ClearClip() {
    return WhenInitialized(
        mInitialized, [&] { return mProcess->ClearClip(); }, PlugInLib::kProcessFailed);
}

std::int32_t EffectInstanceLink::GetNumChunks() { return 1 + std::int32_t(mProcess->mChunks.size()); }

// Index 0 is the built-in control-settings chunk and the plug-in's own follow, so index 2 is
// mChunks[1].
bool EffectInstanceLink::GetChunkInfo(std::int32_t index, std::uint32_t* id, const char** name) {
    if (index < 0 || index >= GetNumChunks())
        return false;
    if (id)
        *id = index == 0 ? PlugInLib::kControlSettingsChunkId : mProcess->mChunks[std::size_t(index - 1)].id;
    if (name)
        *name = index == 0 ? kControlSettingsName : mProcess->mChunks[std::size_t(index - 1)].name.c_str();
    return true;
}

std::int32_t EffectInstanceLink::GetChunkSize(std::uint32_t id, std::int32_t* size) {
    if (!size)
        return PlugInLib::kBadArgument;
    // The hook works on a copy that starts with the caller's number, so *size changes only on
    // success.
    std::int32_t answer = *size;
    ComponentResult result = WhenInitialized(
        mInitialized, [&] { return mProcess->GetChunkSize(id, &answer); }, PlugInLib::kProcessFailed);
    if (result == PlugInLib::kNoError)
        *size = answer;
    return result;
}

void EffectInstanceLink::FillChunkHeader(OSType id, std::int32_t size, SFicPlugInChunk* chunk) {
    // Holds the full room at first; ControlSettingsChunk::Write checks it before writing and then
    // sets the size used.
    chunk->fSize = size;
    chunk->fVersion = mType.GetSettingsVersion();
    chunk->fManufacturerID = mGroup.GetManufacturerId();
    chunk->fProductID = mType.GetProductId();
    chunk->fPlugInID = mType.GetTypeId();
    chunk->fChunkID = id;
    chunk->fReserved = 0;
    std::string name = id == PlugInLib::kControlSettingsChunkId ? kControlSettingsName : "";
    // AddChunk refuses the control-settings id, so this loop cannot rename that chunk. An id that
    // is not listed keeps an empty name.
    for (const auto& entry : mProcess->mChunks)
        if (entry.id == id)
            name = entry.name;
    std::memset(chunk->fChunkName, 0, sizeof chunk->fChunkName);
    // One byte less than the field at most, so the zeros set above still end a long name.
    std::memcpy(chunk->fChunkName, name.data(), std::min(name.size(), sizeof chunk->fChunkName - 1));
}

std::int32_t EffectInstanceLink::GetChunk(std::uint32_t id, void* data, std::int32_t size) {
    if (!data || size < kPlugInChunkHeaderSize)
        return PlugInLib::kBadArgument;
    // An aligned, zeroed copy of the host's buffer: the plug-in never writes past what it was given.
    std::vector<std::uint64_t> buffer((std::size_t(size) + 7) / 8, 0);
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(buffer.data());
    // The header is complete before the hook runs, so a plug-in need only add its data and set the
    // size.
    FillChunkHeader(id, size, chunk);
    ComponentResult result = WhenInitialized(
        mInitialized, [&] { return mProcess->GetChunk(id, chunk); }, PlugInLib::kProcessFailed);
    if (result != PlugInLib::kNoError)
        return result;
    // The hook may have changed fSize, and it decides how much is copied, so it is checked against
    // both the header and the room.
    if (chunk->fSize < kPlugInChunkHeaderSize || chunk->fSize > size)
        return PlugInLib::kBadChunk;
    // The host's buffer is first written here, so a failed call leaves it as it was.
    std::memcpy(data, buffer.data(), std::size_t(chunk->fSize));
    return chunk->fSize;
}

std::int32_t EffectInstanceLink::SetChunk(std::uint32_t id, const void* data, std::int32_t size) {
    if (!data || size < kPlugInChunkHeaderSize)
        return PlugInLib::kBadChunk;
    // Whole 8-byte words keep the header aligned whatever the host's pointer is; a size of 61 is
    // rounded up to 8 words, or 64 bytes.
    std::vector<std::uint64_t> buffer((std::size_t(size) + 7) / 8, 0);
    std::memcpy(buffer.data(), data, std::size_t(size));
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(buffer.data());
    // The header's size is what the plug-in trusts: it must lie within what the host handed over.
    if (chunk->fSize < kPlugInChunkHeaderSize || chunk->fSize > size)
        return PlugInLib::kBadChunk;
    return WhenInitialized(
        mInitialized, [&] { return mProcess->SetChunk(id, chunk); }, PlugInLib::kProcessFailed);
}

bool EffectInstanceLink::HasCustomView() {
    // The plug-in is asked once. A call before set-up does not count, so the question is put again
    // later.
    if (!mViewAsked && mInitialized) {
        // Set before the hook, so that a failed or nested call does not create a second view.
        mViewAsked = true;
        Guarded(
            [&] {
                mProcess->mView = mProcess->CreateCustomPlugInView();
                return PlugInLib::kNoError;
            },
            PlugInLib::kProcessFailed);
        if (mProcess->mView)
            mProcess->mView->mLink = this;
    }
    // May turn false again, because ViewDestroyed clears the pointer and the plug-in is not asked
    // for another view.
    return mProcess->mView != nullptr;
}

bool EffectInstanceLink::GetViewSize(PlugInHostAbi::ViewRect* out) {
    if (!out || !HasCustomView())
        return false;
    *out = mProcess->mView->GetSize();
    return true;
}

std::int32_t EffectInstanceLink::SetViewPort(DrawingPort* port) {
    // Called for its side effect: a view is created first if there is to be one. The port is
    // passed on even when there is none.
    HasCustomView();
    return WhenInitialized(
        mInitialized,
        [&] {
            mProcess->SetViewPort(port);
            return PlugInLib::kNoError;
        },
        PlugInLib::kProcessFailed);
}

void EffectInstanceLink::DrawView(const PlugInHostAbi::ViewRect& area) {
    // A draw request may be what creates the view, and past this test mView is not null.
    if (!HasCustomView())
        return;
    Guarded(
        [&] {
            mProcess->mView->Draw(area);
            return PlugInLib::kNoError;
        },
        PlugInLib::kProcessFailed);
}

void EffectInstanceLink::Idle() {
    // Before set-up this does nothing, and an exception from HostIdle is dropped, as the host
    // expects no result.
    WhenInitialized(
        mInitialized,
        [&] {
            mProcess->HostIdle();
            return PlugInLib::kNoError;
        },
        PlugInLib::kProcessFailed);
}

// Resets the entries but keeps the vectors' lengths, which were fixed in the constructor and tell
// Render how many connections to fill.
void EffectInstanceLink::ClearConnections() {
    for (SConnection& connection : mProcess->mInputs)
        connection = {};
    for (SConnection& connection : mProcess->mOutputs)
        connection = {};
}

void EffectInstanceLink::SilenceOutputs(float* const* outputs, std::int32_t outputCount, std::int32_t frames) {
    // Covers the channels the host handed over, even those beyond the process's outputs; a null
    // array or a null channel is skipped.
    for (std::int32_t c = 0; outputs && c < outputCount; ++c)
        if (outputs[c])
            std::fill(outputs[c], outputs[c] + frames, 0.0f);
}
