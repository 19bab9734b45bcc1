#pragma once
// One plug-in instance driven as the host drives it: controls and automation, touch and
// release, audio in blocks with a side chain, meters, latency, chunks, highlights and the view.
// Calls on an instance whose module has gone answer errors and do nothing.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/PlugInHostInterface.h"

class PtHostEnvironment;

class PtInstance {
public:
    struct Event {
        enum Kind { kChanged, kTouched, kReleased, kRedraw };
        Kind kind;
        std::int32_t control;
        std::int32_t value;
        friend bool operator==(const Event&, const Event&) = default;
    };

    struct ControlDescription {
        std::int32_t number;
        std::uint32_t id;
        std::string names;
        std::int32_t type;
        std::int32_t numSteps;
        std::int32_t defaultValue;
        std::int32_t orientation;
        bool automatable;
        std::uint32_t controlClass;
        double minimum;
        double maximum;
        double defaultNative;
    };

    struct MeterDescription {
        std::string name;
        std::int32_t kind;
        std::int32_t orientation;
    };

    struct MeterReading {
        std::int32_t value;
        bool clip;
    };

    PtInstance(PtHostEnvironment& environment, PlugInHostAbi::Group* group, PlugInHostAbi::Instance* instance);
    ~PtInstance();

    bool IsAlive() const { return mInstance != nullptr; }
    // Deletes the instance in the module now.
    void Destroy();

    std::int32_t Initialize(double sampleRate);
    std::int32_t GetNumInputs() const;
    std::int32_t GetNumOutputs() const;
    std::int32_t GetSideChainInputIndex() const;
    std::int32_t GetProcessType() const;

    // Controls, numbered from 1.
    std::int32_t GetNumControls() const;
    std::int32_t GetMasterBypassControl() const;
    ControlDescription DescribeControl(std::int32_t control) const;
    // The number of the control with that id, or 0.
    std::int32_t FindControl(std::uint32_t id) const;
    std::int32_t GetValue(std::int32_t control) const;
    // Automation and the host's own controls.
    std::int32_t SetValue(std::int32_t control, std::int32_t value);
    std::int32_t SetValueText(std::int32_t control, const std::string& text);
    std::string GetValueText(std::int32_t control, std::int32_t value, std::int32_t room) const;
    std::string GetValueText(std::int32_t control, std::int32_t room) const;
    std::string GetName(std::int32_t control, std::int32_t room) const;
    // The host's bypass button: the master bypass control.
    std::int32_t SetBypass(bool bypassed);

    // What the plug-in told the host since the last call, oldest first.
    std::vector<Event> TakeEvents();
    bool IsTouched(std::int32_t control) const;

    // One audio call: inputs as the module expects them (main inputs, then the side chain);
    // null entries are missing connections.
    std::int32_t Render(const std::vector<float*>& inputs, const std::vector<float*>& outputs, std::int32_t frames,
                        bool prefillOutputs = false);
    // Whole signals through the instance in host blocks of at most blockSize frames, each block
    // copied through buffers of the host's own. key, when given, feeds the side chain. Answers
    // the frames the module reported in all.
    std::int64_t ProcessInBlocks(const std::vector<std::vector<float>>& inputs,
                                 std::vector<std::vector<float>>& outputs, const std::vector<float>* key,
                                 std::int32_t blockSize);
    std::int32_t SetSideChainConnected(bool connected);
    // The latency the module reports (0 on an error).
    std::int32_t GetDelaySamples() const;

    std::vector<MeterDescription> GetMeters() const;
    std::vector<MeterReading> ReadMeters();
    bool IsClipIndicated() const;
    std::int32_t ClearClip();

    // Chunks.
    std::vector<std::pair<std::uint32_t, std::string>> GetChunks() const;
    // The chunk as the module hands it over (header included); empty on an error.
    std::vector<unsigned char> GetChunk(std::uint32_t id, std::int32_t* result = nullptr);
    std::int32_t SetChunk(std::uint32_t id, const std::vector<unsigned char>& chunk);
    // The control settings as a saved document holds them, and back.
    std::vector<unsigned char> SaveSettings() { return GetChunk(kControlSettings); }
    std::int32_t RestoreSettings(const std::vector<unsigned char>& chunk) { return SetChunk(kControlSettings, chunk); }

    // Highlights.
    std::int32_t SetControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour);
    void StoreControlHighlight(std::int32_t control, std::int16_t highlighted, std::int16_t colour);
    std::pair<std::int16_t, std::int16_t> ReadControlHighlight(std::int32_t control);
    std::int32_t GetControlSurfaceMapping(std::int32_t page, std::int32_t slot, std::uint32_t* id, std::int32_t* flags);
    bool HandlesKeyStroke(std::int32_t key);

    // View; the port must outlive the view's use of it.
    bool HasCustomView();
    bool GetViewSize(PlugInHostAbi::ViewRect* size);
    std::int32_t OpenView(DrawingPort* port);
    std::int32_t CloseView();
    void DrawView(const PlugInHostAbi::ViewRect& area);
    void Idle();
    std::int32_t RedrawRequests() const;

    // From the environment.
    void Orphan();
    void OnControlChanged(std::int32_t control, std::int32_t value);
    void OnControlTouched(std::int32_t control, bool touched);
    void OnRedrawRequested();

    PtInstance(const PtInstance&) = delete;
    PtInstance& operator=(const PtInstance&) = delete;

private:
    static constexpr std::uint32_t kControlSettings = 0x656C636B; // 'elck'

    PtHostEnvironment& mEnvironment;
    PlugInHostAbi::Instance* mInstance;
    mutable std::mutex mEventMutex;
    std::vector<Event> mEvents;
    std::vector<std::int32_t> mTouched;
    std::int32_t mRedrawRequests = 0;
};
