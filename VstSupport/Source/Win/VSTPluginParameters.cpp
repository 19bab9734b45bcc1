// Parameters, programs, chunks, capability queries and names of the VST plug-in object.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Platform/VstSdk/VstOpcodes.h"
#include "VSTFramework/Source/ParameterRecord.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/QRBPluginMetaClass.h"
#include "VstSupport/Source/Win/VSTEditor.h"
#include "VstSupport/Source/Win/VSTPlugin.h"
#include "VstSupport/Source/Win/VSTPluginMetaClassInterface.h"
#include "VstSupport/Source/Win/VstNormalizedValue.h"

namespace {

// The host's buffer holds length bytes: a longer text is cut so that it and its terminator
// fit, whatever buffer the host passed.
void CopyText(char* text, const std::string& source, int length) {
    if (length <= 0)
        return;
    const std::size_t size = std::min(source.size(), static_cast<std::size_t>(length) - 1);
    std::memcpy(text, source.data(), size);
    text[size] = 0;
}

} // namespace

const ParameterRecord* VSTPlugin::Record(VstInt32 index) const {
    return mMetaClass ? mMetaClass->GetParameterByIndex(index) : nullptr;
}

void VSTPlugin::setParameter(VstInt32 index, float value) {
    const ParameterRecord* record = Record(index);
    if (mCore && record)
        mCore->SetParameterValue(record, VstNormalizedValue::NormalizedToValue(*record, value));
}

float VSTPlugin::getParameter(VstInt32 index) {
    const ParameterRecord* record = Record(index);
    if (!mCore || !record)
        return 0.0f;
    return VstNormalizedValue::ValueToNormalized(*record, mCore->GetParameterValue(record));
}

bool VSTPlugin::canParameterBeAutomated(VstInt32 index) {
    const ParameterRecord* record = Record(index);
    return record && record->mAutomatable;
}

void VSTPlugin::getParameterName(VstInt32 index, char* text) {
    const ChannelConfiguration configuration =
        mCore ? mCore->GetChannelConfiguration()
              : (mChannelConfigurations.empty() ? ChannelConfiguration{} : mChannelConfigurations.front());
    CopyText(text, mMetaClass->GetParameterName(configuration, index), kMaxParameterText);
}

void VSTPlugin::getParameterLabel(VstInt32 index, char* text) {
    CopyText(text, mMetaClass->GetParameterUnitLabel(index), kMaxParameterText);
}

void VSTPlugin::getParameterDisplay(VstInt32 index, char* text) {
    const ParameterRecord* record = Record(index);
    if (!mCore || !record)
        return;
    CopyText(text, mMetaClass->FormatParameterValue(index, mCore->GetParameterValue(record), -1), kMaxParameterText);
}

void VSTPlugin::SendParameterToHost(int index, float) {
    const ParameterRecord* record = Record(index);
    if (!record || !mCore)
        return;
    // The core's value now, which is what the host will read back.
    const float x = VstNormalizedValue::ValueToNormalized(*record, mCore->GetParameterValue(record));
    if (audioMaster)
        callHost(audioMasterAutomate, index, 0, nullptr, x);
}

// ---- programs ----

void VSTPlugin::setProgram(VstInt32 program) {
    mHostProgram.store(program);
    // A drag holds the mutex on the editor's thread; the mutex is recursive, so a program change
    // from that same thread must see the drag as well.
    const bool dragging = mEditor && mEditor->IsDragLockHeld();
    if (!dragging && Lock(true)) {
        // Loading a program sets the editor's controls; from another thread than the editor's
        // it waits for the editor's next idle pass.
        if (mEditor && mEditor->IsOpenOnAnotherThread()) {
            mPendingProgram.store(program);
            Unlock();
            return;
        }
        try {
            if (mCore)
                mCore->SetCurrentProgram(program);
            mPendingProgram.store(-1);
        } catch (...) {
        }
        Unlock();
        return;
    }
    mPendingProgram.store(program);
}

void VSTPlugin::setProgramName(char* name) {
    if (!mCore)
        return;
    // The host's text need not end within the name's length; names are cut to what a host
    // reads back, the name and its terminator within the length.
    char cut[kMaxProgramName] = {};
    std::memcpy(cut, name, strnlen(name, kMaxProgramName - 1));
    mCore->SetProgramName(cut);
}

void VSTPlugin::getProgramName(char* name) {
    if (mCore)
        CopyText(name, mCore->GetCurrentProgramName(), kMaxProgramName);
    else
        *name = 0;
}

bool VSTPlugin::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
    if (mCore)
        CopyText(text, mCore->GetProgramName(index), kMaxProgramName);
    else
        *text = 0;
    return true;
}

// ---- chunks ----

VstInt32 VSTPlugin::getChunk(void** data, bool isPreset) {
    try {
        if (!mCore) {
            *data = nullptr;
            return 0;
        }
        return mCore->GetChunk(data, isPreset);
    } catch (const std::bad_alloc&) {
        PluginUIRoot::ReportError(mCore, "There is insufficient memory available to save settings.", "", 0, 2);
    } catch (...) {
        PluginUIRoot::ReportError(mCore, "Unable to save settings.", "An unknown error occurred", 0, 2);
    }
    *data = nullptr;
    return 0;
}

VstInt32 VSTPlugin::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    try {
        if (mCore && data && byteSize >= 0)
            mCore->SetChunk(static_cast<const char*>(data), byteSize, isPreset);
    } catch (...) {
        // The core reports bad settings itself.
    }
    return 1;
}

// ---- capabilities and names ----

VstInt32 VSTPlugin::canDo(char* text) {
    int inputs = 0;
    int outputs = 0;
    // sscanf counts both numbers before it has matched "out": only a text that ends right after
    // "out" is a channel question.
    int end = -1;
    if (std::sscanf(text, "%din%dout%n", &inputs, &outputs, &end) != 2 || end < 0 || text[end] != 0)
        return 0;
    for (const ChannelConfiguration& configuration : mChannelConfigurations)
        if (configuration == ChannelConfiguration{inputs, outputs})
            return 1;
    return -1;
}

bool VSTPlugin::getEffectName(char* name) {
    CopyText(name, mMetaClass->GetName(), kMaxEffectName);
    return true;
}

bool VSTPlugin::getProductString(char* text) {
    CopyText(text, mMetaClass->GetName(), kMaxVendorText);
    return true;
}

bool VSTPlugin::getVendorString(char* text) {
    CopyText(text, mMetaClass->GetManufacturer(), kMaxVendorText);
    return true;
}

VstPlugCategory VSTPlugin::getPlugCategory() {
    auto* vst = dynamic_cast<VSTPluginMetaClassInterface*>(mMetaClass);
    return static_cast<VstPlugCategory>(vst ? vst->GetPlugCategory() : kPlugCategUnknown);
}
