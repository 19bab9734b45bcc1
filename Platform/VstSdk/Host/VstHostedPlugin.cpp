/*
 * Drives an effect through its C record, with calls running in both directions. Outgoing requests
 * go through dispatch() or straight through the record's function pointers. Incoming ones land in
 * the static HostCallback, which finds the object they belong to and hands them to answer(). The
 * constructor must complete its handshake with the entry before anything else is used, and start()
 * then sets rate and block size before switching the effect on. Rate, block size and counters are
 * atomics and the automation list has a mutex, because the plug-in may call back from its audio
 * thread.
 */
#include "Platform/VstSdk/Host/VstHostedPlugin.h"

#include "Platform/VstSdk/Host/VstHostError.h"
#include "Platform/VstSdk/Host/VstModule.h"
#include "Platform/VstSdk/VstOpcodes.h"

#include <algorithm>
#include <cstring>

namespace {

// The instance being created on this thread: the entry calls back before the record exists.
thread_local VstHostedPlugin* tCreating = nullptr;

// Cuts the text to fit: with capacity 64, a text of 70 characters becomes 63 and a terminator. The
// capacity must be at least 1, since capacity - 1 would wrap at 0.
void CopyText(void* ptr, const std::string& text, std::size_t capacity) {
    if (!ptr)
        return;
    const std::size_t size = std::min(text.size(), capacity - 1);
    std::memcpy(ptr, text.data(), size);
    static_cast<char*>(ptr)[size] = 0;
}

} // namespace

VstHostedPlugin::VstHostedPlugin(const VstModule& module) : VstHostedPlugin(module.entry(), {}) {}

VstHostedPlugin::VstHostedPlugin(const VstModule& module, Options options)
    : VstHostedPlugin(module.entry(), std::move(options)) {}

// The options are stored before the entry runs, because the plug-in may ask for the host version
// from inside it.
VstHostedPlugin::VstHostedPlugin(VstPluginEntryProc entry, Options options) : mOptions(std::move(options)) {
    // Room for the automation a session records, so that recording it from the audio thread
    // does not allocate there.
    mAutomations.reserve(16384);
    if (!entry)
        throw VstHostError("no module entry");
    tCreating = this;
    AEffect* effect = entry(&VstHostedPlugin::HostCallback);
    tCreating = nullptr;
    if (!effect)
        throw VstHostError("the module made no plug-in instance");
    if (effect->magic != kEffectMagic || !effect->dispatcher)
        throw VstHostError("the module's entry returned something that is not a VST 2 effect");
    mEffect = effect;
    // From here on HostCallback finds this object through the record. It has to be set before the
    // first dispatch, as tCreating is already null again.
    mEffect->resvd1 = reinterpret_cast<VstIntPtr>(this);
    if (!mEffect->getParameter || !mEffect->setParameter || !(mEffect->processReplacing || mEffect->process)) {
        // The destructor does not run after a constructor that throws, so the effect is closed
        // here. One of the two audio entries is enough, while both parameter entries are required.
        dispatch(effClose);
        mEffect = nullptr;
        throw VstHostError("the module's effect lacks its parameter or audio entries");
    }
    dispatch(effOpen);
}

VstHostedPlugin::~VstHostedPlugin() {
    if (!mEffect)
        return;
    if (mResumed)
        suspend();
    dispatch(effClose);
}

VstIntPtr VstHostedPlugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void VstHostedPlugin::start(float sampleRate, VstInt32 blockSize) {
    setSampleRate(sampleRate);
    setBlockSize(blockSize);
    resume();
}

// The new rate is stored before the dispatch, so a plug-in that asks for it while handling the
// opcode gets the new value. setBlockSize keeps the same order.
void VstHostedPlugin::setSampleRate(float sampleRate) {
    mSampleRate = sampleRate;
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
}

void VstHostedPlugin::setBlockSize(VstInt32 blockSize) {
    mBlockSize = blockSize;
    dispatch(effSetBlockSize, 0, blockSize);
}

void VstHostedPlugin::resume() {
    dispatch(effMainsChanged, 0, 1);
    mResumed = true;
}

void VstHostedPlugin::suspend() {
    dispatch(effMainsChanged, 0, 0);
    mResumed = false;
}

// If the plug-in ignores the opcode, the zeroed buffer stays untouched and the result is an empty
// string.
std::string VstHostedPlugin::text(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
    // Far larger than any length the interface allows, so that a plug-in writing its full
    // length without a terminator still ends inside the buffer.
    char buffer[512] = {};
    dispatch(opcode, index, value, buffer);
    buffer[sizeof(buffer) - 1] = 0;
    return buffer;
}

std::string VstHostedPlugin::effectName() { return text(effGetEffectName, 0); }
std::string VstHostedPlugin::vendorString() { return text(effGetVendorString, 0); }
std::string VstHostedPlugin::productString() { return text(effGetProductString, 0); }
VstInt32 VstHostedPlugin::vendorVersion() { return static_cast<VstInt32>(dispatch(effGetVendorVersion)); }
VstInt32 VstHostedPlugin::vstVersion() { return static_cast<VstInt32>(dispatch(effGetVstVersion)); }
VstInt32 VstHostedPlugin::category() { return static_cast<VstInt32>(dispatch(effGetPlugCategory)); }

// dispatch takes a non-const pointer, so the plug-in gets a writable, terminated copy of the text.
VstIntPtr VstHostedPlugin::canDo(const std::string& what) {
    std::vector<char> buffer(what.begin(), what.end());
    buffer.push_back(0);
    return dispatch(effCanDo, 0, 0, buffer.data());
}

std::string VstHostedPlugin::parameterName(VstInt32 index) { return text(effGetParamName, index); }
std::string VstHostedPlugin::parameterLabel(VstInt32 index) { return text(effGetParamLabel, index); }
std::string VstHostedPlugin::parameterDisplay(VstInt32 index) { return text(effGetParamDisplay, index); }
bool VstHostedPlugin::canBeAutomated(VstInt32 index) { return dispatch(effCanBeAutomated, index) != 0; }

float VstHostedPlugin::getParameter(VstInt32 index) { return mEffect->getParameter(mEffect, index); }

void VstHostedPlugin::setParameter(VstInt32 index, float value) { mEffect->setParameter(mEffect, index, value); }

VstInt32 VstHostedPlugin::program() { return static_cast<VstInt32>(dispatch(effGetProgram)); }

void VstHostedPlugin::setProgram(VstInt32 program) {
    dispatch(effBeginSetProgram);
    dispatch(effSetProgram, 0, program);
    dispatch(effEndSetProgram);
}

std::string VstHostedPlugin::programName() { return text(effGetProgramName, 0); }

std::string VstHostedPlugin::programName(VstInt32 program) {
    char buffer[512] = {};
    // A nonzero answer means the plug-in has written the name; zero leads to the fallback below.
    if (dispatch(effGetProgramNameIndexed, program, -1, buffer)) {
        buffer[sizeof(buffer) - 1] = 0;
        return buffer;
    }
    const VstInt32 current = this->program();
    if (current == program)
        return programName();
    // With program 2 current and 5 asked for, this selects 5, reads its name and selects 2 again.
    // The plug-in goes through two real program changes on the way.
    setProgram(program);
    std::string name = programName();
    setProgram(current);
    return name;
}

std::vector<unsigned char> VstHostedPlugin::getChunk(bool preset) {
    void* data = nullptr;
    // The plug-in puts the address of its own memory into data and returns the byte count. The
    // bytes are copied out, so the result does not depend on how long that memory lives.
    const VstIntPtr size = dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
    if (size <= 0 || !data)
        return {};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

VstIntPtr VstHostedPlugin::setChunk(const std::vector<unsigned char>& chunk, bool preset) {
    // The plug-in may keep reading the data until the call returns; a copy of ours is enough.
    std::vector<unsigned char> copy = chunk;
    // An empty vector may have a null data pointer. The extra byte gives the plug-in a real
    // address, while the size passed is still that of chunk, 0.
    if (copy.empty())
        copy.push_back(0);
    return dispatch(effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(chunk.size()), copy.data());
}

void VstHostedPlugin::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
    mEffect->processReplacing(mEffect, inputs, outputs, frames);
}

void VstHostedPlugin::processAccumulating(float** inputs, float** outputs, VstInt32 frames) {
    mEffect->process(mEffect, inputs, outputs, frames);
}

// Hands out a copy made under the lock, so the caller can walk it while the plug-in goes on
// appending.
std::vector<VstHostedPlugin::Automation> VstHostedPlugin::automations() const {
    std::lock_guard<std::mutex> lock(mAutomationMutex);
    return mAutomations;
}

// The entry takes a plain function pointer, hence a static function that has to look up its
// object. A null record, or one whose resvd1 is not filled in yet, leads to tCreating.
VstIntPtr VstHostedPlugin::HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                        float opt) {
    VstHostedPlugin* host = nullptr;
    if (effect && effect->resvd1)
        host = reinterpret_cast<VstHostedPlugin*>(effect->resvd1);
    else
        host = tCreating;
    // With no object to ask, the version question gets kVstVersion, not the hostVersion of any
    // options.
    if (!host)
        return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr VstHostedPlugin::answer(VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt) {
    switch (opcode) {
    case audioMasterAutomate: {
        std::lock_guard<std::mutex> lock(mAutomationMutex);
        // The list grows without allocating up to the reserved 16384 entries; the next one makes
        // it reallocate on the calling thread.
        mAutomations.push_back({index, opt});
        return 0;
    }
    case audioMasterVersion:
        return mOptions.hostVersion;
    case audioMasterIdle:
        ++mIdle;
        return 0;
    case audioMasterIOChanged:
        ++mIoChanged;
        return 1;
    case audioMasterGetSampleRate:
        // The answer is an integer, so a fraction is cut off: 44100.5 is reported as 44100.
        return static_cast<VstIntPtr>(mSampleRate.load());
    case audioMasterGetBlockSize:
        return mBlockSize.load();
    case audioMasterGetVendorString:
        CopyText(ptr, mOptions.vendorString, 64);
        return ptr ? 1 : 0;
    case audioMasterGetProductString:
        CopyText(ptr, mOptions.productString, 64);
        return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterCanDo: {
        const char* what = static_cast<const char*>(ptr);
        // The one capability claimed goes with audioMasterIOChanged above, which is counted and
        // answered with 1.
        return (what && std::strcmp(what, "acceptIOChanges") == 0) ? 1 : 0;
    }
    case audioMasterGetLanguage:
        return 1; // English
    case audioMasterUpdateDisplay:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        return 1;
    default:
        return 0; // no time info, no window sizing, no file selector, no events
    }
}
