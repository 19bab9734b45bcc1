#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Platform/Win32/Testing.h"
#include "VSTFramework/Source/MeteringManager.h"

namespace {

constexpr DWORD kMsPerTick = 17;

// Freezes the tick counter so that hold times can be stepped exactly.
class MeterTest : public ::testing::Test {
protected:
    void SetUp() override { Win32TestSetTickCount(1000 * kMsPerTick); }
    void TearDown() override { Win32TestReleaseTickCount(); }
    static void AdvanceTicks(DWORD ticks) { Win32TestAdvanceTickCount(ticks * kMsPerTick); }

    struct TapDeleter {
        void operator()(MeterTap* tap) const {
            tap->Release();
            delete tap;
        }
    };
    using Tap = std::unique_ptr<MeterTap, TapDeleter>;
};

TEST_F(MeterTest, HoldsThePeakUntilOneReadHasSeenIt) {
    MeteringManager manager(true);
    Tap tap(manager.CreateTap());
    manager.Post(0.5f);
    manager.Post(0.8f);
    manager.Post(0.3f);
    EXPECT_FLOAT_EQ(tap->ReadLinear(), 0.8f);
    EXPECT_FLOAT_EQ(tap->ReadLinear(), 0.8f); // nothing posted since: still the same value
    manager.Post(0.2f);                       // the first post after a read replaces, even lower
    EXPECT_FLOAT_EQ(tap->ReadLinear(), 0.2f);
    EXPECT_FLOAT_EQ(manager.GetLastLevel(), 0.2f);
}

TEST_F(MeterTest, EachTapHoldsForItsOwnReader) {
    MeteringManager manager(true);
    Tap editor(manager.CreateTap());
    Tap host(manager.CreateTap());
    manager.Post(0.9f);
    EXPECT_FLOAT_EQ(editor->ReadLinear(), 0.9f);
    manager.Post(0.1f);
    EXPECT_FLOAT_EQ(editor->ReadLinear(), 0.1f);
    EXPECT_FLOAT_EQ(host->ReadLinear(), 0.9f); // the host has not read the peak yet
}

TEST_F(MeterTest, ConvertsBetweenUnits) {
    MeteringManager linear(true);
    Tap a(linear.CreateTap());
    Tap b(linear.CreateTap());
    linear.Post(0.001f);
    EXPECT_NEAR(a->ReadDecibels(), 20.0 * std::log10(0.001), 1e-4); // -60 dB
    EXPECT_FLOAT_EQ(b->ReadLinear(), 0.001f);
    linear.Post(0.0f);
    EXPECT_EQ(a->ReadDecibels(), -1000.0f); // below 1e-6: the floor

    MeteringManager decibels(false);
    Tap c(decibels.CreateTap());
    Tap d(decibels.CreateTap());
    decibels.Post(-6.0206f);
    EXPECT_NEAR(c->ReadLinear(), std::pow(10.0, -6.0206 / 20.0), 1e-6); // about 0.5
    EXPECT_FLOAT_EQ(d->ReadDecibels(), -6.0206f);
}

TEST_F(MeterTest, SwitchingToDecibelInputChangesHowTapsConvert) {
    MeteringManager manager(true);
    Tap tap(manager.CreateTap());
    manager.SetDecibelInput();
    EXPECT_FALSE(manager.IsLinearInput());
    manager.Post(-20.0f);
    EXPECT_NEAR(tap->ReadLinear(), 0.1, 1e-6);
}

TEST_F(MeterTest, FallsBackToTheResetValueOneHoldTimeAfterTheLastUpdate) {
    MeteringManager manager(false);
    Tap tap(manager.CreateTap());
    tap->SetHoldTime(10);
    tap->SetResetValue(-1000.0f);
    manager.Post(-3.0f);
    AdvanceTicks(10); // exactly one hold time: not yet past it
    EXPECT_FLOAT_EQ(tap->ReadDecibels(), -3.0f);
    AdvanceTicks(1);
    EXPECT_FLOAT_EQ(tap->ReadDecibels(), -1000.0f);
    // The fall-back counts as an update: the next hold time starts from this read.
    AdvanceTicks(5);
    manager.Post(-50.0f);
    EXPECT_FLOAT_EQ(tap->ReadDecibels(), -50.0f);
}

TEST_F(MeterTest, HoldTimeZeroNeverFallsBack) {
    MeteringManager manager(true);
    Tap tap(manager.CreateTap());
    tap->SetResetValue(0.0f);
    manager.Post(0.7f);
    AdvanceTicks(1000000);
    EXPECT_FLOAT_EQ(tap->ReadLinear(), 0.7f);
}

TEST_F(MeterTest, NewTapsStartAtZeroWithTheFloorOfTheirUnitAsResetValue) {
    MeteringManager decibels(false);
    Tap tap(decibels.CreateTap());
    tap->SetHoldTime(1);
    AdvanceTicks(2); // never updated: last update 0 lies far behind
    EXPECT_FLOAT_EQ(tap->ReadDecibels(), -1000.0f);

    MeteringManager linear(true);
    Tap fresh(linear.CreateTap());
    EXPECT_FLOAT_EQ(fresh->ReadLinear(), 0.0f);
}

TEST_F(MeterTest, FirstPostToADecibelTapTakesItsLevel) {
    // A fresh tap holds 0; a gain meter only ever receives 0 dB or less, and must not go on
    // showing 0 dB (no reduction) until someone has read it.
    MeteringManager reduction(false);
    Tap tap(reduction.CreateTap());
    reduction.Post(-12.0f);
    reduction.Post(-18.0f);
    EXPECT_FLOAT_EQ(tap->ReadDecibels(), -12.0f);
}

TEST_F(MeterTest, UnorderedLevelKeepsAnUnreadPeak) {
    MeteringManager manager(true);
    Tap tap(manager.CreateTap());
    manager.Post(0.4f);
    manager.Post(std::nanf(""));
    EXPECT_FLOAT_EQ(tap->ReadLinear(), 0.4f);
    manager.Post(std::nanf("")); // read since: replaced
    EXPECT_TRUE(std::isnan(tap->ReadLinear()));
}

TEST_F(MeterTest, ReleasedTapNoLongerChanges) {
    MeteringManager manager(true);
    Tap kept(manager.CreateTap());
    MeterTap* released = manager.CreateTap();
    manager.Post(0.3f);
    released->Release();
    EXPECT_EQ(released->GetManager(), nullptr);
    manager.Post(0.9f);
    EXPECT_FLOAT_EQ(released->ReadLinear(), 0.3f);
    EXPECT_FLOAT_EQ(kept->ReadLinear(), 0.9f);
    released->Release(); // a second release does nothing
    delete released;
}

TEST_F(MeterTest, TapsOutliveTheirManager) {
    auto manager = std::make_unique<MeteringManager>(true);
    Tap tap(manager->CreateTap());
    manager->Post(0.6f);
    manager.reset();
    EXPECT_EQ(tap->GetManager(), nullptr);
    EXPECT_FLOAT_EQ(tap->ReadLinear(), 0.6f);
    EXPECT_NEAR(tap->ReadDecibels(), 20.0 * std::log10(0.6), 1e-4);
}

TEST_F(MeterTest, DeletingAnUnreleasedTapTakesItOffTheList) {
    MeteringManager manager(true);
    delete manager.CreateTap();
    manager.Post(0.5f); // would touch freed memory if the tap were still listed
    Tap tap(manager.CreateTap());
    manager.Post(0.25f);
    EXPECT_FLOAT_EQ(tap->ReadLinear(), 0.25f);
}

} // namespace
