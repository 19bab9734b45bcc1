// Zones that become active again take their place below the active map, however many at once:
// levels left from an earlier map must not make the map fall.
#include <gtest/gtest.h>

#include "Tests/Kavrel/Support/WorkspaceFixture.h"

namespace {

class KavrelWorkspaceFirstZone : public WorkspaceFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(KavrelWorkspaceFirstZone, ReactivatedZonesRiseBelowTheMap) {
    const auto [from, to] = GetParam();
    SetMap({-60, -50, -40, -30, 0}, {-60, -50, -40, -30, 0});
    ws.SetFirstActiveZone(from, false);
    // The active map moves down past the levels that the inactive boundaries keep.
    ws.SetZoneBoundary(from, true, -70.0f, false);
    ws.SetZoneBoundary(from, false, -20.0f, false);
    ASSERT_FLOAT_EQ(ws.GetZoneBoundary(from, true), -70.0f);
    const float in = ws.GetZoneBoundary(from, false);

    ws.SetFirstActiveZone(to, false);
    EXPECT_EQ(ws.GetFirstActiveZone(), to);
    for (int b = to + 1; b <= ws.GetTopBoundary(); ++b) {
        EXPECT_GT(ws.GetZoneBoundary(b, false), ws.GetZoneBoundary(b - 1, false)) << "input below boundary " << b;
        EXPECT_GT(ws.GetZoneBoundary(b, true), ws.GetZoneBoundary(b - 1, true)) << "output below boundary " << b;
    }
    // The zone next below the old map gets ratio 1 over 6 dB, as a one-step change gives it.
    EXPECT_NEAR(ws.GetZoneBoundary(from - 1, false), in - 6.0f, 1e-4f);
    EXPECT_NEAR(ws.GetZoneBoundary(from - 1, true), -76.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Jumps, KavrelWorkspaceFirstZone,
                         ::testing::Values(std::pair{3, 2}, std::pair{3, 1}, std::pair{3, 0}, std::pair{2, 0}));

} // namespace
