// Cost of KavrelProcessor::Process per frame at 48 kHz in blocks of 512, mono and stereo: the
// plain default, a representative setting (RMS, three key filters, 5 ms look-ahead, limiter),
// and that setting on silence and on a -400 dBFS tail, on the fastest kernel this processor has;
// the default and representative settings once more on the kernel for any processor ("baseline");
// then the tests' plain twin of the kernel. "x_realtime" is how many times faster than real time
// one core runs it. On a shared machine take the best of --benchmark_repetitions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/Kavrel/Support/ProcessorReference.h"
#include "Tests/VSTFramework/Support/TestCore.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 512;
constexpr int kBlocks = 64; // the signal loops over this many blocks

enum Setting { kDefault = 0, kRepresentative = 1, kSilence = 2, kTail = 3 };

struct Instance {
    explicit Instance(int channels) : core(&platform, ChannelConfiguration{channels, channels}) {
        core.SetSampleRate(kRate);
        common = std::make_unique<KavrelEditorCommon>(&core, 2);
        processor = std::make_unique<KavrelProcessor>(&core, common.get(), channels);
        processor->SetSampleRate(kRate, kBlock);
    }
    ~Instance() {
        processor.reset();
        common.reset();
    }
    KavrelWorkspace& ws() { return *common->GetWorkspace(-1); }

    void Representative() {
        // A compressor over three zones.
        const float in[5] = {-60, -45, -30, -15, 0}, out[5] = {-60, -45, -35, -27, -21};
        for (int pass = 0; pass < 6; ++pass)
            for (int k = 0; k < 5; ++k) {
                const int b = pass % 2 ? 4 - k : k;
                ws().SetZoneBoundary(b, false, in[b], true);
                ws().SetZoneBoundary(b, true, out[b], true);
            }
        ws().GetRMSController()->SetValue(1);
        ws().GetLimiterSpeedController()->SetValue(2);
        ws().SetLookAheadTime(0.005f, true);
        for (int i = 0; i < 3; ++i)
            ws().SetKeyFilterEnabled(i, true, true);
    }

    TestPlatform platform;
    TestCore core;
    std::unique_ptr<KavrelEditorCommon> common;
    std::unique_ptr<KavrelProcessor> processor;
};

std::vector<float> Signal(Setting setting, int channel) {
    std::vector<float> v(std::size_t(kBlock) * kBlocks);
    const double scale = setting == kSilence ? 0.0 : setting == kTail ? 1e-20 : 1.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = double(i) / kRate;
        const double swell = 0.5 + 0.45 * std::sin(2 * std::numbers::pi * 3.0 * t);
        v[i] = float(scale * swell *
                     (0.4 * std::sin(2 * std::numbers::pi * (220.0 + 30 * channel) * t) +
                      0.2 * std::sin(2 * std::numbers::pi * 3100.0 * t)));
    }
    return v;
}

void Counters(benchmark::State& state) {
    const double frames = double(state.iterations()) * kBlock;
    state.counters["ns_per_frame"] =
        benchmark::Counter(frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

void BM_Process(benchmark::State& state) {
    const int channels = int(state.range(0));
    const auto setting = Setting(state.range(1));
    const bool baseline = state.range(2) != 0;
    Instance instance(channels);
    if (baseline)
        instance.processor->UseKernel(KavrelBaselineKernel());
    if (setting != kDefault)
        instance.Representative();
    std::vector<std::vector<float>> in, out;
    for (int c = 0; c < channels; ++c) {
        in.push_back(Signal(setting, c));
        out.emplace_back(in.back().size());
    }
    std::vector<float*> inPtr(channels), outPtr(channels);
    int block = 0;
    for (auto _ : state) {
        for (int c = 0; c < channels; ++c) {
            inPtr[c] = in[c].data() + std::size_t(block) * kBlock;
            outPtr[c] = out[c].data() + std::size_t(block) * kBlock;
        }
        instance.processor->Process(inPtr.data(), outPtr.data(), nullptr, kBlock, false);
        benchmark::DoNotOptimize(outPtr[0][kBlock - 1]);
        block = (block + 1) % kBlocks;
    }
    Counters(state);
    static const char* const kNames[] = {"default", "representative", "silence", "tail -400 dBFS"};
    state.SetLabel(std::string(kNames[setting]) + ", " + instance.processor->GetKernel().name);
}
BENCHMARK(BM_Process)
    ->ArgNames({"channels", "setting", "baseline"})
    ->ArgsProduct({{1, 2}, {kDefault, kRepresentative, kSilence, kTail}, {0}})
    ->ArgsProduct({{1, 2}, {kDefault, kRepresentative}, {1}});

// The tests' plain twin on the representative setting, stereo.
void BM_PlainTwin(benchmark::State& state) {
    Instance instance(2);
    instance.Representative();
    ProcessorReference::Settings s = ProcessorReference::Settings::Of(instance.ws(), kRate, 2);
    ProcessorReference::Model model(s);
    const std::vector<float> left = Signal(kRepresentative, 0), right = Signal(kRepresentative, 1);
    std::vector<double> x(2);
    std::size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < kBlock; ++k, i = (i + 1) % left.size()) {
            x[0] = left[i];
            x[1] = right[i];
            benchmark::DoNotOptimize(model.Step(x, 0.0));
        }
    }
    Counters(state);
}
BENCHMARK(BM_PlainTwin);

} // namespace
