// The curve table hand-over: the audio side's take per block and the editing side's rebuild.
#include <benchmark/benchmark.h>

#include "Kavrel/Source/IOMapTableSlots.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/PluginServices.h"

static void BM_TakeLatest(benchmark::State& state) {
    IOMapTableSlots slots;
    bool changed = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(&slots.TakeLatest(changed));
}
BENCHMARK(BM_TakeLatest);

static void BM_RebuildFromWorkspace(benchmark::State& state) {
    PluginServices services;
    KavrelWorkspace workspace(&services, ChannelConfiguration{2, 2}, true);
    IOMapTableSlots slots(workspace.GetNumBoundaries());
    for (auto _ : state)
        slots.Rebuild(workspace);
}
BENCHMARK(BM_RebuildFromWorkspace);
