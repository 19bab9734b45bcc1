// The product as a host drives it from three threads at once: the audio thread processes blocks,
// the host's automation thread sweeps every parameter through its host path, and the editor's
// thread runs its sync pass, saves and loads chunks and switches between A and B. Nothing waits
// for the audio thread, and every block stays finite.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "Tests/Kavrel/Support/ProductFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

constexpr int kFrames = 256;

// A host as hosts are: it takes parameter posts and latency from whichever thread sends them.
class ThreadedHost : public PluginPlatform {
public:
    const std::string& GetHostName() override { return mName; }
    void SetLatency(int samples) override { latency.store(samples); }
    void SetLatencyAndNotifyHost(int samples) override { latency.store(samples); }
    bool IsEditorOpen() override { return false; }
    void SendParameterToHost(int, float) override { sent.fetch_add(1); }

    std::atomic<int> latency{0};
    std::atomic<int> sent{0};

private:
    const std::string mName = "Threaded Host";
};

class KavrelAutomationThreads : public ProductFixture {
protected:
    KavrelAutomationThreads() {
        core.reset(static_cast<Kavrel*>(metaClass->CreatePluginCore(&host, {2, 2})));
        core->SetSampleRate(48000.0f);
        core->SetBlockSize(kFrames);
    }
    ~KavrelAutomationThreads() override { core.reset(); }

    // Blocks until the audio thread has finished at least one more block.
    void AwaitBlock() {
        const int now = blocks.load();
        while (blocks.load() == now && !done.load())
            std::this_thread::yield();
    }

    ThreadedHost host;
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::atomic<int> bad{0};
};

TEST_F(KavrelAutomationThreads, EveryParameterAutomatedWhileChunksAndWorkspacesChange) {
    const int count = metaClass->GetNumParameters();
    ASSERT_EQ(count, 57);
    const float input = 0.25f;

    std::thread audio([&] {
        std::vector<std::vector<float>> in(2, std::vector<float>(kFrames, input)), out(2, std::vector<float>(kFrames));
        float* i[2] = {in[0].data(), in[1].data()};
        float* o[2] = {out[0].data(), out[1].data()};
        while (!done.load()) {
            core->ProcessHostBlock(i, o, kFrames, false, 0);
            for (const auto& channel : out)
                for (float v : channel)
                    // Gains stay within +-36.5 dB in and out and the map's +-80 dB; the key
                    // audition passes at most the key's +-20 dB gain and filters.
                    if (!std::isfinite(v) || std::fabs(v) > 1.0e6f)
                        bad.fetch_add(1);
            blocks.fetch_add(1);
        }
    });

    // The editor's thread: its sync pass, a chunk out and back in, and A/B.
    std::atomic<int> editorRounds{0};
    std::thread editor([&] {
        CentralController* selector = core->GetEditorCommon()->GetWorkspaceSelector();
        for (int round = 0; !done.load(); ++round) {
            core->SyncParametersToEditor();
            void* data = nullptr;
            const int size = core->GetChunk(&data, false);
            if (size > 0)
                core->SetChunk(static_cast<const char*>(data), size, false);
            if (round % 3 == 0)
                selector->SetValue(1 - selector->GetValue());
            editorRounds.fetch_add(1);
            AwaitBlock();
        }
    });

    // The host's automation thread: every parameter, by id, over the middle of its range (sweeps
    // into the ends pile map levels up on the -80 dB floor, which is no question of threads).
    for (int round = 0; round < 40; ++round) {
        for (int index = 0; index < count; ++index) {
            const ParameterRecord* record = metaClass->GetParameterByIndex(index);
            const float t = 0.2f + 0.6f * float((round + index) % 9) / 8.0f;
            core->SetParameterValue(Record(record->mId), record->mMinimum + t * (record->mMaximum - record->mMinimum));
        }
        AwaitBlock();
    }
    while (editorRounds.load() < 20)
        std::this_thread::yield();
    done.store(true);
    audio.join();
    editor.join();

    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(blocks.load(), 40);
    // The map that the threads left is still one map: its active levels rise, in and out.
    KavrelWorkspace& map = ws();
    for (int b = map.GetFirstActiveZone() + 1; b <= map.GetTopBoundary(); ++b) {
        EXPECT_GE(map.GetZoneBoundary(b, false), map.GetZoneBoundary(b - 1, false)) << b;
        EXPECT_GE(map.GetZoneBoundary(b, true), map.GetZoneBoundary(b - 1, true)) << b;
    }
}

} // namespace
