/*
 * Runs one core from three threads at once: one sets a parameter as host automation does, one
 * processes audio, and the main thread syncs controls and posts another parameter. QuietCore and
 * QuietPlatform replace the recording hooks with atomics or with fields that a single thread uses,
 * so that their bookkeeping adds no race of its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Tests/VSTFramework/Support/TestCore.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

// The product of the tests keeps its bookkeeping per thread: the host thread applies, the UI
// thread syncs and posts, the audio thread processes.
class QuietCore : public TestCore {
public:
    using TestCore::TestCore;
    bool ApplyParameterValue(const ParameterRecord*, float value) override {
        lastApplied.store(value, std::memory_order_relaxed);
        return true;
    }
    void SyncControlsFromParameter(const ParameterRecord*, float value) override {
        lastSynced = value;
        ++syncs;
    }
    void ProcessAudio(float**, float** out, int frames, BypassState) override {
        for (int i = 0; i < frames; ++i)
            out[0][i] = out[1][i] = 0.0f;
    }
    std::atomic<float> lastApplied{0.0f};
    float lastSynced = 0.0f;
    int syncs = 0;
};

class QuietPlatform : public TestPlatform {
public:
    void SendParameterToHost(int, float) override { sends.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> sends{0};
};

TEST(PluginCoreThreadsTest, HostAutomationEditorPassAndAudioRunTogether) {
    QuietPlatform platform;
    QuietCore core(&platform, {2, 2});
    const ParameterRecord* gain = core.GetPluginMetaClass()->GetParameterById('inGn');
    std::atomic<bool> hostDone{false};

    std::thread host([&] {
        // Values run from -24 to 23 and the last pass gives 7, so the 12.0 set afterwards can be
        // told from it.
        for (int i = 0; i < 20000; ++i)
            core.SetParameterValue(gain, static_cast<float>(i % 48) - 24.0f);
        core.SetParameterValue(gain, 12.0f);
        // Raised only after the final value is set; both other loops run until they see it.
        hostDone = true;
    });
    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        float* out[2] = {left.data(), right.data()};
        while (!hostDone)
            core.ProcessHostBlock(nullptr, out, 256, false, 0);
    });
    // The UI thread: sync passes and posts of another parameter.
    for (int i = 0; !hostDone; ++i) {
        core.SyncParametersToEditor();
        core.PostParameterToHost('rat1', static_cast<float>(i % 10) + 1.0f, false);
    }
    host.join();
    audio.join();
    // The 12.0 may have come after the loop's last sync pass. This one, made when the other
    // threads have ended, must pick it up.
    core.SyncParametersToEditor();
    EXPECT_EQ(core.lastApplied.load(), 12.0f);
    EXPECT_EQ(core.lastSynced, 12.0f);
    EXPECT_GT(core.syncs, 0);
}

} // namespace
