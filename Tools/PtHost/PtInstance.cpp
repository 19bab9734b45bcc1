/*
 * Wraps one instance of a module so that a call made after the instance is gone gets a fixed
 * answer instead of following a dead pointer. mInstance is the switch for this: it is set at
 * construction and cleared by Destroy or, when the group closes first, by Orphan. Calls go
 * straight to the module, while its reports come back through the environment to the On...
 * handlers. These store them under mEventMutex until TakeEvents collects them.
 */
#include "Tools/PtHost/PtInstance.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tools/PtHost/PtHostEnvironment.h"

namespace {
// The answer of calls that report a result code when there is no instance; plain queries answer 0,
// false or an empty value instead.
constexpr std::int32_t kGone = PlugInLib::kNotInitialized;
constexpr std::int32_t kTextSize = 256;
} // namespace

// The environment keeps the address of this object, so it must stay in place while registered.
// What the instance reported before this point found no owner and was dropped.
PtInstance::PtInstance(PtHostEnvironment& environment, PlugInHostAbi::Group* group, PlugInHostAbi::Instance* instance)
    : mEnvironment(environment), mInstance(instance) {
    mEnvironment.AddInstance(group, instance, this);
}

PtInstance::~PtInstance() { Destroy(); }

// Unregisters first, so reports sent while the instance is being torn down find no owner. The
// pointer is cleared before the module's Destroy(), which makes a second call, such as the
// destructor's, do nothing.
void PtInstance::Destroy() {
    if (!mInstance)
        return;
    PlugInHostAbi::Instance* instance = mInstance;
    mEnvironment.RemoveInstance(instance);
    mInstance = nullptr;
    instance->Destroy();
}

// Called by GroupClosed, which removes the map entry itself. The instance went with its group, so
// it must not be destroyed again here.
void PtInstance::Orphan() { mInstance = nullptr; }

std::int32_t PtInstance::Initialize(double sampleRate) { return mInstance ? mInstance->Initialize(sampleRate) : kGone; }

std::int32_t PtInstance::GetNumInputs() const { return mInstance ? mInstance->GetNumInputs() : 0; }

std::int32_t PtInstance::GetNumOutputs() const { return mInstance ? mInstance->GetNumOutputs() : 0; }

// ProcessInBlocks takes an index of 0 or more as a side chain that exists.
std::int32_t PtInstance::GetSideChainInputIndex() const {
    return mInstance ? mInstance->GetSideChainInputIndex() : PlugInLib::kNoSideChainInput;
}

std::int32_t PtInstance::GetProcessType() const { return mInstance ? mInstance->GetProcessType() : -1; }

std::int32_t PtInstance::GetNumControls() const { return mInstance ? mInstance->GetNumControls() : 0; }

std::int32_t PtInstance::GetMasterBypassControl() const { return mInstance ? mInstance->GetMasterBypassControl() : 0; }

// When the module knows no such control, the result has id 0, type -1 and empty names, so a caller
// can tell it from a real one by its type. Null names become empty text.
PtInstance::ControlDescription PtInstance::DescribeControl(std::int32_t control) const {
    PlugInHostAbi::ControlInfo info{};
    if (!mInstance || !mInstance->GetControlInfo(control, &info))
        return ControlDescription{0, 0, {}, -1, 0, 0, 0, false, 0, 0.0, 0.0, 0.0};
    return ControlDescription{control,          info.id,          info.names ? info.names : "",
                              info.type,        info.numSteps,    info.defaultValue,
                              info.orientation, info.automatable, info.controlClass,
                              info.minimum,     info.maximum,     info.defaultNative};
}

// Asks the module about each control in turn from 1 and answers the first match. 0 is free to mean
// "not found" because numbering starts at 1.
std::int32_t PtInstance::FindControl(std::uint32_t id) const {
    for (std::int32_t n = 1; n <= GetNumControls(); ++n)
        if (DescribeControl(n).id == id)
            return n;
    return 0;
}

std::int32_t PtInstance::GetValue(std::int32_t control) const {
    return mInstance ? mInstance->GetControlValue(control) : 0;
}

std::int32_t PtInstance::SetValue(std::int32_t control, std::int32_t value) {
    return mInstance ? mInstance->SetControlValue(control, value) : kGone;
}

// The module parses the text itself. A parse that fails returns its code and leaves the control as
// it was.
std::int32_t PtInstance::SetValueText(std::int32_t control, const std::string& text) {
    std::int32_t value = 0;
    if (!mInstance)
        return kGone;
    if (std::int32_t result = mInstance->ParseControlValueText(control, text.c_str(), &value); result != 0)
        return result;
    return SetValue(control, value);
}

// room goes to the module as given, while the buffer has a fixed 256 bytes. A negative answer
// gives empty text, the same as a gone instance.
std::string PtInstance::GetValueText(std::int32_t control, std::int32_t value, std::int32_t room) const {
    char text[kTextSize] = {};
    if (!mInstance || mInstance->GetControlValueText(control, value, room, text, kTextSize) < 0)
        return {};
    return text;
}

std::string PtInstance::GetValueText(std::int32_t control, std::int32_t room) const {
    return GetValueText(control, GetValue(control), room);
}

std::string PtInstance::GetName(std::int32_t control, std::int32_t room) const {
    char text[kTextSize] = {};
    if (!mInstance || mInstance->GetControlName(control, room, text, kTextSize) < 0)
        return {};
    return text;
}

// Bypass is an ordinary control: on sets its highest value, off sets 0. A gone instance reports no
// bypass control, so the answer is then kNotSupported and not kGone.
std::int32_t PtInstance::SetBypass(bool bypassed) {
    std::int32_t control = GetMasterBypassControl();
    if (control <= 0)
        return PlugInLib::kNotSupported;
    return SetValue(control, bypassed ? PlugInLib::kControlValueMax : 0);
}

// Swaps the list for an empty one under the lock, so each event is handed out once. Touched state
// and the redraw count are left alone.
std::vector<PtInstance::Event> PtInstance::TakeEvents() {
    std::lock_guard lock(mEventMutex);
    return std::exchange(mEvents, {});
}

bool PtInstance::IsTouched(std::int32_t control) const {
    std::lock_guard lock(mEventMutex);
    return std::find(mTouched.begin(), mTouched.end(), control) != mTouched.end();
}

std::int32_t PtInstance::Render(const std::vector<float*>& inputs, const std::vector<float*>& outputs,
                                std::int32_t frames, bool prefillOutputs) {
    if (!mInstance)
        return kGone;
    return mInstance->Render(inputs.data(), std::int32_t(inputs.size()), outputs.data(), std::int32_t(outputs.size()),
                             frames, prefillOutputs);
}

// Answers the sum of what Render returned, or the first negative result. 2500 frames in blocks of
// 1024 are rendered as 1024, 1024 and 452.
std::int64_t PtInstance::ProcessInBlocks(const std::vector<std::vector<float>>& inputs,
                                         std::vector<std::vector<float>>& outputs, const std::vector<float>* key,
                                         std::int32_t blockSize) {
    if (!mInstance || blockSize <= 0)
        return kGone;
    // The longest input channel sets the length. The key does not count: a longer one is cut off
    // and a shorter one ends in silence.
    std::size_t frames = 0;
    for (const auto& channel : inputs)
        frames = std::max(frames, channel.size());
    std::int32_t numIn = GetNumInputs(), numOut = GetNumOutputs(), sideChain = GetSideChainInputIndex();
    // Sized and zeroed up front, so after a failed block the outputs hold the finished blocks
    // followed by silence.
    outputs.assign(std::size_t(numOut), std::vector<float>(frames, 0.0f));
    // The host's own I/O buffers, refilled for every block.
    std::vector<std::vector<float>> inBuffers(static_cast<std::size_t>(numIn + 1),
                                              std::vector<float>(static_cast<std::size_t>(blockSize)));
    std::vector<std::vector<float>> outBuffers(static_cast<std::size_t>(numOut),
                                               std::vector<float>(static_cast<std::size_t>(blockSize)));
    // Two inputs with a side chain at index 2 need three slots. Without a key the third stays
    // null, and the module sees a side chain with no buffer.
    std::vector<float*> in(std::size_t(sideChain >= 0 ? sideChain + 1 : numIn), nullptr);
    std::vector<float*> out;
    for (auto& buffer : outBuffers)
        out.push_back(buffer.data());
    std::int64_t processed = 0;
    for (std::size_t start = 0; start < frames; start += std::size_t(blockSize)) {
        std::size_t n = std::min(frames - start, std::size_t(blockSize));
        // Clears the whole buffer first, or samples of the previous block would remain behind a
        // short source. With 1500 samples, block size 1024 and start 1024, the copy takes 476 and
        // the rest stays zero.
        auto fill = [&](std::vector<float>& buffer, const std::vector<float>& source) {
            std::fill(buffer.begin(), buffer.end(), 0.0f);
            if (start < source.size())
                std::copy_n(source.begin() + std::ptrdiff_t(start), std::min(n, source.size() - start), buffer.begin());
        };
        static const std::vector<float> silence;
        for (std::int32_t c = 0; c < numIn; ++c) {
            // An input the caller gave no channel for is fed silence.
            fill(inBuffers[std::size_t(c)], std::size_t(c) < inputs.size() ? inputs[std::size_t(c)] : silence);
            in[std::size_t(c)] = inBuffers[std::size_t(c)].data();
        }
        if (sideChain >= 0 && key) {
            // The key uses the spare buffer after the numIn regular ones, whatever its slot in the
            // list is.
            fill(inBuffers[std::size_t(numIn)], *key);
            in[std::size_t(sideChain)] = inBuffers[std::size_t(numIn)].data();
        }
        // The last block may be shorter than blockSize, so the module is told the real count n.
        std::int32_t result = Render(in, out, std::int32_t(n));
        if (result < 0)
            return result;
        processed += result;
        for (std::int32_t c = 0; c < numOut; ++c)
            std::copy_n(outBuffers[std::size_t(c)].begin(), n, outputs[std::size_t(c)].begin() + std::ptrdiff_t(start));
    }
    return processed;
}

std::int32_t PtInstance::SetSideChainConnected(bool connected) {
    return mInstance ? mInstance->SetSideChainConnected(connected) : kGone;
}

// The module's return code is not looked at; samples starts at 0, which is also the answer for a
// gone instance.
std::int32_t PtInstance::GetDelaySamples() const {
    std::int32_t samples = 0;
    if (mInstance)
        mInstance->GetDelaySamples(&samples);
    return samples;
}

// A meter without info is left out, so positions here can shift against ReadMeters, which has a
// reading for each index the module counts.
std::vector<PtInstance::MeterDescription> PtInstance::GetMeters() const {
    std::vector<MeterDescription> meters;
    for (std::int32_t i = 0; mInstance && i < mInstance->GetNumMeters(); ++i) {
        PlugInHostAbi::MeterInfo info{};
        if (mInstance->GetMeterInfo(i, &info))
            meters.push_back({info.name ? info.name : "", info.kind, info.orientation});
    }
    return meters;
}

std::vector<PtInstance::MeterReading> PtInstance::ReadMeters() {
    if (!mInstance)
        return {};
    std::int32_t count = mInstance->GetNumMeters();
    std::vector<std::int32_t> values(std::size_t(count), 0);
    // std::vector<bool> packs its bits and has no bool array to pass on, hence the plain array.
    std::unique_ptr<bool[]> clips = std::make_unique<bool[]>(std::size_t(count));
    // A failed read gives an empty list, which looks the same as a plug-in without meters.
    if (mInstance->ReadMeters(values.data(), clips.get(), count) != PlugInLib::kNoError)
        return {};
    std::vector<MeterReading> readings;
    for (std::int32_t i = 0; i < count; ++i)
        readings.push_back({values[std::size_t(i)], clips[std::size_t(i)]});
    return readings;
}

bool PtInstance::IsClipIndicated() const { return mInstance && mInstance->IsClipIndicated(); }

std::int32_t PtInstance::ClearClip() { return mInstance ? mInstance->ClearClip() : kGone; }

std::vector<std::pair<std::uint32_t, std::string>> PtInstance::GetChunks() const {
    std::vector<std::pair<std::uint32_t, std::string>> chunks;
    for (std::int32_t i = 0; mInstance && i < mInstance->GetNumChunks(); ++i) {
        std::uint32_t id = 0;
        const char* name = nullptr;
        if (mInstance->GetChunkInfo(i, &id, &name))
            chunks.emplace_back(id, name ? name : "");
    }
    return chunks;
}

// Asks for the size, makes room, then fetches. The bytes are empty on failure, and the reason is
// in *result, which may be null when the caller does not want it.
std::vector<unsigned char> PtInstance::GetChunk(std::uint32_t id, std::int32_t* result) {
    std::int32_t answer = kGone;
    std::vector<unsigned char> chunk;
    std::int32_t size = 0;
    // The assignment runs only when mInstance is set; otherwise answer keeps kGone.
    if (mInstance && (answer = mInstance->GetChunkSize(id, &size)) == PlugInLib::kNoError) {
        // Smaller sizes are refused before any buffer is made, which also covers zero and negative
        // ones that could not be resized to.
        if (size < 56) {
            answer = PlugInLib::kBadChunk;
        } else {
            chunk.resize(std::size_t(size));
            answer = mInstance->GetChunk(id, chunk.data(), size);
            if (answer >= 0) {
                // An answer of 0 or more is the byte count. If 200 bytes were announced and 180
                // delivered, the chunk shrinks to 180 and the result becomes kNoError.
                chunk.resize(std::size_t(answer));
                answer = PlugInLib::kNoError;
            } else {
                chunk.clear();
            }
        }
    }
    if (result)
        *result = answer;
    return chunk;
}

std::int32_t PtInstance::SetChunk(std::uint32_t id, const std::vector<unsigned char>& chunk) {
    return mInstance ? mInstance->SetChunk(id, chunk.data(), std::int32_t(chunk.size())) : kGone;
}

std::int32_t PtInstance::SetControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) {
    return mInstance ? mInstance->SetControlHighlight(control, highlighted, colour) : kGone;
}

void PtInstance::StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) {
    if (mInstance)
        mInstance->StoreControlHighlight(control, highlighted, colour);
}

// Both values are 0 when there is no instance, or when the module writes nothing.
std::pair<std::int16_t, std::int16_t> PtInstance::ReadControlHighlight(std::int32_t control) {
    std::int16_t highlighted = 0, colour = 0;
    if (mInstance)
        mInstance->ReadControlHighlight(control, &highlighted, &colour);
    return {highlighted, colour};
}

std::int32_t PtInstance::GetControlSurfaceMapping(std::int32_t page, std::int32_t slot, std::uint32_t* id,
                                                  std::int32_t* flags) {
    return mInstance ? mInstance->GetControlSurfaceMapping(page, slot, id, flags) : kGone;
}

bool PtInstance::HandlesKeyStroke(std::int32_t key) { return mInstance && mInstance->HandlesKeyStroke(key); }

bool PtInstance::HasCustomView() { return mInstance && mInstance->HasCustomView(); }

bool PtInstance::GetViewSize(PlugInHostAbi::ViewRect* size) { return mInstance && mInstance->GetViewSize(size); }

// Opening and closing are the same module call: a port opens the view and CloseView's null takes
// the port back. PtHostWindow keeps the port in place between the two.
std::int32_t PtInstance::OpenView(DrawingPort* port) { return mInstance ? mInstance->SetViewPort(port) : kGone; }

std::int32_t PtInstance::CloseView() { return mInstance ? mInstance->SetViewPort(nullptr) : kGone; }

void PtInstance::DrawView(const PlugInHostAbi::ViewRect& area) {
    if (mInstance)
        mInstance->DrawView(area);
}

void PtInstance::Idle() {
    if (mInstance)
        mInstance->Idle();
}

// A running total since construction; TakeEvents empties the event list but does not reset it.
std::int32_t PtInstance::RedrawRequests() const {
    std::lock_guard lock(mEventMutex);
    return mRedrawRequests;
}

// Runs inside the environment's lock, so it only stores the event and leaves acting on it to
// whoever calls TakeEvents.
void PtInstance::OnControlChanged(std::int32_t control, std::int32_t value) {
    std::lock_guard lock(mEventMutex);
    mEvents.push_back({Event::kChanged, control, value});
}

// Every report becomes an event, but a control is in mTouched at most once. Touch, touch, release
// gives three events and leaves the control untouched; a release without a touch changes no state.
void PtInstance::OnControlTouched(std::int32_t control, bool touched) {
    std::lock_guard lock(mEventMutex);
    mEvents.push_back({touched ? Event::kTouched : Event::kReleased, control, 0});
    auto found = std::find(mTouched.begin(), mTouched.end(), control);
    if (touched && found == mTouched.end())
        mTouched.push_back(control);
    else if (!touched && found != mTouched.end())
        mTouched.erase(found);
}

// Nothing is drawn here: the request is counted and queued, with 0 for the control and value it
// does not have.
void PtInstance::OnRedrawRequested() {
    std::lock_guard lock(mEventMutex);
    ++mRedrawRequests;
    mEvents.push_back({Event::kRedraw, 0, 0});
}
