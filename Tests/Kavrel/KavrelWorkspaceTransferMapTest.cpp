// The transfer map's value rules. Every expected level below is worked out by hand from the
// rules (spacing, threshold moves along the zone line, ratio modes, Max Out, the host batch).
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Kavrel/Support/WorkspaceFixture.h"

namespace {

using TransferMap = WorkspaceFixture;

TEST_F(TransferMap, BoundariesKeepTheirOrderWithMinimumSpacing) {
    struct Case {
        int boundary;
        bool output;
        float dB, stored;
    } cases[] = {
        {2, false, -35.0f, -29.95f}, // below the boundary under it: 0.05 dB above it
        {2, false, -5.0f, -10.05f},  // above the boundary over it: 0.05 dB under it
        {0, true, 10.0f, -30.05f},   // clamped to 0 dB, then under boundary 1
        {0, false, -95.0f, -80.0f},  // the floor
        {4, true, 5.0f, 0.0f},       // the ceiling
        {3, true, -15.0f, -15.0f},
    };
    for (const auto& c : cases) {
        SetMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
        ws.SetZoneBoundary(c.boundary, c.output, c.dB, true);
        EXPECT_NEAR(ws.GetZoneBoundary(c.boundary, c.output), c.stored, 1e-4)
            << "boundary " << c.boundary << (c.output ? " out " : " in ") << c.dB;
        EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'ioMx', 0}}));
        EXPECT_EQ(lockStates, (std::vector<std::int32_t>{KavrelWorkspace::kEditorLocked}));
        lockStates.clear();
    }
}

TEST_F(TransferMap, InactiveNeighboursDoNotLimitABoundary) {
    ws.SetFirstActiveZone(2, false);
    ws.SetZoneBoundary(2, false, -35.0f, false);
    EXPECT_FLOAT_EQ(ws.GetZoneBoundary(2, false), -35.0f); // boundary 1 at -30 is inactive
}

TEST_F(TransferMap, MaxOutShiftsEveryActiveOutputWithinTheRange) {
    struct Case {
        int first;
        float maxOut;
        std::initializer_list<float> out;
    } cases[] = {
        {0, -6.0f, {-46, -36, -26, -16, -6}},
        {0, -60.0f, {-80, -70, -60, -50, -40}}, // the lowest level stops at the floor
        {0, 5.0f, {-40, -30, -20, -10, 0}},     // already at the ceiling
        {2, -6.0f, {-40, -30, -26, -16, -6}},   // inactive levels stay
        {2, -75.0f, {-40, -30, -80, -70, -60}},
    };
    for (const auto& c : cases) {
        ws.SetFirstActiveZone(c.first, false);
        SetMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
        ws.SetMaxOut(c.maxOut, true);
        ExpectMap({-40, -30, -20, -10, 0}, c.out);
        EXPECT_EQ(CountHeard('ioMx'), 1) << c.maxOut;
    }
}

struct ThresholdCase {
    const char* what;
    std::initializer_list<float> in0, out0;
    int boundary;
    float dB;
    bool keep;
    std::initializer_list<float> in, out;
};

TEST_F(TransferMap, ThresholdMovesAlongTheZoneLineAndKeepsTheZoneBelowsRatio) {
    const ThresholdCase cases[] = {
        {"equal ratios above and below",
         {-40, -30, -20, -10, 0},
         {-40, -30, -20, -15, -10},
         3,
         -14.0f,
         false,
         {-40, -30, -20, -14, 0},
         {-40, -30, -20, -17, -10}},
        {"2:1 over 1:1: the levels below shift by 3 dB",
         {-40, -30, -20, -10, 0},
         {-40, -30, -20, -10, -5},
         3,
         -16.0f,
         false,
         {-40, -30, -20, -16, 0},
         {-37, -27, -17, -13, -5}},
        {"the same, keeping the gain below the map",
         {-40, -30, -20, -10, 0},
         {-40, -30, -20, -10, -5},
         3,
         -16.0f,
         true,
         {-40, -30, -20, -16, 0},
         {-40, -30, -20, -16, -8}},
        {"first boundary of a 2:1 zone with keep: out - in stays 5 dB",
         {-40, -30, -20, -10, 0},
         {-35, -30, -20, -10, 0},
         0,
         -50.0f,
         true,
         {-50, -30, -20, -10, 0},
         {-45, -35, -25, -15, -5}},
        {"limited by the boundary above",
         {-40, -30, -20, -10, 0},
         {-40, -30, -20, -10, 0},
         2,
         -2.0f,
         false,
         {-40, -30, -10.05f, -10, 0},
         {-40, -30, -10.05f, -10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetMap(c.in0, c.out0);
        ws.SetZoneThreshold(c.boundary, c.dB, true, c.keep);
        ExpectMap(c.in, c.out);
        EXPECT_EQ(CountHeard('ioMx'), 1);
    }
}

TEST_F(TransferMap, ThresholdMovesTheOutputsBelowByOneAmount) {
    // Zone 3 at 1:1 over zone 2 at 2:1. Raising boundary 3 by D = 8 along zone 3's line puts
    // it at (-2, -12); zone 2 keeps 2:1, so out[2] = -12 + (-20 + 10 - 8) / 2 = -21, and every
    // lower output follows by s = -21 - (-25) = 4.
    SetMap({-40, -30, -20, -10, 0}, {-45, -35, -25, -20, -10});
    ws.SetZoneThreshold(3, -2.0f, false, false);
    ExpectMap({-40, -30, -20, -2, 0}, {-41, -31, -21, -12, -10});

    // Zone 3 at 2:1 over zone 2 at 1:1: lowering boundary 3 stops 0.05 dB above boundary 2
    // (D = -9.95): out[3] = -45 - 9.95 / 2 = -49.975, out[2] = -49.975 + (-20 + 10 + 9.95)
    // = -50.025, s = 4.975.
    SetMap({-40, -30, -20, -10, 0}, {-75, -65, -55, -45, -40});
    ws.SetZoneThreshold(3, -30.0f, false, false);
    ExpectMap({-40, -30, -20, -19.95f, 0}, {-70.025f, -60.025f, -50.025f, -49.975f, -40});
}

TEST_F(TransferMap, ThresholdOfAZoneWithNoRoomBelowStopsAtTheFloor) {
    // Zone 2 at 1:1 reaching out[0] = -78; zone 3 at 2:1. Raising boundary 3 by D lowers the
    // outputs below by D / 2 (zone 3's line rises by D / 2, zone 2 keeps 1:1 and loses D):
    // s = D / 2 - D = -D / 2, so out[0] hits -80 at D = 4: P = -6.
    SetMap({-40, -30, -20, -10, 0}, {-78, -68, -58, -48, -43});
    // r = 10 / 5 = 2, rb = 1, y = -2:
    // D = ((-2 - 58 + 48) - (-10)) / (0.5 - 1) = (-2) / (-0.5) = 4 -> P = -6.
    ws.SetZoneThreshold(3, -1.0f, false, false);
    ExpectMap({-40, -30, -20, -6, 0}, {-80, -70, -60, -46, -43});
}

struct RatioCase {
    const char* what;
    std::initializer_list<float> out0;
    int zone;
    float ratio;
    int mode;
    int usedMode;
    std::initializer_list<float> out;
};

TEST_F(TransferMap, RatioModesMoveTheLevelsAboveOrBelowTheZone) {
    const RatioCase cases[] = {
        {"mode 0, steeper: zone 1 to 2:1 lowers boundary 2 and everything above",
         {-40, -30, -20, -10, 0},
         1,
         2.0f,
         0,
         0,
         {-40, -30, -25, -15, -5}},
        {"mode 0, flatter: zone 1 back to 1:1 raises the top first, then those between",
         {-40, -30, -25, -15, -5},
         1,
         1.0f,
         0,
         0,
         {-40, -30, -20, -10, 0}},
        {"mode 1, steeper: zone 2 to 4:1 raises its lower boundary and everything below",
         {-40, -30, -20, -10, 0},
         2,
         4.0f,
         1,
         1,
         {-32.5f, -22.5f, -12.5f, -10, 0}},
        {"mode 1, flatter: zone 3 to 1:1 lowers the first level and the levels up to zone 3",
         {-35, -25, -15, -5, 0},
         3,
         1.0f,
         1,
         1,
         {-40, -30, -20, -10, 0}},
        {"ratio above 40 is 40", {-40, -30, -20, -10, 0}, 2, 100.0f, 0, 0, {-40, -30, -20, -19.75f, -9.75f}},
        {"no room above: 0.5:1 on a 2:1 zone under a 0 dB top retries below and says so",
         {-35, -25, -15, -5, 0},
         3,
         0.5f,
         0,
         1,
         {-50, -40, -30, -20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetMap({-40, -30, -20, -10, 0}, c.out0);
        EXPECT_EQ(ws.SetZoneRatio(c.zone, c.ratio, c.mode, true), c.usedMode);
        ExpectMap({-40, -30, -20, -10, 0}, c.out);
        EXPECT_NEAR(ws.GetZoneRatio(c.zone), std::min(c.ratio, 40.0f), 1e-3);
        EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'ioMx', 0}}));
    }
}

TEST_F(TransferMap, FirstActiveZoneMendsAZoneOutsideTheRatioRange) {
    // Zone 2 at 60:1: in 10 dB, out 1/6 dB.
    SetMap({-40, -30, -20, -10, 0}, {-40, -30, -10.1666667f, -10, 0});
    ws.SetFirstActiveZone(2, true);
    EXPECT_EQ(ws.GetFirstActiveZone(), 2);
    EXPECT_NEAR(ws.GetZoneBoundary(2, false), -16.0f, 1e-4); // 6 dB below boundary 3, ratio 1
    EXPECT_NEAR(ws.GetZoneBoundary(2, true), -16.0f, 1e-4);
    EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'actz', 0}, {'ioMx', 0}}));

    // Near the floor the mended zone is shorter: boundary 3 at -77 leaves 3 dB.
    SetMap({-80, -79.9f, -79.5f, -77, 0}, {-80, -79.9f, -77.05f, -77, -20}); // 2.5 in / 0.05 out
    ws.SetFirstActiveZone(2, false);
    EXPECT_NEAR(ws.GetZoneBoundary(2, false), -80.0f, 1e-4);
    EXPECT_NEAR(ws.GetZoneBoundary(2, true), -80.0f, 1e-4);

    // A zone within range is left alone; an index past zone 3 is zone 3.
    SetMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
    ws.SetFirstActiveZone(9, false);
    EXPECT_EQ(ws.GetFirstActiveZone(), 3);
    ExpectMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
}

KavrelWorkspace::CurveValues Curve(float first, float maxOut, float outG, float outA) {
    // Boundaries 3..0 from 'inz1'..'inz4'; zone 3 ('rat1') at 2:1, the others at 1:1.
    return {{'inz1', -10}, {'inz2', -20}, {'inz3', -30},    {'inz4', -40},   {'inz5', 0},    {'rat1', 2},   {'rat2', 1},
            {'rat3', 1},   {'rat4', 1},   {'mxOu', maxOut}, {'1stZ', first}, {'outG', outG}, {'outA', outA}};
}

TEST_F(TransferMap, HostBatchBuildsTheMapFromThresholdsAndRatios) {
    ASSERT_TRUE(ws.ApplyQueuedCurve(Curve(0, -6, 3, 0)));
    // out[4] = -6; out[3] = -6 + (-10 - 0) / 2 = -11; then 10 dB steps at 1:1.
    ExpectMap({-40, -30, -20, -10, 0}, {-41, -31, -21, -11, -6});
    EXPECT_NEAR(20.0 * std::log10(ws.GetOutputGain()), 3.0, 1e-4);
    EXPECT_TRUE(heard.empty()); // the host path announces nothing

    // With automatic gain the output gain becomes Max In - Max Out.
    ASSERT_TRUE(ws.ApplyQueuedCurve(Curve(1, -9, 3, 1)));
    EXPECT_EQ(ws.GetFirstActiveZone(), 1);
    EXPECT_TRUE(ws.IsAutoOutGainOn());
    EXPECT_NEAR(20.0 * std::log10(ws.GetOutputGain()), 9.0, 1e-4);
}

TEST_F(TransferMap, HostBatchWithCrossedThresholdsResetsTheMapOnly) {
    auto values = Curve(0, -6, 6, 1);
    values['inz1'] = -25; // Zone 1's threshold under Zone 2's
    const std::uint32_t version = ws.GetIOMapVersion();
    EXPECT_FALSE(ws.ApplyQueuedCurve(values));
    ExpectMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
    EXPECT_FLOAT_EQ(ws.GetOutputGain(), 1.0f);
    EXPECT_FALSE(ws.IsAutoOutGainOn());
    EXPECT_NE(ws.GetIOMapVersion(), version);

    // Crossed levels below the first active boundary are not checked.
    values['inz1'] = -10;
    values['inz4'] = -25; // boundary 0 above boundary 1
    values['1stZ'] = 2;
    EXPECT_TRUE(ws.ApplyQueuedCurve(values));
    EXPECT_FLOAT_EQ(ws.GetZoneBoundary(0, false), -25.0f);
}

TEST_F(TransferMap, IncompleteOrBrokenHostBatchChangesNoLevel) {
    SetMap({-50, -40, -30, -20, -5}, {-50, -40, -30, -20, -5});
    auto values = Curve(0, -6, 3, 0);
    values.erase('outA');
    const std::uint32_t version = ws.GetIOMapVersion();
    EXPECT_FALSE(KavrelWorkspace::HasCompleteCurve(values));
    EXPECT_FALSE(ws.ApplyQueuedCurve(values));
    ExpectMap({-50, -40, -30, -20, -5}, {-50, -40, -30, -20, -5});
    EXPECT_EQ(ws.GetIOMapVersion(), version + 1);

    auto nan = Curve(0, -6, 3, 0);
    nan['rat2'] = NAN; // a level comes out NaN: treated as out of order
    EXPECT_FALSE(ws.ApplyQueuedCurve(nan));
    ExpectMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
}

TEST_F(TransferMap, BoundaryRangeKeepsNeighbouringZonesWithinTheRatioLimits) {
    struct Case {
        int boundary;
        bool output;
        int linkMode;
        float lower, upper;
    } cases[] = {
        // Alone: zone 2 may not pass 40:1 (out 0.25 dB under its top), zone 1 likewise.
        {2, true, 0, -29.75f, -10.25f},
        // Inputs: zone 2 at 0.2:1 when in[2] = -12, zone 1 at 0.2:1 when in[2] = -28.
        {2, false, 0, -28.0f, -12.0f},
        // Everything moves with it: up to where the top reaches 0, down to where the first
        // reaches -80.
        {2, true, 2, -60.0f, -20.0f},
        // The levels above move with it: only zone 1 limits.
        {2, true, 1, -29.75f, -20.0f},
        // The levels below move with it: only zone 2 limits.
        {2, true, -1, -60.0f, -10.25f},
    };
    for (const auto& c : cases) {
        const auto range = ws.GetBoundaryRange(c.boundary, c.output, c.linkMode);
        EXPECT_NEAR(range.first, c.lower, 1e-4) << "link mode " << c.linkMode << (c.output ? " out" : " in");
        EXPECT_NEAR(range.second, c.upper, 1e-4) << "link mode " << c.linkMode << (c.output ? " out" : " in");
    }
}

TEST_F(TransferMap, ShiftRangeOfAThresholdHandle) {
    struct Case {
        int boundary, linkMode;
        float lower, upper;
    } cases[] = {
        {2, 0, -29.95f, -10.05f}, // unity: the spacing to both neighbours
        {3, 2, -50.0f, -10.0f},   // all move: top at 0 dB, first may drop 40 dB
        {3, -1, -50.0f, -0.05f},
    };
    for (const auto& c : cases) {
        const auto range = ws.GetBoundaryShiftRange(c.boundary, c.linkMode);
        EXPECT_NEAR(range.first, c.lower, 1e-4) << c.boundary << " mode " << c.linkMode;
        EXPECT_NEAR(range.second, c.upper, 1e-4) << c.boundary << " mode " << c.linkMode;
    }
    // Zone 3 at 2:1 (line out = -10 + in / 2) over zone 2 at 10:7: moving down along the line
    // zone 2 reaches 0.2:1 at in = (-22 + 100 + 10) / (0.5 - 5) = -19.5556.
    SetMap({-40, -30, -20, -10, 0}, {-40, -30, -22, -15, -10});
    const auto range = ws.GetBoundaryShiftRange(3, 0);
    EXPECT_NEAR(range.first, -88.0f / 4.5f, 1e-4);
    EXPECT_NEAR(range.second, -0.05f, 1e-4);
}

TEST_F(TransferMap, NeighbourhoodOfTheEnds) {
    ws.SetFirstActiveZone(1, false);
    const auto top = ws.GetBoundaryNeighbourhood(4);
    EXPECT_FLOAT_EQ(top.inAbove, 1.0f);
    EXPECT_FLOAT_EQ(top.outAbove, 1.0f);
    EXPECT_FLOAT_EQ(top.ratio, 1.0f);
    const auto first = ws.GetBoundaryNeighbourhood(1);
    EXPECT_FLOAT_EQ(first.inBelow, 1.0f);
    EXPECT_FLOAT_EQ(first.ratioBelow, -1.0f);
    EXPECT_FLOAT_EQ(first.inAbove, -20.0f);
}

} // namespace
