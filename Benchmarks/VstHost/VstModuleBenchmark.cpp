// Host-side cost of one second of stereo audio through a VST 2 module's processReplacing, in
// blocks of 32, 256 and 2048 frames at 44.1 and 96 kHz, with a parameter change per block as
// automation brings. The module is THRUMVANE_BENCH_MODULE when set (ThrumvaneVST.so, say),
// else the tests' gain module.
#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/Host/VstModule.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ModulePath() {
    const char* path = std::getenv("THRUMVANE_BENCH_MODULE");
    return (path && *path) ? path : THRUMVANE_DEFAULT_BENCH_MODULE;
}

void BM_OneSecondOfStereo(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    VstModule module(ModulePath());
    VstHostedPlugin plugin(module);
    plugin.start(static_cast<float>(rate), block);
#ifdef THRUMVANE_DEFAULT_BENCH_PROGRAM
    plugin.setProgram(THRUMVANE_DEFAULT_BENCH_PROGRAM);
#endif

    std::vector<float> inL(block), inR(block), outL(block), outR(block);
    for (int i = 0; i < block; ++i) {
        inL[i] = static_cast<float>(0.5 * std::sin(0.01 * i));
        inR[i] = static_cast<float>(0.5 * std::cos(0.013 * i));
    }
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    const int blocks = (rate + block - 1) / block;
    const VstInt32 automated = plugin.effect().numParams > 0 ? 0 : -1;
    for (auto _ : state) {
        for (int b = 0; b < blocks; ++b) {
            if (automated >= 0)
                plugin.setParameter(automated, 0.5f + 0.001f * static_cast<float>(b % 16));
            plugin.processReplacing(in, out, block);
        }
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(blocks) * block);
    state.SetLabel(module.path());
}

BENCHMARK(BM_OneSecondOfStereo)
    ->ArgsProduct({{44100, 96000}, {32, 256, 2048}})
    ->ArgNames({"rate", "block"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
