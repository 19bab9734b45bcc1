// A host change of the look-ahead, with no editor open: the host is told the latency at once,
// and it is the delay the audio gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Kavrel/Source/KavrelProcessor.h"
#include "Tests/Kavrel/Support/ProductFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

class KavrelHostLatencyTest : public ProductFixture {
protected:
    // Where an impulse comes out once the look-ahead has settled.
    int MeasuredDelay() {
        Run(*core, std::vector<float>(std::size_t(core->GetSampleRate() * 0.05f), 0.0f));
        std::vector<float> impulse(4096, 0.0f);
        impulse[0] = 0.5f;
        const std::vector<float> out = Run(*core, impulse);
        return int(
            std::max_element(out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
            out.begin());
    }
};

TEST_F(KavrelHostLatencyTest, LookAheadFromTheHostSetsTheLatencyToTheRealDelay) {
    const float maximum = Record('look')->mMaximum;
    struct Case {
        float rate;
        float seconds;
    };
    // The longest look-ahead is where the delay line's length bounds the delay.
    for (const Case c : {Case{44100.0f, 0.004f}, Case{48000.0f, 0.0025f}, Case{44100.0f, maximum},
                         Case{96000.0f, maximum}, Case{44100.0f, 0.0f}}) {
        core->SetSampleRate(c.rate);
        core->SetBlockSize(512);
        const int notices = platform.latencyNotices;
        HostSets('look', c.seconds, false);
        EXPECT_GT(platform.latencyNotices, notices) << c.rate << " " << c.seconds;
        const int wanted = int(double(c.rate) * double(c.seconds));
        EXPECT_LE(platform.latency, wanted);
        EXPECT_GE(platform.latency, wanted - 8) << "at most a few samples short";
        EXPECT_EQ(platform.latency, MeasuredDelay()) << c.rate << " " << c.seconds;
    }
}

} // namespace
