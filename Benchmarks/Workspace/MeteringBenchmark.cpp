// The audio side's cost of metering: one post per block reaches every tap.
#include <benchmark/benchmark.h>

#include <vector>

#include "VSTFramework/Source/MeteringManager.h"

static void BM_PostToTaps(benchmark::State& state) {
    MeteringManager manager(true);
    std::vector<MeterTap*> taps;
    for (int i = 0; i < state.range(0); ++i)
        taps.push_back(manager.CreateTap());
    float level = 0.0f;
    for (auto _ : state) {
        manager.Post(level);
        // Climbs by 0.001 and restarts at 0 once past 1, so successive posts carry different
        // values.
        level = level > 1.0f ? 0.0f : level + 0.001f;
    }
    // The taps go first, while manager, declared before them, is still alive.
    for (MeterTap* tap : taps) {
        tap->Release();
        delete tap;
    }
}
BENCHMARK(BM_PostToTaps)->Arg(1)->Arg(2)->Arg(4);

static void BM_ReadTap(benchmark::State& state) {
    MeteringManager manager(true);
    MeterTap* tap = manager.CreateTap();
    for (auto _ : state) {
        // Posting before each read means the measured time is that of a post and a read together.
        manager.Post(0.5f);
        benchmark::DoNotOptimize(tap->ReadDecibels());
    }
    tap->Release();
    delete tap;
}
BENCHMARK(BM_ReadTap);
