/*
 * Calls from the framework are written into plain vectors and counters that a test reads
 * afterwards, on the platform side for the host and on the core side for the product. Parameter
 * values live in a map that only accepted changes update. Optional callbacks let a test act in the
 * middle of a call, and switches such as refuse and gain steer the answers.
 */
#pragma once
// A small product instance of the tests' own, with a host side that records what reaches it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Tests/VSTFramework/Support/TestMetaClass.h"
#include "VSTFramework/Source/PluginCore.h"

class TestPlatform : public PluginPlatform {
public:
    const std::string& GetHostName() override { return hostName; }
    void SetLatency(int samples) override { latency = samples; }
    // Stores into the same field as SetLatency; only the counter tells the two calls apart.
    void SetLatencyAndNotifyHost(int samples) override { latency = samples, ++latencyNotices; }
    bool IsEditorOpen() override { return editorOpen; }
    void SendParameterToHost(int index, float value) override {
        // Recorded before the callback, which therefore finds its own entry last in the list.
        sent.push_back({index, value});
        if (onSend)
            onSend(index, value);
    }
    void ClearClipIndicators() override { ++clipClears; }

    struct Sent {
        int index;
        float value;
        bool operator==(const Sent&) const = default;
    };
    std::string hostName = "Test Host";
    int latency = 0;
    int latencyNotices = 0;
    bool editorOpen = false;
    int clipClears = 0;
    std::vector<Sent> sent;
    std::function<void(int, float)> onSend;
};

class TestCore : public PluginCore {
public:
    TestCore(PluginPlatform* platform, const ChannelConfiguration& configuration)
        : PluginCore(platform, configuration) {}

    // Refused values are logged too, but neither reach the map nor run onApply: with refuse set,
    // applying 0.7 adds to applied while GetParameterValue keeps its earlier answer.
    bool ApplyParameterValue(const ParameterRecord* record, float value) override {
        applied.push_back({record->mId, value});
        if (refuse)
            return false;
        values[record->mId] = value;
        if (onApply)
            onApply(record, value);
        return true;
    }
    void SyncControlsFromParameter(const ParameterRecord* record, float value) override {
        synced.push_back({record->mId, value});
        // Sampled during the call, so a test can check afterwards whether the sync ran as an
        // internal change.
        internalDuringSync = IsInternalChange();
    }
    float GetParameterValue(const ParameterRecord* record) override {
        const auto found = values.find(record->mId);
        // A parameter with no accepted value yet reads as its record's default.
        return found == values.end() ? record->mDefault : found->second;
    }
    void ProcessAudio(float** in, float** out, int frames, BypassState state) override {
        states.push_back(state);
        frameCounts.push_back(frames);
        // Runs before any output is written, so a gain changed here already applies to this block.
        if (onProcess)
            onProcess();
        const int channels = GetChannelConfiguration().outputs;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                out[c][i] = in ? in[c][i] * gain : written;
    }
    void OnSampleRateChanging(float rate) override { events.push_back("changing " + std::to_string(int(rate))); }
    void OnSampleRateChange(float rate) override {
        // Logs the new rate beside the one the core reports at that moment, which shows whether
        // the stored rate has changed yet. Fractions are cut off.
        events.push_back("change " + std::to_string(int(rate)) + " now " + std::to_string(int(GetSampleRate())));
    }
    void OnSampleRateChanged() override { events.push_back("changed"); }
    void OnBlockSizeChange(int size) override {
        events.push_back("block change " + std::to_string(size) + " now " + std::to_string(GetBlockSize()));
    }
    void OnBlockSizeChanged() override { events.push_back("block changed"); }
    Frame* CreateEditor(PluginUIRoot*) override { return nullptr; }
    Frame* CreateAboutFrame(PluginUIRoot*, Frame*) override { return nullptr; }
    std::pair<int, int> GetEditorSize() override { return {720, 455}; }

    struct Value {
        std::uint32_t id;
        float value;
        bool operator==(const Value&) const = default;
    };
    std::map<std::uint32_t, float> values;
    std::vector<Value> applied;
    std::vector<Value> synced;
    std::vector<BypassState> states;
    std::vector<int> frameCounts;
    std::vector<std::string> events;
    bool refuse = false;
    bool internalDuringSync = false;
    float gain = 1.0f;
    float written = 0.5f;
    std::function<void(const ParameterRecord*, float)> onApply;
    std::function<void()> onProcess;
};
