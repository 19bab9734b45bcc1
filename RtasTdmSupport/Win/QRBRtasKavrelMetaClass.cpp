#include "RtasTdmSupport/Win/QRBRtasKavrelMetaClass.h"

#include "RtasTdmSupport/Win/PTHostNames.h"

bool AdmitAllParameters(const ParameterRecord&) { return true; }

QRBRtasKavrelMetaClass::QRBRtasKavrelMetaClass() : RTASPluginMetaClassBase<QRBKavrelMetaClass>(AdmitAllParameters) {}

bool QRBRtasKavrelMetaClass::ProgramsKeepSettings() { return false; }

std::string QRBRtasKavrelMetaClass::GetParameterName(const ChannelConfiguration&, int index) {
    const ParameterRecord* record = GetParameterByIndex(index);
    return record ? PTHostNames::ForParameter(record->mId) : "<n/a>";
}

std::int32_t QRBRtasKavrelMetaClass::GetEffectTypeCategory(std::int32_t) { return 2; }

OSType QRBRtasKavrelMetaClass::GetProductId() { return kProductId; }

bool QRBRtasKavrelMetaClass::GetSettingsChunk(OSType* id, std::string* name) {
    if (SuppressesSettingsChunk())
        return false;
    if (id)
        *id = kSettingsChunkId;
    if (name)
        *name = kSettingsChunkName;
    return true;
}

const char* QRBRtasKavrelMetaClass::GetPlugInNames() { return kPlugInNames; }

// One name in ever shorter forms, separated by line breaks.
const char* QRBRtasKavrelMetaClass::GetMonoTypeNames() { return "Thrumvane 1ch\nThrumvane 1\nThr1\nThr"; }

const char* QRBRtasKavrelMetaClass::GetStereoTypeNames() { return "Thrumvane 2ch\nThrumvane 2\nThr2\nThr"; }

bool QRBRtasKavrelMetaClass::MonoTypeSkipsOwnChunks() { return SuppressesSettingsChunk(); }

bool QRBRtasKavrelMetaClass::OffersSideChainInput() { return true; }
