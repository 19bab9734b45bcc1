// Host-side cost of one second of stereo audio through a Pro Tools module's first effect type,
// in host blocks of 32, 256 and 2048 frames at 44.1 and 96 kHz, with the side chain connected,
// one automation change and one meter read per block. The module is THRUMVANE_BENCH_RTAS_MODULE
// when set (ThrumvaneRTAS.so, say), else the tests' gain module.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Tools/PtHost/PtHostEnvironment.h"
#include "Tools/PtHost/PtInstance.h"
#include "Tools/PtHost/PtModule.h"

namespace {

std::string ModulePath() {
    const char* path = std::getenv("THRUMVANE_BENCH_RTAS_MODULE");
    return (path && *path) ? path : THRUMVANE_DEFAULT_BENCH_RTAS_MODULE;
}

void BM_OneSecondOfStereo(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    PtHostEnvironment environment;
    PtModule module(environment, ModulePath());
    if (module.Open() != 0 || !module.GetGroup()) {
        state.SkipWithError("the module did not open");
        return;
    }
    std::unique_ptr<PtInstance> instance = module.CreateInstance(0, rate);
    instance->SetSideChainConnected(true);

    std::vector<float> inL(block), inR(block), key(block, 1.0f), outL(block), outR(block);
    for (int i = 0; i < block; ++i) {
        inL[i] = static_cast<float>(0.5 * std::sin(0.01 * i));
        inR[i] = static_cast<float>(0.5 * std::cos(0.013 * i));
    }
    std::vector<float*> inputs = {inL.data(), inR.data()};
    if (instance->GetSideChainInputIndex() >= 0)
        inputs.resize(std::size_t(instance->GetSideChainInputIndex()) + 1, key.data());
    std::vector<float*> outputs = {outL.data(), outR.data()};
    const int blocks = (rate + block - 1) / block;
    const std::int32_t automated = instance->GetNumControls() >= 2 ? 2 : 0;
    for (auto _ : state) {
        for (int b = 0; b < blocks; ++b) {
            if (automated > 0)
                instance->SetValue(automated, 0x40000000 + 0x100000 * (b % 16));
            instance->Render(inputs, outputs, block);
            benchmark::DoNotOptimize(instance->ReadMeters());
        }
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(blocks) * block);
    state.SetLabel(module.GetPath());
    instance.reset();
    module.Close();
}

} // namespace

BENCHMARK(BM_OneSecondOfStereo)->ArgsProduct({{44100, 96000}, {32, 256, 2048}})->Unit(benchmark::kMillisecond);
