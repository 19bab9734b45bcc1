// ThrumvaneRTAS changed only by the host's controls, with no view ever open, sounds as a fresh
// instance restored from the saved document does, and the document gives back every value.
#include <random>
#include <string>

#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"

using ThrumvaneRTASHostChangeSound = ThrumvaneHost;

namespace {

// A tone stepping through levels from above full scale to far below every threshold.
std::vector<float> SteppedTone() {
    std::vector<float> x;
    for (double dB : {-3.0, -45.0, -12.0, -70.0, -25.0, 3.0, -55.0, -8.0, -35.0})
        for (int i = 0; i < 2400; ++i)
            x.push_back(float(std::pow(10.0, dB / 20.0) * std::sin(0.0712 * double(x.size()))));
    return x;
}

} // namespace

TEST_F(ThrumvaneRTASHostChangeSound, RandomControlChangesSoundTheSameRestoredFromTheDocument) {
    std::mt19937 random(5102);
    std::vector<std::int32_t> controls;
    for (std::uint32_t id : Thrumvane::ParameterIds())
        // The zone just below Max In keeps its links: the top zone's times have no control of
        // their own, and only then does the document's record of the others say what they are.
        if (id != 'aLk1' && id != 'rLk1')
            controls.push_back(Thrumvane::ControlOf(id));
    const std::vector<std::vector<float>> input(2, SteppedTone());
    for (int sequence = 0; sequence < 40; ++sequence) {
        std::unique_ptr<PtInstance> original = Instance(Thrumvane::kStereoType);
        std::string edits;
        const int length = 1 + int(random() % 24);
        for (int k = 0; k < length; ++k) {
            const std::int32_t control = controls[random() % controls.size()];
            const std::int32_t value = std::int32_t(random() % (std::uint32_t(PlugInLib::kControlValueMax) + 1u));
            ASSERT_EQ(original->SetValue(control, value), 0);
            edits += std::to_string(control) + "=" + std::to_string(value) + " ";
        }
        std::unique_ptr<PtInstance> restored = Instance(Thrumvane::kStereoType);
        ASSERT_EQ(restored->RestoreSettings(original->SaveSettings()), 0);
        // To the rounding of a control position through the value it stands for.
        for (std::uint32_t id : Thrumvane::ParameterIds())
            EXPECT_NEAR(restored->GetValue(Thrumvane::ControlOf(id)), original->GetValue(Thrumvane::ControlOf(id)), 256)
                << Thrumvane::ControlOf(id) << ": " << edits;
        std::vector<std::vector<float>> before, after;
        ASSERT_GT(original->ProcessInBlocks(input, before, nullptr, 512), 0);
        ASSERT_GT(restored->ProcessInBlocks(input, after, nullptr, 512), 0);
        double largest = 0.0;
        for (std::size_t i = 0; i < before[0].size() && i < after[0].size(); ++i)
            largest = std::max(largest, std::fabs(double(before[0][i]) - double(after[0][i])));
        // The document holds control positions, not the values: a value the module moved and told
        // the host comes back rounded to its position, which the sound may show far below -60 dB.
        EXPECT_LT(largest, 1e-3) << edits;
    }
}
