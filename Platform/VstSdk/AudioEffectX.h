// The second interface generation on top of AudioEffect: capability queries, names, categories,
// indexed program names and the host queries that came with it. Opcodes it does not know are
// answered 0, as the interface asks of a plug-in that does not support something.
#pragma once
#include "Platform/VstSdk/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    virtual VstInt32 processEvents(VstEvents* events);
    virtual bool canParameterBeAutomated(VstInt32 index);
    virtual bool string2parameter(VstInt32 index, char* text);
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
    virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
    virtual bool setBypass(bool onOff);
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual VstInt32 getVendorVersion() { return 0; }
    // 1 can do, -1 cannot, 0 does not know.
    virtual VstInt32 canDo(char* text);
    virtual VstInt32 getGetTailSize() { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }

    // Host queries: false (or 0) when the host does not answer.
    virtual bool getHostProductString(char* text);
    virtual bool getHostVendorString(char* text);
    virtual VstInt32 getHostVendorVersion();
    // Tells the host that the record changed (latency, i/o); true when the host took notice.
    virtual bool ioChanged();
};
