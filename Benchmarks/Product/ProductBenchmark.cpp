// What hosts pay for the product's settings: a program chunk written and read, a bank chunk
// written, a factory program selected, and a new instance (which reads the factory bank).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginPlatform.h"

namespace {

class BenchMetaClass : public QRBKavrelMetaClass {
public:
    bool ProgramsKeepSettings() override { return true; }
};

class QuietPlatform : public PluginPlatform {
public:
    const std::string& GetHostName() override { return mName; }
    void SetLatency(int) override {}
    void SetLatencyAndNotifyHost(int) override {}
    bool IsEditorOpen() override { return false; }
    void SendParameterToHost(int, float) override {}
    void ClearClipIndicators() override {}

private:
    std::string mName = "Bench";
};

// Members are built in declaration order, so metaClass and platform exist when core's initializer
// uses them. Destruction runs in reverse, so core goes before the platform whose address it was
// given.
struct Instance {
    MetaClassHolder metaClass;
    QuietPlatform platform;
    std::unique_ptr<PluginCore> core{metaClass->CreatePluginCore(&platform, ChannelConfiguration{2, 2})};
};

void ProgramChunkWrite(benchmark::State& state) {
    Instance instance;
    void* data = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(instance.core->GetChunk(&data, true));
}
BENCHMARK(ProgramChunkWrite);

void ProgramChunkRead(benchmark::State& state) {
    Instance instance;
    void* data = nullptr;
    const int size = instance.core->GetChunk(&data, true);
    // The bytes are copied, so the loop never reads through the pointer GetChunk handed out while
    // SetChunk changes the same instance.
    const std::string chunk(static_cast<const char*>(data), static_cast<std::size_t>(size));
    for (auto _ : state)
        instance.core->SetChunk(chunk.data(), size, true);
}
BENCHMARK(ProgramChunkRead);

void BankChunkWrite(benchmark::State& state) {
    Instance instance;
    void* data = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(instance.core->GetChunk(&data, false));
}
BENCHMARK(BankChunkWrite);

void FactoryProgramChange(benchmark::State& state) {
    Instance instance;
    int program = 0;
    for (auto _ : state) {
        // Counts 1, 2, ... 20, 0, 1, so two iterations in a row never ask for the same program.
        program = (program + 1) % 21;
        instance.core->SetCurrentProgram(program);
    }
}
BENCHMARK(FactoryProgramChange);

void NewInstance(benchmark::State& state) {
    MetaClassHolder metaClass;
    QuietPlatform platform;
    for (auto _ : state) {
        // The core is destroyed at the end of each pass, so the time covers teardown too;
        // metaClass and platform are made once, outside the loop.
        std::unique_ptr<PluginCore> core(metaClass->CreatePluginCore(&platform, ChannelConfiguration{2, 2}));
        benchmark::DoNotOptimize(core.get());
    }
}
BENCHMARK(NewInstance);

} // namespace

// Stands outside the unnamed namespace for external linkage, so other translation units can link
// to it. Nothing here keeps the pointer, so the caller receives the only one.
QRBPluginMetaClass* CreatePluginMetaClass() { return new BenchMetaClass; }
