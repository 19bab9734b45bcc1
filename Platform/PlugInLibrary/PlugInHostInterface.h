#pragma once
// The binary interface between the plug-in library inside a module and the host that loaded
// it. Both sides hold only these interfaces: every operation takes plain values, none throws,
// and every pointer handed out stays valid until its owner says it is gone (GroupClosed for a
// group and everything in it, Instance::Destroy for an instance).
#include <cstdint>

// A host's drawing port: opaque to the module, read through the host library (DigiExt.h).
struct DrawingPort;

namespace PlugInHostAbi {

constexpr std::int32_t kInterfaceVersion = 1;

struct TypeInfo {
    std::uint32_t typeId;
    std::uint32_t productId;
    std::int32_t category;
    std::int32_t settingsVersion;
    const char* names;        // several names, longest first, separated by line breaks
    std::int32_t inputFormat; // stem formats: 0 mono, 1 stereo
    std::int32_t outputFormat;
    std::int32_t sideChainFormat;
    std::uint32_t processCode; // 'rt71' for native real-time types
    std::int32_t processType;  // PlugInLib::kProcessType...
    const std::int32_t* options;
    std::int32_t optionCount;
    const char* const* texts;
    std::int32_t textCount;
    bool audioSuite;
    bool hasProcessCreator;
};

struct ControlInfo {
    std::uint32_t id;
    const char* names; // longest first, separated by line breaks
    std::int32_t type; // 0 discrete, 1 continuous
    std::int32_t numSteps;
    std::int32_t defaultValue; // position 0..0x7FFFFFFF
    std::int32_t orientation;
    bool automatable;
    std::uint32_t controlClass; // 'onof', 'disc', 'line', 'levl', 'bcut', 'lfrq', 'ltim', 'ltms', 'lrat'
    double minimum;             // in the control's own values
    double maximum;
    double defaultNative;
};

struct MeterInfo {
    const char* name;
    std::int32_t kind;
    std::int32_t orientation;
};

struct ViewRect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

class Instance;

// One plug-in instance inside the module (the library's process object seen from the host).
class Instance {
public:
    // Stream format and start-up.
    virtual std::int32_t GetNumInputs() = 0;
    virtual std::int32_t GetNumOutputs() = 0;
    virtual std::int32_t GetSideChainInputIndex() = 0;
    virtual std::int32_t GetProcessType() = 0;
    virtual std::int32_t Initialize(double sampleRate) = 0;
    virtual bool IsInitialized() = 0;
    // Deletes the process object; the pointer is gone afterwards.
    virtual void Destroy() = 0;

    // Controls, numbered from 1.
    virtual std::int32_t GetNumControls() = 0;
    virtual std::int32_t GetMasterBypassControl() = 0;
    virtual bool GetControlInfo(std::int32_t control, ControlInfo* out) = 0;
    virtual std::int32_t GetControlValue(std::int32_t control) = 0;
    // A change made by the host (automation, its own controls): reaches the plug-in.
    virtual std::int32_t SetControlValue(std::int32_t control, std::int32_t value) = 0;
    // Text of a value in at most room characters; answers its length or a negative error.
    virtual std::int32_t GetControlValueText(std::int32_t control, std::int32_t value, std::int32_t room, char* out,
                                             std::int32_t outSize) = 0;
    virtual std::int32_t GetControlName(std::int32_t control, std::int32_t room, char* out, std::int32_t outSize) = 0;
    // A typed value text as the control reads it; answers 0 and the value, or an error.
    virtual std::int32_t ParseControlValueText(std::int32_t control, const char* text, std::int32_t* value) = 0;
    virtual std::int32_t SetControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) = 0;
    virtual void StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour) = 0;
    virtual void ReadControlHighlight(std::int32_t control, std::int16_t* highlighted, std::int16_t* colour) = 0;
    virtual std::int32_t GetControlSurfaceMapping(std::int32_t page, std::int32_t slot, std::uint32_t* controlId,
                                                  std::int32_t* flags) = 0;
    virtual bool HandlesKeyStroke(std::int32_t key) = 0;

    // Audio. inputs holds GetNumInputs() buffers, then the side-chain buffer when the instance has
    // a side-chain input; any entry may be null (not connected). Answers the frames processed.
    virtual std::int32_t Render(float* const* inputs, std::int32_t inputCount, float* const* outputs,
                                std::int32_t outputCount, std::int32_t frames, bool prefillOutputs) = 0;
    virtual std::int32_t SetSideChainConnected(bool connected) = 0;
    virtual std::int32_t GetDelaySamples(std::int32_t* samples) = 0;

    // Meters: values are linear levels times 2^31, -1 = clipped.
    virtual std::int32_t GetNumMeters() = 0;
    virtual bool GetMeterInfo(std::int32_t meter, MeterInfo* out) = 0;
    virtual std::int32_t ReadMeters(std::int32_t* values, bool* clips, std::int32_t count) = 0;
    virtual bool IsClipIndicated() = 0;
    virtual std::int32_t ClearClip() = 0;

    // Chunks: the control-settings chunk 'elck' and any the plug-in registers.
    virtual std::int32_t GetNumChunks() = 0;
    virtual bool GetChunkInfo(std::int32_t index, std::uint32_t* id, const char** name) = 0;
    virtual std::int32_t GetChunkSize(std::uint32_t id, std::int32_t* size) = 0;
    // Fills data (size bytes, from GetChunkSize); answers the chunk's size or a negative error.
    virtual std::int32_t GetChunk(std::uint32_t id, void* data, std::int32_t size) = 0;
    virtual std::int32_t SetChunk(std::uint32_t id, const void* data, std::int32_t size) = 0;

    // View.
    virtual bool HasCustomView() = 0;
    virtual bool GetViewSize(ViewRect* out) = 0;
    virtual std::int32_t SetViewPort(DrawingPort* port) = 0; // null closes the view
    virtual void DrawView(const ViewRect& area) = 0;
    virtual void Idle() = 0;

protected:
    ~Instance() = default;
};

// The module's process group.
class Group {
public:
    virtual const char* GetManufacturerNames() = 0;
    virtual std::uint32_t GetManufacturerId() = 0;
    virtual const char* GetPlugInNames() = 0;
    virtual std::int32_t GetPlugInVersion() = 0;
    virtual std::int32_t GetNumGroupOptions() = 0;
    virtual std::int32_t GetGroupOption(std::int32_t index) = 0;
    virtual bool OpenedThroughWinPlugInOpen() = 0;
    virtual std::int32_t GetNumTypes() = 0;
    virtual bool GetTypeInfo(std::int32_t index, TypeInfo* out) = 0;
    // A new, not yet initialised instance of a type, or null.
    virtual Instance* CreateInstance(std::int32_t typeIndex) = 0;

protected:
    ~Group() = default;
};

// The host side, found by the library through the host library (DigiExt.h).
class Engine {
public:
    virtual std::int32_t GetInterfaceVersion() = 0;
    virtual void GroupOpened(Group* group) = 0;
    // The group and every instance of it are gone.
    virtual void GroupClosed(Group* group) = 0;
    // A change made by the plug-in (its editor): the host records or automates it.
    virtual void ControlChanged(Instance* instance, std::int32_t control, std::int32_t value) = 0;
    virtual void ControlTouched(Instance* instance, std::int32_t control, bool touched) = 0;
    virtual void ViewRedrawRequested(Instance* instance) = 0;

protected:
    ~Engine() = default;
};

} // namespace PlugInHostAbi

// Module entries.
extern "C" {
typedef short (*NewPlugInProc)(void* unused);
typedef short (*WinPlugInOpenProc)(int code);
typedef short (*WinPlugInCloseProc)();
typedef short (*PlugInOpenProc)();
typedef short (*PlugInCloseProc)();
}
