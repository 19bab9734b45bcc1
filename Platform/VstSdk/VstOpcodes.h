// Dispatcher opcodes (host to module) and host callback opcodes (module to host) of VST 2.4,
// including the retired ones so that the dispatcher can name what it ignores.
#pragma once
#include "Platform/VstSdk/AEffect.h"

// Apart from effOpen no value is written out, so a name's position is its number in the binary
// interface. Retired names hold their places: without effGetVu, effSetSampleRate would drop from
// 10 to 9, and all opcodes below it would shift too.
enum AEffectOpcodes : VstInt32 {
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu, // retired
    effSetSampleRate,
    effSetBlockSize,
    // The value argument carries the state: VstHostedPlugin sends 1 to resume and 0 to suspend.
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,  // retired
    effEditMouse, // retired
    effEditKey,   // retired
    effEditIdle,
    effEditTop,   // retired
    effEditSleep, // retired
    effIdentify,  // retired; answered 'NvEf'
    // The index selects the scope, 1 for the current program and 0 for the bank. The pointer
    // argument is the address of a pointer that the plug-in fills in.
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories, // retired
    effGetProgramNameIndexed,
    effCopyProgram,   // retired
    effConnectInput,  // retired
    effConnectOutput, // retired
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,   // retired
    effGetDestinationBuffer, // retired
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate, // retired
    effSetBypass,
    effGetEffectName,
    effGetErrorText, // retired
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,            // retired
    effGetIcon,         // retired
    effSetViewPosition, // retired
    effGetParameterProperties,
    effKeysRequired, // retired
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels,
};
// Fixed points along the implicit numbering: a name added or removed above one of them stops the
// build. Two names swapped between them would keep these four values, so the order still needs
// care.
static_assert(effGetChunk == 23 && effCanDo == 51 && effGetVstVersion == 58 && effGetNumMidiOutputChannels == 79);

// Values are written out because the numbering has gaps, such as 5 and 20 to 22. They overlap with
// the dispatcher's, so a number has meaning only together with its direction: 0 is effOpen towards
// the module and audioMasterAutomate towards the host.
enum AudioMasterOpcodes : VstInt32 {
    // The index argument names the parameter and the float argument carries its new value.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4, // retired
    audioMasterWantMidi = 6,     // retired
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,                      // retired
    audioMasterTempoAt = 10,                     // retired
    audioMasterGetNumAutomatableParameters = 11, // retired
    audioMasterGetParameterQuantization = 12,    // retired
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14, // retired
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
};
