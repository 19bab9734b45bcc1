/*
 * Adapts one plug-in core to the library's process object. InitializeEffect creates and opens the
 * core, then registers the bypass, the parameter controls and the meters; elsewhere a parameter's
 * control number is taken to be its index plus two. Highlights are stored by control number
 * whether or not an editor is open, and are replayed when one opens. The process owns both the
 * core and the editor bridge, and the bridge must go first because its editor uses the core.
 */
#include "RtasTdmSupport/Win/QRBPTProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/PlugInLibrary/DigiExt.h"
#include "RtasTdmSupport/Win/PTControlIds.h"
#include "RtasTdmSupport/Win/PTHostControls.h"
#include "RtasTdmSupport/Win/QRBPTPluginViewBridge.h"
#include "RtasTdmSupport/Win/RTASPluginMetaClassInterface.h"
#include "VSTFramework/Source/PluginCore.h"

// Both buffers get their full length at once, the same kMaxBlockSize that InitializeEffect gives
// the core as its block size.
QRBPTProcess::QRBPTProcess()
    : mScratchOutput(std::size_t(kMaxBlockSize), 0.0f), mSilenceInput(std::size_t(kMaxBlockSize), 0.0f) {
    // A meta class without the Pro Tools interface adds no chunk of its own.
    if (RTASPluginMetaClassInterface* rtas = GetRTASMetaClass()) {
        std::string name;
        mOwnChunkEnabled = rtas->GetSettingsChunk(&mOwnChunkId, &name);
        if (mOwnChunkEnabled)
            AddChunk(mOwnChunkId, name.c_str());
    }
}

QRBPTProcess::~QRBPTProcess() {
    if (mViewBridge) {
        QRBPTPluginViewBridge* bridge = mViewBridge;
        // Cleared before the closing, so IsEditorOpen already answers false to anything that asks
        // meanwhile.
        mViewBridge = nullptr;
        // An exception leaving a destructor would end the program. Caught here, it also cannot
        // keep the bridge from being deleted.
        try {
            bridge->CloseView();
        } catch (...) {
        }
        delete bridge;
    }
    // A core whose Open threw never set this flag, so it is deleted without Suspend and Close.
    if (mOpened) {
        try {
            PluginCoreInterface& core = *mCore;
            core.Suspend();
            core.Close();
        } catch (...) {
        }
    }
    delete mCore;
}

RTASPluginMetaClassInterface* QRBPTProcess::GetRTASMetaClass() const {
    return dynamic_cast<RTASPluginMetaClassInterface*>(mMetaClass.GetMetaClass());
}

// ---- PluginPlatform ----

const std::string& QRBPTProcess::GetHostName() { return mHostName; }

// Relaxed order is enough for a lone number that announces no other data.
void QRBPTProcess::SetLatency(int samples) { mLatency.store(samples, std::memory_order_relaxed); }

// The host asks for the latency through the delay hook.
void QRBPTProcess::SetLatencyAndNotifyHost(int samples) { SetLatency(samples); }

bool QRBPTProcess::IsEditorOpen() { return mViewBridge != nullptr; }

void QRBPTProcess::SendParameterToHost(int index, float value) {
    try {
        const std::int32_t number = index + PTControlIds::kFirstParameterControl;
        CPluginControl* control = GetControl(number);
        // The index is tested as well as the control: index -1 would find control 1, the master
        // bypass.
        if (!control || index < 0 || index >= mNumParameters)
            return;
        std::int32_t position;
        if (control->GetType() == PlugInLib::kControlTypeContinuous)
            position = control->ConvertContinuousToControl(value);
        else if (control->GetType() == PlugInLib::kControlTypeDiscrete) {
            // Rounded and bounded as a double: the conversion of a NaN or an out-of-range float is undefined.
            if (std::isnan(value))
                return;
            // Halves round away from zero, so 2.5 becomes 3; a value of 3e9 is held at 2147483647.
            position = control->ConvertDiscreteToControl(
                std::int32_t(std::clamp(std::round(double(value)), -2147483648.0, 2147483647.0)));
        } else
            return;
        SetControlValue(number, position);
    } catch (...) {
    }
}

// ---- set-up ----

void QRBPTProcess::InitializeEffect() {
    mMaxBlock = kMaxBlockSize;
    mSampleRate = std::int32_t(GetSampleRate());
    mChannelConfiguration = {GetNumInputs(), GetNumOutputs()};
    mHostName = GetProcessType() == PlugInLib::kProcessTypeTDM ? "Pro Tools TDM" : "Pro Tools";

    QRBPluginMetaClass* metaClass = mMetaClass.GetMetaClass();
    if (mCore) {
        PluginCore* old = mCore;
        // Cleared before the deletion, so that if making the new core throws, the destructor finds
        // null and not a dangling pointer.
        mCore = nullptr;
        mOpened = false;
        delete old;
    }
    mCore = metaClass->CreatePluginCore(this, mChannelConfiguration);
    // Suspend is also a name of the core's messaging part.
    PluginCoreInterface& core = *mCore;
    core.Open();
    // Set directly after Open, so that the destructor closes the core even if a later step of the
    // set-up throws.
    mOpened = true;
    core.Suspend();
    // Rate and block size are set while the core is suspended; Resume then starts it with both in
    // place.
    core.SetSampleRate(float(mSampleRate));
    core.SetBlockSize(mMaxBlock);
    core.Resume();

    if (RTASPluginMetaClassInterface* rtas = GetRTASMetaClass(); rtas && rtas->OffersSideChainInput())
        mSideChainInput = true;

    // Must be the first control added: the bypass is addressed as control 1 and parameter i as
    // control i + 2.
    const std::int32_t bypass = AddControl(PTHostControls::NewMasterBypassControl());
    DefineMasterBypassControlIndex(bypass);
    mNumParameters = metaClass->GetNumParameters();
    // Indexed by control number, so two entries stand before the first parameter's: 10 parameters
    // need 12 entries. The count must be known by now, as AddParameterControls uses it too.
    mHighlights.assign(std::size_t(mNumParameters + 2), HighlightPair{0, 0});
    AddParameterControls();
    AddMeters();
}

void QRBPTProcess::AddParameterControls() {
    QRBPluginMetaClass* metaClass = mMetaClass.GetMetaClass();
    for (std::int32_t i = 0; i < mNumParameters; ++i) {
        const ParameterRecord* record = metaClass->GetParameterByIndex(i);
        if (!record)
            continue;
        // The control starts at the core's present value; the default only steps in when that
        // value lies outside the record's range.
        float value = mCore->GetParameterValueByIndex(i);
        // NaN fails both comparisons, so it is caught by the negated range test.
        if (!(value >= record->mMinimum && value <= record->mMaximum))
            value = record->mDefault;
        AddControl(PTHostControls::NewParameterControl(*record, i,
                                                       metaClass->GetParameterName(mChannelConfiguration, i), value));
    }
}

void QRBPTProcess::AddMeters() {
    std::vector<MeterDescription> meters;
    mMetaClass->GetMeterDescriptions(&mChannelConfiguration, &meters);
    mMeterIds.clear();
    // Meters are added as input, gain reduction, output, whatever order the meta class lists them
    // in. The ids are collected in the same pass, so entry n of mMeterIds belongs to the nth meter
    // added. A meter with another role is left out.
    for (std::int32_t kind :
         {MeterDescription::kInputLevel, MeterDescription::kGainReduction, MeterDescription::kOutputLevel})
        for (const MeterDescription& meter : meters)
            if (meter.role == kind) {
                AddMeter(meter.name.c_str(), meter.role, meter.second != 0 ? 1 : 0);
                mMeterIds.push_back(meter.id);
            }
}

// ---- side chain ----

ComponentResult QRBPTProcess::ConnectSideChain() {
    // The connection is recorded twice, in an atomic and in a plain member, and both must change
    // together here and in DisconnectSideChain.
    mKeyConnected.store(true);
    mSideChainConnected = 1;
    return 1;
}

ComponentResult QRBPTProcess::DisconnectSideChain() {
    mKeyConnected.store(false);
    mSideChainConnected = 0;
    return 0;
}

// ---- highlights ----

ComponentResult QRBPTProcess::SetControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) {
    try {
        // With 10 parameters, controls 2 to 11 pass. The bypass and numbers outside the range are
        // ignored, yet the host is still told that all went well.
        if (control <= PTControlIds::kMasterBypassControl || control > mNumParameters + 1)
            return PlugInLib::kNoError;
        // Stored first and regardless of the editor, so that SetViewPort can show it later.
        StoreControlHighlight(control, highlighted, colour);
        if (mViewBridge && mViewBridge->IsViewOpen())
            mViewBridge->SetControlHighlight(control - PTControlIds::kFirstParameterControl, highlighted != 0, colour);
    } catch (...) {
    }
    return PlugInLib::kNoError;
}

void QRBPTProcess::StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) {
    // The casts keep the bits, and ReadControlHighlight casts back, so a colour of -1 is read as
    // -1 again.
    if (control >= 0 && std::size_t(control) < mHighlights.size())
        mHighlights[std::size_t(control)] = {std::uint16_t(highlighted), std::uint16_t(colour)};
}

void QRBPTProcess::ReadControlHighlight(std::int32_t control, std::int16_t* highlighted, std::int16_t* colour) {
    // An unknown control reads as not highlighted with colour 0. Either out pointer may be null.
    HighlightPair pair{0, 0};
    if (control >= 0 && std::size_t(control) < mHighlights.size())
        pair = mHighlights[std::size_t(control)];
    if (highlighted)
        *highlighted = std::int16_t(pair.highlighted);
    if (colour)
        *colour = std::int16_t(pair.colour);
}

// The host lays out control surfaces from the type's page table.
ComponentResult QRBPTProcess::GetControlSurfaceMapping(std::int32_t, std::int32_t, OSType*, std::int32_t*) {
    return PlugInLib::kNotSupported;
}

bool QRBPTProcess::HandlesKeyStroke(std::int32_t) { return false; }

// ---- view ----

CPlugInView* QRBPTProcess::CreateCustomPlugInView() {
    // Later calls return the same bridge. It is built on mCore, so InitializeEffect has to come
    // first; with a null core the view would have no size.
    if (!mViewBridge)
        mViewBridge = new QRBPTPluginViewBridge(this, mCore);
    return mViewBridge;
}

void QRBPTProcess::SetViewPort(DrawingPort* port) {
    try {
        CEffectProcess::SetViewPort(port);
        if (port && mViewBridge) {
            mViewBridge->OpenView(DigiExt::GetPortNativeWindow(port));
            // Brings the newly opened editor up to date with highlights that arrived while it was
            // closed. Entry 2 belongs to parameter 0.
            for (std::size_t control = PTControlIds::kFirstParameterControl; control < mHighlights.size(); ++control)
                mViewBridge->SetControlHighlight(std::int32_t(control) - PTControlIds::kFirstParameterControl,
                                                 mHighlights[control].highlighted != 0,
                                                 std::int16_t(mHighlights[control].colour));
        } else if (!port && mViewBridge && mViewBridge->IsViewOpen()) {
            // Losing the port only closes the editor; the bridge stays and can be opened again in
            // the next port.
            mViewBridge->CloseView();
        }
    } catch (...) {
    }
}

// ---- chunks ----

ComponentResult QRBPTProcess::GetChunkSize(OSType id, std::int32_t* size) {
    // Chunks that are not the plug-in's own are left to the library.
    if (!OwnsChunk(id))
        return CEffectProcess::GetChunkSize(id, size);
    try {
        void* data = nullptr;
        // The core has no separate size query here, so the whole chunk is fetched for its length.
        // An empty chunk is refused.
        const int length = mCore->GetChunk(&data, true);
        if (length < 1)
            return PlugInLib::kBadChunk;
        if (size)
            *size = length + kPlugInChunkHeaderSize;
    } catch (...) {
    }
    return PlugInLib::kNoError;
}

ComponentResult QRBPTProcess::GetChunk(OSType id, SFicPlugInChunk* chunk) {
    if (!OwnsChunk(id))
        return CEffectProcess::GetChunk(id, chunk);
    if (!chunk)
        return PlugInLib::kBadArgument;
    try {
        void* data = nullptr;
        const int length = mCore->GetChunk(&data, true);
        // The header's size is the room the library gave: the text must fit behind it.
        if (length < 0 || !data || chunk->fSize - kPlugInChunkHeaderSize < length)
            return PlugInLib::kBadChunk;
        // The core's data is copied; the pointer is neither kept nor freed here.
        std::memcpy(PlugInChunkData(chunk), data, std::size_t(length));
        // From here on the size tells the bytes in use, header included, and no longer the room.
        chunk->fSize = length + kPlugInChunkHeaderSize;
    } catch (...) {
    }
    return PlugInLib::kNoError;
}

ComponentResult QRBPTProcess::SetChunk(OSType id, SFicPlugInChunk* chunk) {
    if (OwnsChunk(id)) {
        try {
            // The size includes the header, so a smaller one would give a negative length. A chunk
            // of just the header passes a length of 0.
            if (chunk && chunk->fSize >= kPlugInChunkHeaderSize)
                mCore->SetChunk(reinterpret_cast<const char*>(PlugInChunkData(chunk)),
                                chunk->fSize - kPlugInChunkHeaderSize, true);
        } catch (...) {
        }
        return PlugInLib::kNoError;
    }
    // Brackets the library's control settings chunk, so that the core can take its values as one
    // change. The answer is kept in a constant, which pairs each begin with a finish.
    const bool batch = id == PlugInLib::kControlSettingsChunkId && mCore;
    if (batch)
        mCore->BeginParameterBatch();
    const ComponentResult result = CEffectProcess::SetChunk(id, chunk);
    // A refused chunk or one without every value would leave the batch open for good.
    if (batch)
        mCore->FinishParameterBatch();
    return result;
}
