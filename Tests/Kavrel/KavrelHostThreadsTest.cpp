// The product as hosts drive it at once: the audio thread processes blocks, an automation thread
// sets transfer-map, key-filter and time parameters, and a third thread polls the host meters.
// Nothing waits for the audio thread, and every block stays finite and within the map's gains.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "Tests/Kavrel/Support/ProductFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

TEST(KavrelHostThreads, AutomationAndMeterPollsWhileProcessing) {
    MetaClassHolder metaClass;
    TestPlatform platform;
    std::unique_ptr<Kavrel> core(static_cast<Kavrel*>(metaClass->CreatePluginCore(&platform, {2, 2})));
    core->SetSampleRate(48000.0f);
    core->SetBlockSize(256);
    const float input = 0.25f;

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::atomic<int> bad{0};
    std::thread audio([&] {
        std::vector<std::vector<float>> in(2, std::vector<float>(256, input)), out(2, std::vector<float>(256));
        float* i[2] = {in[0].data(), in[1].data()};
        float* o[2] = {out[0].data(), out[1].data()};
        while (!done.load()) {
            core->ProcessHostBlock(i, o, 256, false, 0);
            for (const auto& channel : out)
                for (float v : channel)
                    // Any map of levels within -80..0 dB keeps the gain within +-80 dB.
                    if (!std::isfinite(v) || std::fabs(v) > input * 1.0e4f)
                        bad.fetch_add(1);
            blocks.fetch_add(1);
        }
    });
    std::thread meters([&] {
        while (!done.load())
            for (std::uint32_t id : QRBKavrelMetaClass::kMeterIds)
                if (!std::isfinite(core->GetMeterValue(id)))
                    bad.fetch_add(1);
    });

    const std::uint32_t ids[] = {'inz1', 'inz2', 'rat1', 'mxOu', 'kfF2', 'kfg2', 'kfS2', 'atz1', 'rez2'};
    for (int round = 0; round < 300; ++round) {
        for (std::uint32_t id : ids) {
            const ParameterRecord* record = metaClass->GetParameterById(id);
            const float t = float(round % 10) / 9.0f;
            core->SetParameterValue(record, record->mMinimum + t * (record->mMaximum - record->mMinimum));
        }
        const int now = blocks.load();
        while (blocks.load() == now)
            std::this_thread::yield();
    }
    done.store(true);
    audio.join();
    meters.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(blocks.load(), 300);
}
