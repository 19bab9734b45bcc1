// The audio loop's decibel conversions against the C library, per conversion, with the worst
// error over the inputs of the run reported as a counter.
#include "VSTOrvak/Source/Decibels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Runs four conversions over the same span of levels, two fast ones and their C library
// counterparts. The input builders fill a vector once, Run times a conversion over it, and the
// fast variants then walk the inputs again, untimed, to find their worst error against
// double-precision results.
constexpr int kCount = 4096;

// Levels from -120 to +120 dB, and their linear values.
std::vector<float> DecibelInputs() {
    std::vector<float> v(kCount);
    // Dividing by kCount - 1 includes both ends: index 0 gives -120 and index 4095 gives +120, in
    // steps of about 0.059 dB.
    for (int i = 0; i < kCount; ++i)
        v[i] = -120.0f + 240.0f * float(i) / float(kCount - 1);
    return v;
}

std::vector<float> LinearInputs() {
    std::vector<float> v = DecibelInputs();
    for (float& x : v)
        x = float(std::pow(10.0, x / 20.0));
    return v;
}

template <typename Convert>
void Run(benchmark::State& state, const std::vector<float>& in, Convert convert) {
    std::vector<float> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = convert(in[i]);
        // Together with the clobber below, this makes the stores to out count as used, so the
        // conversions can't be optimised away.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(in.size()));
}

void BM_FastDecibelsToLinear(benchmark::State& state) {
    const std::vector<float> in = DecibelInputs();
    Run(state, in, FastDecibelsToLinear);
    // The error is relative because the results span 1e-6 to 1e6; a result of 1.001 where 1 is
    // exact counts as 0.001.
    double worst = 0.0;
    for (float dB : in)
        worst = std::max(worst, std::fabs(FastDecibelsToLinear(dB) / std::pow(10.0, dB / 20.0) - 1.0));
    state.counters["worst_rel_error"] = worst;
}

void BM_PowDecibelsToLinear(benchmark::State& state) {
    Run(state, DecibelInputs(), [](float dB) { return std::pow(10.0f, dB * 0.05f); });
}

void BM_FastLinearToDecibels(benchmark::State& state) {
    const std::vector<float> in = LinearInputs();
    Run(state, in, FastLinearToDecibels);
    // An absolute difference in dB. Inputs outside 1e-6 to 1e6 are still timed but don't count
    // towards it.
    double worst = 0.0;
    for (float x : in)
        if (x >= 1e-6f && x <= 1e6f)
            worst = std::max(worst, std::fabs(FastLinearToDecibels(x) - 20.0 * std::log10(double(x))));
    state.counters["worst_error_dB"] = worst;
}

void BM_Log10LinearToDecibels(benchmark::State& state) {
    Run(state, LinearInputs(), [](float x) { return 20.0f * std::log10(x); });
}

} // namespace

BENCHMARK(BM_FastDecibelsToLinear);
BENCHMARK(BM_PowDecibelsToLinear);
BENCHMARK(BM_FastLinearToDecibels);
BENCHMARK(BM_Log10LinearToDecibels);
