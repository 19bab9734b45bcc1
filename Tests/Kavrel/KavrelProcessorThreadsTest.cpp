// The audio thread processes while the editor's thread changes the transfer curve, the zone
// times and a key filter: the processor only ever sees whole curves (one of the two the editor
// switches between), never waits, and its meters are read meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Tests/Kavrel/Support/EngineFixture.h"
#include "VSTFramework/Source/MeterTap.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using namespace EngineSignals;

TEST(ProcessorThreads, EditsWhileProcessingNeverTearTheCurve) {
    Engine e(2);
    e.ws().SetKeyFilterEnabled(1, true, true); // parametric at 0 dB: flat whatever its frequency
    const double input = 0.3;                  // -10.46 dB
    e.RunAll(Constant(input, 44100));          // gains settled on the unity curve
    // The compressor gives -10.46 dB zone 3 at 15:6: -25.18 dB out; the unity curve 0 dB gain.
    const double lowest = input * std::pow(10.0, (-27.0 + (Db(input) + 15.0) / 2.5 - Db(input)) / 20.0);

    std::atomic<bool> done{false};
    std::atomic<int> outside{0};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        const std::vector<float> block = Constant(input, 256);
        std::vector<std::vector<float>> out(2, std::vector<float>(256));
        float* in[2] = {const_cast<float*>(block.data()), const_cast<float*>(block.data())};
        float* o[2] = {out[0].data(), out[1].data()};
        while (!done.load()) {
            e.processor->Process(in, o, nullptr, 256, false);
            for (int c = 0; c < 2; ++c)
                for (float v : out[c])
                    if (!(v >= lowest * 0.99 && v <= input * 1.001))
                        outside.fetch_add(1);
            blocks.fetch_add(1);
        }
    });

    MeterTap* tap = e.common->GetOutputMeter(0)->CreateTap();
    for (int round = 0; round < 200; ++round) {
        {
            IOMapChangeGuard guard(e.ws());
            if (round % 2 == 0)
                SetWorkspaceMap(e.ws(), {-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
            else
                e.ws().ResetTransferCurve(false);
        }
        e.ws().SetZoneAttack(round % 5, 0.001f + 0.0001f * float(round % 7), true);
        e.ws().SetZoneRelease(round % 5, 0.05f + 0.01f * float(round % 3), true);
        e.ws().SetKeyFilterFreq(1, 500.0f + 10.0f * float(round), true);
        (void)tap->ReadLinear();
        // Every edit overlaps a block at least.
        const int now = blocks.load();
        while (blocks.load() == now)
            std::this_thread::yield();
    }
    // Let the audio thread see the last curve.
    const int seen = blocks.load();
    while (blocks.load() < seen + 4)
        std::this_thread::yield();
    done.store(true);
    audio.join();
    tap->Release();
    delete tap;
    EXPECT_EQ(outside.load(), 0);
    EXPECT_GT(blocks.load(), 4);
}

} // namespace
