// Module entry, lifecycle, audio and the platform side of the VST plug-in object.
#include "VstSupport/Source/Win/VSTPlugin.h"

#include <cmath>
#include <new>

#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PlatformMutex.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VstSupport/Source/Win/VSTControlWordScope.h"
#include "VstSupport/Source/Win/VSTEditor.h"
#include "VstSupport/Source/Win/VSTPluginMetaClassInterface.h"

namespace {} // namespace

// Host entries run their work through here so that no exception crosses into the host. A return
// inside a body leaves only the lambda, which ends the entry as well. mCore may still be null when
// the report is made.
template <class Body>
void VSTPlugin::Reported(const char* unknownTitle, Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        PluginUIRoot::ReportError(mCore, "There is insufficient memory available.", "", 0, 2);
    } catch (...) {
        PluginUIRoot::ReportError(mCore, unknownTitle, "", 0, 2);
    }
}

VSTPlugin* VSTPlugin::Create(audioMasterCallback audioMaster) {
    if (AudioEffect::QueryHostVersion(audioMaster) == 0)
        return nullptr;
    VSTControlWordScope controlWord;
    VSTPlugin* plugin = nullptr;
    try {
        plugin = new VSTPlugin(audioMaster);
        // Tested before front(), which is undefined on an empty vector.
        if (plugin->mChannelConfigurations.empty()) {
            delete plugin;
            return nullptr;
        }
        PluginCore* core = plugin->mMetaClass->CreatePluginCore(plugin, plugin->mChannelConfigurations.front());
        if (!core) {
            delete plugin;
            return nullptr;
        }
        // From here the plug-in owns the core, so a later throw frees both through the destructor.
        plugin->AttachCore(core);
        // Must follow AttachCore: without a core the rate would be recorded but not delivered, and
        // the same rate from the host would then be skipped as known.
        plugin->setSampleRate(kInitialSampleRate);
        plugin->setBlockSize(kInitialBlockSize);
        return plugin;
    } catch (...) {
        // Still null when the constructor itself threw, and deleting null does nothing.
        delete plugin;
        return nullptr;
    }
}

VSTPlugin::VSTPlugin(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, 0, 0) {
    mMetaClass = AcquireMetaClass();
    // The destructor does not run for an object whose constructor throws, so the mutex and the
    // meta class are given back here.
    try {
        setNumParams(mMetaClass->GetNumParameters());
        mMutex = PlatformMutex::Create();
        // One zeroed byte beyond the maximum keeps the text terminated even if the host fills all
        // kVstMaxProductStrLen characters.
        char product[kVstMaxProductStrLen + 1] = {};
        if (getHostProductString(product))
            mHostProductString = product;
        canProcessReplacing(true);
        programsAreChunks(true);
        mMetaClass->GetChannelConfigurations(mChannelConfigurations);
        // The first configuration sets the pin counts, and Create builds the core with the same
        // one, so the two agree.
        if (!mChannelConfigurations.empty()) {
            setNumInputs(mChannelConfigurations.front().inputs);
            setNumOutputs(mChannelConfigurations.front().outputs);
        }
        for (const ChannelConfiguration& configuration : mChannelConfigurations)
            if (configuration == ChannelConfiguration{2, 2})
                canMono(true);
    } catch (...) {
        delete mMutex;
        ReleaseMetaClass();
        throw;
    }
}

VSTPlugin::~VSTPlugin() {
    // The core goes first, while the mutex, editor and meta class it may reach through this object
    // still exist. The base lets go of the editor before it is deleted, and the mutex outlives the
    // editor, which locks through it.
    delete mCore;
    mCore = nullptr;
    setEditor(nullptr);
    delete mEditor;
    mEditor = nullptr;
    delete mMutex;
    if (mMetaClass)
        ReleaseMetaClass();
}

void VSTPlugin::AttachCore(PluginCore* core) {
    mCore = core;
    setNumPrograms(mMetaClass->GetNumPrograms());
    if (auto* vst = dynamic_cast<VSTPluginMetaClassInterface*>(mMetaClass))
        setUniqueID(vst->GetUniqueId());
    const auto [width, height] = mCore->GetEditorSize();
    mEditor = new VSTEditor(this, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    setEditor(mEditor);
    suspend();
}

// ---- host entries ----

VstIntPtr VSTPlugin::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // Covers whatever the base dispatches from here. VST 2 hosts call the audio entries directly,
    // so those set up their own scope.
    VSTControlWordScope controlWord;
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

void VSTPlugin::open() {
    if (mCore)
        mCore->Open();
}

void VSTPlugin::close() {
    if (mEditor)
        mEditor->close();
    if (mCore)
        mCore->Close();
}

void VSTPlugin::setSampleRate(float rate) {
    Reported("An unknown error has occurred.", [&] {
        // A rate no audio can have would poison every coefficient of the engine.
        if (!std::isfinite(rate) || rate <= 0.0f || rate > PluginCore::kMaxSampleRate)
            return;
        // mRateKnown lets the first rate through even when it equals the value the base class
        // started with.
        if (mRateKnown && rate == sampleRate)
            return;
        mRateKnown = true;
        sampleRate = rate;
        if (mCore)
            mCore->SetSampleRate(sampleRate);
    });
}

void VSTPlugin::setBlockSize(VstInt32 size) {
    Reported("An unknown error has occurred.", [&] {
        // A negative size counts by its magnitude: -512 becomes 512. INT32_MIN has no positive
        // counterpart, so it becomes INT32_MAX and is then cut to 65536.
        if (size < 0)
            size = size == INT32_MIN ? INT32_MAX : -size;
        if (size == 0)
            size = PluginCore::kDefaultBlockSize;
        if (size > kMaxBlockSize)
            size = kMaxBlockSize;
        if (mSizeKnown && size == blockSize)
            return;
        // Recorded only once the core has taken it, so that a refused size is asked again.
        if (mCore)
            mCore->SetBlockSize(size);
        mSizeKnown = true;
        blockSize = size;
    });
}

void VSTPlugin::suspend() {
    Reported("An unknown error occurred.", [&] {
        if (mCore)
            static_cast<PluginCoreInterface*>(mCore)->Suspend();
    });
}

void VSTPlugin::resume() {
    Reported("An unknown error occurred.", [&] {
        if (mCore)
            static_cast<PluginCoreInterface*>(mCore)->Resume();
    });
}

void VSTPlugin::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    VSTControlWordScope controlWord;
    // The flag is the only difference between the two audio entries: true adds to what the output
    // buffers hold, false overwrites them.
    if (mCore)
        mCore->ProcessHostBlock(inputs, outputs, sampleFrames, true, 0);
}

void VSTPlugin::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    VSTControlWordScope controlWord;
    if (mCore)
        mCore->ProcessHostBlock(inputs, outputs, sampleFrames, false, 0);
}

// ---- PluginPlatform ----

void VSTPlugin::SetLatency(int samples) { setInitialDelay(samples); }

// ioChanged prompts the host to read the delay again, so the new value has to be stored first.
void VSTPlugin::SetLatencyAndNotifyHost(int samples) {
    setInitialDelay(samples);
    ioChanged();
}

bool VSTPlugin::IsEditorOpen() { return mEditor && mEditor->IsOpen(); }

// ---- the editor's side ----

bool VSTPlugin::Lock(bool tryOnly) { return mMutex && mMutex->Lock(tryOnly); }

void VSTPlugin::Unlock() {
    if (mMutex)
        mMutex->Unlock();
}

// Reading and clearing are one atomic step. With a separate load and store, a program 5 set by the
// host in between would be wiped by the -1 and lost.
std::int32_t VSTPlugin::TakePendingProgram() { return mPendingProgram.exchange(-1); }
