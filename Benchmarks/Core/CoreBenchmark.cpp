// What the instance's plumbing costs: the process wrapper around an empty product (replacing
// and accumulating), and a synchronous message to a handful of subscribers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginCore.h"

namespace {

// Times two paths of the framework core: ProcessHostBlock around a core that only copies its
// input, and a publisher's Send to a varying number of subscribers. The meta class gives fixed
// answers; it may return null for a core because the benchmark constructs EmptyCore directly.
// Buffers, publisher and subscribers are all set up before the loops, so only the calls themselves
// are timed.
class BenchMetaClass : public QRBPluginMetaClass {
public:
    PluginCore* CreatePluginCore(PluginPlatform*, const ChannelConfiguration&) override { return nullptr; }
    const char* GetSignature() override { return "Bench"; }
    const char* GetName() override { return "Bench"; }
    const char* GetVersion() override { return "1"; }
    const char* GetCopyright() override { return ""; }
    void GetChannelConfigurations(std::vector<ChannelConfiguration>& configurations) override {
        configurations = {{2, 2}};
    }
    const char* GetFactoryProgramsText() override { return ""; }
    bool ProgramsKeepSettings() override { return false; }
    int GetNumPrograms() override { return 1; }
    std::string GetParameterName(const ChannelConfiguration&, int) override { return ""; }
};

class EmptyCore : public PluginCore {
public:
    EmptyCore() : PluginCore(nullptr, {2, 2}) {}
    bool ApplyParameterValue(const ParameterRecord*, float) override { return true; }
    void SyncControlsFromParameter(const ParameterRecord*, float) override {}
    float GetParameterValue(const ParameterRecord*) override { return 0.0f; }
    // Copies both channels whatever the bypass state and overwrites the output. It is not told
    // about accumulation, so adding to the host's buffers is up to the caller. Both arrays must
    // hold two channels.
    void ProcessAudio(float** in, float** out, int frames, BypassState) override {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                out[c][i] = in[c][i];
    }
    Frame* CreateEditor(PluginUIRoot*) override { return nullptr; }
    Frame* CreateAboutFrame(PluginUIRoot*, Frame*) override { return nullptr; }
    std::pair<int, int> GetEditorSize() override { return {0, 0}; }
};

void ProcessHostBlock(benchmark::State& state) {
    EmptyCore core;
    const int frames = static_cast<int>(state.range(0));
    const bool accumulate = state.range(1) != 0;
    // Announces the block length before the first block; each call below then passes exactly this
    // many frames.
    core.SetBlockSize(frames);
    std::vector<float> inLeft(frames, 0.1f), inRight(frames, 0.1f), outLeft(frames), outRight(frames);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        core.ProcessHostBlock(in, out, frames, accumulate, 0);
        benchmark::DoNotOptimize(outLeft.data());
    }
    // Counts frames, not samples: a stereo block of 64 adds 64 items.
    state.SetItemsProcessed(state.iterations() * frames);
}
// Four runs: 64 and 1024 frames, each replacing (0) and accumulating (1).
BENCHMARK(ProcessHostBlock)->ArgsProduct({{64, 1024}, {0, 1}});

class Counter : public MessageSubscriber<Counter> {
public:
    using MessageSubscriber<Counter>::MessageSubscriber;
    void OnMessage(MsgCode) { ++count; }
    long count = 0;
};

void SendToSubscribers(benchmark::State& state) {
    PluginServices services;
    MessagePublisher publisher(&services);
    const MsgClassId cls = publisher.Publish('main');
    // Each counter lives in its own allocation, so its address stays the same when the vector
    // grows after it has subscribed. Being declared last, the counters are also destroyed before
    // the publisher and the services.
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < state.range(0); ++i) {
        counters.push_back(std::make_unique<Counter>(&services));
        counters.back()->Subscribe(cls, 1, &Counter::OnMessage);
    }
    for (auto _ : state)
        publisher.Send('main', 'ioMx', 0, 0);
    // Reading a count after the loop keeps the deliveries observable. It needs at least one
    // subscriber, which the arguments 1 and 8 ensure.
    benchmark::DoNotOptimize(counters.front()->count);
}
BENCHMARK(SendToSubscribers)->Arg(1)->Arg(8);

} // namespace

// Stands outside the unnamed namespace to have external linkage, so that code in other translation
// units can call it.
QRBPluginMetaClass* CreatePluginMetaClass() { return new BenchMetaClass; }
