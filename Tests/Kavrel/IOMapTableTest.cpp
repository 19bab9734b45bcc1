// The processor's curve table: what it holds for a workspace, and how its three slots rotate.
#include <gtest/gtest.h>

#include "Kavrel/Source/IOMapTableSlots.h"
#include "Tests/Kavrel/Support/WorkspaceFixture.h"

namespace {

using CurveTable = WorkspaceFixture;

TEST_F(CurveTable, HoldsTheActiveBoundariesWithSlopesAndTheGainBelow) {
    // Zone 2 at 4:1 (10 in, 2.5 out), zone 3 at 0.5:1 (10 in, 20 out).
    SetMap({-40, -30, -20, -10, 0}, {-60, -50, -32.5f, -30, -10});
    ws.SetFirstActiveZone(2, false);
    IOMapTable table;
    table.FillFrom(ws);
    const float floor = -1000.0f;
    const float in[6] = {floor, floor, -20, -10, 0, floor};
    const float out[6] = {floor, floor, -32.5f, -30, -10, floor};
    const float slopes[6] = {1.0f, 1.0f, 1.0f, 0.25f, 2.0f, 1.0f}; // zone z at z + 1; top zone 1:1
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(table.in[i], in[i]) << i;
        EXPECT_FLOAT_EQ(table.out[i], out[i]) << i;
        EXPECT_FLOAT_EQ(table.slopes[i], slopes[i]) << i;
    }
    EXPECT_FLOAT_EQ(table.gainBelow, -12.5f);
    EXPECT_EQ(table.firstActiveZone, 2);

    // The top zone takes zone 3's slope when it follows the zone below.
    ws.GetTopZoneRatioExtController()->SetValue(1);
    table.FillFrom(ws);
    EXPECT_FLOAT_EQ(table.slopes[5], 2.0f);
}

TEST(CurveTableSlots, RotateThroughTheSlotsNeitherInUseNorLatest) {
    IOMapTableSlots slots;
    int generation = 0;
    auto publish = [&] { slots.Write([&](IOMapTable& t) { t.gainBelow = float(++generation); }); };
    bool changed = false;

    EXPECT_EQ(slots.GetLatestIndex(), 0);
    EXPECT_EQ(slots.GetInUseIndex(), 0);
    publish(); // as at construction: attaching to the workspace, then the sample rate
    EXPECT_EQ(slots.GetLatestIndex(), 1);
    publish(); // two rebuilds without a block publish two different slots
    EXPECT_EQ(slots.GetLatestIndex(), 2);

    const IOMapTable& first = slots.TakeLatest(changed);
    EXPECT_TRUE(changed);
    EXPECT_FLOAT_EQ(first.gainBelow, 2.0f); // the block takes the second
    EXPECT_EQ(slots.GetInUseIndex(), 2);
    slots.TakeLatest(changed);
    EXPECT_FALSE(changed);

    // In use = latest = 2: the lower of the other two; then the third.
    publish();
    EXPECT_EQ(slots.GetLatestIndex(), 0);
    publish();
    EXPECT_EQ(slots.GetLatestIndex(), 1);
    publish();
    EXPECT_EQ(slots.GetLatestIndex(), 0);
    // However often the writer publishes, the block's slot is left alone.
    EXPECT_FLOAT_EQ(first.gainBelow, 2.0f);
    EXPECT_FLOAT_EQ(slots.TakeLatest(changed).gainBelow, 5.0f);
    EXPECT_TRUE(changed);
}

TEST_F(CurveTable, RebuildPublishesTheWorkspacesCurve) {
    IOMapTableSlots slots(ws.GetNumBoundaries());
    ws.SetMaxOut(-6.0f, false);
    slots.Rebuild(ws);
    bool changed = false;
    const IOMapTable& table = slots.TakeLatest(changed);
    EXPECT_TRUE(changed);
    EXPECT_FLOAT_EQ(table.out[4], -6.0f);
    EXPECT_FLOAT_EQ(table.gainBelow, -6.0f);
    EXPECT_EQ(table.in.size(), 6u);
}

} // namespace
