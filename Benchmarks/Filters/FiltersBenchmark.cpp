// Cost of the key filters per sample and per filter: the block kernel for each kind, its plain
// twin, a silent tail (states decaying towards zero), denormal input, and the block-start
// take-over with and without a pending edit.
#include "VSTOrvak/Source/Filters.h"

#include "Tests/VSTOrvak/Support/FilterReference.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t kBlock = 512;

struct BenchFilter {
    FilterBank* bank = NewFilterBank();
    FilterList* list = NewFilterList(bank);
    Filter* filter;

    explicit BenchFilter(FilterType type) : filter(CreateFilter(list, 0, type)) {
        SetFilterParameter(filter, kFilterParamFrequency, float(1000.0 / 44100.0));
        SetFilterParameter(filter, kFilterParamGain, 6.0f);
        TakeFilterEdits(filter);
    }
    ~BenchFilter() { DestroyFilterBank(bank); }
};

std::vector<float> Signal() {
    std::vector<float> v(kBlock);
    for (std::int32_t i = 0; i < kBlock; ++i)
        v[i] = float(0.5 * std::sin(0.031 * i) + 0.25 * std::sin(0.47 * i));
    return v;
}

void BM_FilterProcessBlock(benchmark::State& state) {
    const FilterType type = FilterType(state.range(0));
    BenchFilter f(type);
    const std::vector<float> input = Signal();
    std::vector<float> block(kBlock);
    for (auto _ : state) {
        block = input;
        FilterProcessBlock(f.filter, block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.SetLabel(GetFilterTypeName(type));
}

// The plain recursion of the tests, on the same coefficients.
void BM_PlainTwin(benchmark::State& state) {
    BenchFilter f(kFilterParametricEQ);
    const FilterCoefficients& k = f.filter->processingCoefficients;
    const FilterReference::Coefficients c{k.b0, k.b1, k.b2, k.a1, k.a2};
    const std::vector<float> signal = Signal();
    const std::vector<double> input(signal.begin(), signal.end());
    for (auto _ : state) {
        std::vector<double> out = FilterReference::Filtered(c, input);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// An impulse, then silence for as long as the benchmark runs: the states decay towards the
// noise floor and must not reach denormal numbers.
void BM_FilterSilentTail(benchmark::State& state) {
    BenchFilter f(FilterType(state.range(0)));
    SetFilterParameter(f.filter, kFilterParamBandwidth, 0.02f);
    SetFilterParameter(f.filter, kFilterParamQ, 10.0f);
    std::vector<float> block(kBlock, 0.0f);
    block[0] = 1.0f;
    FilterProcessBlock(f.filter, block.data(), kBlock);
    // Skip the audible part of the tail.
    for (int i = 0; i < 4000; ++i) {
        std::fill(block.begin(), block.end(), 0.0f);
        FilterProcessBlock(f.filter, block.data(), kBlock);
    }
    for (auto _ : state) {
        std::fill(block.begin(), block.end(), 0.0f);
        FilterProcessBlock(f.filter, block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["y1"] = std::fabs(f.filter->y1);
    state.SetLabel(GetFilterTypeName(FilterType(state.range(0))));
}

void BM_FilterDenormalInput(benchmark::State& state) {
    BenchFilter f(kFilterParametricEQ);
    std::vector<float> block(kBlock);
    for (auto _ : state) {
        std::fill(block.begin(), block.end(), std::numeric_limits<float>::denorm_min() * 7.0f);
        FilterProcessBlock(f.filter, block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// Block start alone: one comparison without an edit; after an edit (timed with it) the
// editing design and the processing design.
void BM_FilterBlockView(benchmark::State& state) {
    BenchFilter f(kFilterParametricEQ);
    const bool edit = state.range(0) != 0;
    float gain = 0.0f;
    for (auto _ : state) {
        if (edit)
            SetFilterParameter(f.filter, kFilterParamGain, gain = gain > 10.0f ? 0.5f : gain + 0.5f);
        FilterBlock block = FilterBlockView(f.filter);
        benchmark::DoNotOptimize(block);
    }
    state.SetLabel(edit ? "edit and take-over" : "no edit");
}

void KeyFilterKinds(benchmark::internal::Benchmark* b) {
    for (int t = 0; t < kKeyFilterTypeCount; ++t)
        b->Arg(FilterTypeForKeyFilter(t));
}

} // namespace

BENCHMARK(BM_FilterProcessBlock)->Apply(KeyFilterKinds);
BENCHMARK(BM_PlainTwin);
BENCHMARK(BM_FilterSilentTail)->Arg(kFilterParametricEQ)->Arg(kFilterLowpass)->Arg(kFilterBandpass);
BENCHMARK(BM_FilterDenormalInput);
BENCHMARK(BM_FilterBlockView)->Arg(0)->Arg(1);
