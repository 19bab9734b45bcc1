// ThrumvaneRTAS driven through the host model as a careless host would, in a process with its
// own global allocation operators (Tests/Process): oversize and damaged saved settings, with
// the memory they take measured by the process's own allocator.
#include <cstdio>

#include "Tests/Process/ThreadAllocations.h"
#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"

using ThrumvaneRTASHostileHost = ThrumvaneHost;

TEST_F(ThrumvaneRTASHostileHost, OversizeSettingsLoadInBoundedMemory) {
    constexpr std::size_t kMiB = 1u << 20;
    std::unique_ptr<PtInstance> original = Instance(Thrumvane::kStereoType);
    Set(*original, 'inGn', "3");
    std::vector<unsigned char> saved = original->SaveSettings();
    ASSERT_FALSE(saved.empty());
    // The chunk's bytes go on far past its settings.
    saved.resize(saved.size() + 64 * kMiB, 0);

    std::unique_ptr<PtInstance> restored = Instance(Thrumvane::kStereoType);
    std::int32_t result = 0;
    const std::size_t peak = PeakAllocatedDuring([&] { result = restored->RestoreSettings(saved); });
    std::printf("restoring %zu bytes of settings: peak %.1f MiB\n", saved.size(), double(peak) / kMiB);
    EXPECT_LT(peak, 2 * saved.size() + 4 * kMiB);
    if (result == 0) {
        EXPECT_EQ(restored->GetValue(Thrumvane::ControlOf('inGn')), original->GetValue(Thrumvane::ControlOf('inGn')));
    }
}

TEST_F(ThrumvaneRTASHostileHost, RefusedSettingsLeaveNothingBehind) {
    constexpr int kRefusals = 100000;
    std::unique_ptr<PtInstance> instance = Instance(Thrumvane::kStereoType);
    const std::vector<unsigned char> saved = instance->SaveSettings();
    const std::vector<unsigned char> damaged(saved.begin(), saved.begin() + std::ptrdiff_t(saved.size() / 2));
    ASSERT_NE(instance->RestoreSettings(damaged), 0);
    const std::size_t before = AllocatedBytes();
    const std::size_t peak = PeakAllocatedDuring([&] {
        for (int i = 0; i < kRefusals; ++i)
            instance->RestoreSettings(damaged);
    });
    const std::size_t kept = AllocatedBytes() > before ? AllocatedBytes() - before : 0;
    std::printf("%d refused settings: %zu bytes kept, peak %zu bytes\n", kRefusals, kept, peak);
    EXPECT_LT(kept, 4096u);
    EXPECT_LT(peak, 64u * 1024u);
}
