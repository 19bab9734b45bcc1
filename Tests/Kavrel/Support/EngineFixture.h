#pragma once
// A product instance of the tests' own around the engine: a core that records what it posts to
// the host, the shared editor state with two workspaces and a processor, plus helpers that set
// the transfer map and run signals through the processor.
//
// A test executable that uses it defines the module's meta class factory:
//   QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/Kavrel/Support/WorkspaceMap.h"
#include "Tests/VSTFramework/Support/TestCore.h"

// Offers the side chain, as the product does.
class EngineMetaClass : public TestMetaClass {
public:
    bool HasSideChainInput() override { return true; }
};

// Remembers every post to the host, before the core's own filtering.
class PostingCore : public TestCore {
public:
    using TestCore::TestCore;
    struct Post {
        std::uint32_t id;
        float value;
        bool force;
        bool operator==(const Post&) const = default;
    };
    void PostParameterToHost(std::uint32_t id, float value, bool force) override {
        posts.push_back({id, value, force});
        TestCore::PostParameterToHost(id, value, force);
    }
    std::vector<std::uint32_t> PostedIds() const {
        std::vector<std::uint32_t> ids;
        for (const Post& p : posts)
            ids.push_back(p.id);
        return ids;
    }
    std::vector<Post> posts;
};

// One instance: channels in and out, at a rate.
class Engine {
public:
    explicit Engine(int channels = 2, float rate = 44100.0f)
        : core(&platform, ChannelConfiguration{channels, channels}) {
        core.SetSampleRate(rate);
        common = std::make_unique<KavrelEditorCommon>(&core, 2);
        processor = std::make_unique<KavrelProcessor>(&core, common.get(), channels);
        processor->SetSampleRate(rate, 1024);
        // The engine tests run once more on the kernel for any processor (see cmake).
        if (const char* kernel = std::getenv("THRUMVANE_KERNEL"); kernel && std::strcmp(kernel, "baseline") == 0)
            processor->UseKernel(KavrelBaselineKernel());
    }
    ~Engine() {
        processor.reset();
        common.reset();
    }

    KavrelWorkspace& ws() { return *common->GetWorkspace(-1); }
    int channels() { return core.GetChannelConfiguration().inputs; }
    float rate() { return core.GetSampleRate(); }

    // A new map, silently, then the processor's table and coefficients from it.
    void SetMap(const std::vector<float>& in, const std::vector<float>& out) {
        SetWorkspaceMap(ws(), in, out);
        Refresh();
    }
    void Refresh() {
        processor->RebuildIOMapTables();
        processor->ComputeAttackCoefficients(-1);
        processor->ComputeReleaseCoefficients(-1);
        processor->UpdateLookAheadTarget();
    }
    // Every zone's attack and release, unlinked.
    void SetTimes(float attack, float release) {
        for (int z = 0; z < 5; ++z) {
            ws().GetZoneAttackLinkController(z)->SetValueSilently(0);
            ws().GetZoneReleaseLinkController(z)->SetValueSilently(0);
        }
        for (int z = 0; z < 5; ++z) {
            ws().SetZoneAttack(z, attack, false);
            ws().SetZoneRelease(z, release, false);
        }
        Refresh();
    }

    // Runs per-channel signals through the processor in blocks; returns the outputs.
    std::vector<std::vector<float>> Run(const std::vector<std::vector<float>>& input, int block = 512,
                                        const std::vector<float>* sideChain = nullptr, bool bypass = false) {
        const int n = channels();
        const std::size_t frames = input[0].size();
        std::vector<std::vector<float>> output(n, std::vector<float>(frames));
        std::vector<float*> in(n), out(n);
        for (std::size_t start = 0; start < frames; start += std::size_t(block)) {
            const int count = int(std::min<std::size_t>(std::size_t(block), frames - start));
            for (int c = 0; c < n; ++c) {
                in[c] = const_cast<float*>(input[c].data()) + start;
                out[c] = output[c].data() + start;
            }
            processor->Process(in.data(), out.data(), sideChain ? sideChain->data() + start : nullptr, count, bypass);
        }
        return output;
    }
    // The same signal on every channel.
    std::vector<std::vector<float>> RunAll(const std::vector<float>& signal, int block = 512) {
        return Run(std::vector<std::vector<float>>(channels(), signal), block);
    }

    TestPlatform platform;
    PostingCore core;
    std::unique_ptr<KavrelEditorCommon> common;
    std::unique_ptr<KavrelProcessor> processor;
};

namespace EngineSignals {

inline std::vector<float> Sine(double amplitude, double hz, double rate, std::size_t frames) {
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    return v;
}

inline std::vector<float> Constant(double value, std::size_t frames) {
    return std::vector<float>(frames, float(value));
}

inline double Db(double linear) { return 20.0 * std::log10(linear); }

// Peak magnitude of v[from, to).
inline double Peak(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double p = 0.0;
    for (std::size_t i = from; i < to && i < v.size(); ++i)
        p = std::max(p, std::fabs(double(v[i])));
    return p;
}

// RMS of v[from, to).
inline double Rms(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double s = 0.0;
    for (std::size_t i = from; i < to; ++i)
        s += double(v[i]) * double(v[i]);
    return std::sqrt(s / double(to - from));
}

} // namespace EngineSignals

// The one-pole coefficient of the engine's smoothings, written out from its closed form.
inline double ReferenceDecayCoefficient(double seconds, double rate) {
    const double k = seconds * 0.5 * (1.0 - 1.0 / std::numbers::e) / 0.95;
    return 1.0 - k / (1.0 / rate + k);
}
