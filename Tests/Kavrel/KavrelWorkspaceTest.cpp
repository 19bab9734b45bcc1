// The workspace's data model: construction, simple setters, links, automatic gain.
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Kavrel/Support/WorkspaceFixture.h"

namespace {

// Gain getters return linear factors while the setters take dB, so expected levels are compared
// after this conversion: a factor of 10 is 20 dB. The argument must be above zero to give a finite
// level.
double Db(double linear) { return 20.0 * std::log10(linear); }

using WorkspaceModel = WorkspaceFixture;

// Pins the state the fixture starts from, which the other tests build on. Boundary 0 is the lowest
// and 4 the top; the flag picks the output level when true and the input level when false.
TEST_F(WorkspaceModel, NewWorkspaceIsAUnityMapWithDefaultSettings) {
    const float levels[5] = {-40, -30, -20, -10, 0};
    for (int b = 0; b < 5; ++b) {
        EXPECT_FLOAT_EQ(ws.GetZoneBoundary(b, false), levels[b]);
        EXPECT_FLOAT_EQ(ws.GetZoneBoundary(b, true), levels[b]);
        // Ratio is input span over output span, so equal levels give 1. The loop includes zone 4,
        // which has no boundary above it and still reports 1.
        EXPECT_FLOAT_EQ(ws.GetZoneRatio(b), 1.0f);
        EXPECT_FLOAT_EQ(ws.GetZoneAttack(b), 0.005f);
        EXPECT_FLOAT_EQ(ws.GetZoneRelease(b), 0.2f);
        EXPECT_EQ(ws.GetZoneAttackLinkController(b)->GetValue(), 1);
        EXPECT_EQ(ws.GetZoneReleaseLinkController(b)->GetValue(), 1);
        EXPECT_EQ(ws.GetZoneRatioLockController(b)->GetValue(), 0);
    }
    EXPECT_EQ(ws.GetNumBoundaries(), 5);
    EXPECT_EQ(ws.GetTopBoundary(), 4);
    EXPECT_EQ(ws.GetFirstActiveZone(), 0);
    EXPECT_FLOAT_EQ(ws.GetOutputGain(), 1.0f);
    EXPECT_FLOAT_EQ(ws.GetInputGain(), 1.0f);
    // This one is a difference in dB, not a factor like the two gains before it, so unity is 0
    // here and 1 there.
    EXPECT_FLOAT_EQ(ws.GetGainBelowFirstZone(), 0.0f);
    const int types[3] = {1, 0, 2}; // Low Shelf, Parametric, High Shelf
    const float freqs[3] = {100, 1000, 10000};
    const float shapes[3] = {1.0f, 0.24623115f, 1.0f};
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(ws.GetKeyFilterTypeController(f)->GetValue(), types[f]);
        EXPECT_FLOAT_EQ(ws.GetKeyFilterFreq(f), freqs[f]);
        EXPECT_FLOAT_EQ(ws.GetKeyFilterGain(f), 0.0f);
        EXPECT_FLOAT_EQ(ws.GetKeyFilterShape(f), shapes[f]);
        EXPECT_FALSE(ws.IsKeyFilterEnabled(f));
    }
    EXPECT_EQ(ws.GetIOMapViewController()->GetValue(), 1);
    EXPECT_EQ(ws.GetLimiterSpeedController()->GetMaximum(), 3);
    EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kUnlocked);
    EXPECT_TRUE(heard.empty());
}

// The maximum is inputs - 1, plus one for a side chain. The minimum is -1 with two inputs and 0
// with one. Stereo with a side chain therefore gives -1 to 2, and mono without one leaves the
// single value 0.
TEST(WorkspaceKeyInput, RangeFollowsTheChannelsAndTheSideChain) {
    struct Case {
        int inputs;
        bool sideChain;
        int min, max;
    } cases[] = {{2, true, -1, 2}, {1, true, 0, 1}, {2, false, -1, 1}, {1, false, 0, 0}};
    for (const auto& c : cases) {
        PluginServices services;
        KavrelWorkspace ws(&services, ChannelConfiguration{c.inputs, c.inputs}, c.sideChain);
        CentralController* key = ws.GetKeyInputController();
        EXPECT_EQ(key->GetMinimum(), c.min) << c.inputs << " inputs";
        EXPECT_EQ(key->GetMaximum(), c.max) << c.inputs << " inputs";
        EXPECT_EQ(key->GetValue(), c.min);
        // The index equals the number of inputs even without a side chain. It then lies past the
        // controller's maximum (index 2 against 1 for stereo), so it does not show by itself that
        // a side chain exists.
        EXPECT_EQ(ws.GetExternalKeyIndex(), c.inputs);
    }
}

// Host indices 0 to 3 map to 3 - index and 4 stays 4, so the top zone keeps its place; anything
// outside 0 to 4 gives -1.
TEST(WorkspaceHostZones, HostIndexCountsZonesFromTheTop) {
    const int expected[] = {3, 2, 1, 0, 4, -1, -1};
    const int index[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(KavrelWorkspace::MapHostZoneIndex(index[i]), expected[i]);
        if (expected[i] >= 0) {
            EXPECT_EQ(KavrelWorkspace::MapHostZoneIndex(expected[i]), index[i]); // its own inverse
        }
    }
}

// In each setter the last argument decides whether the change is announced. Out-of-range values
// are clamped and stored, not refused, and the loud and silent calls are mixed so that the final
// list shows which ones spoke.
TEST_F(WorkspaceModel, SimpleSettersClampAndAnnounce) {
    ws.SetInputGain(40.0f, true);
    EXPECT_NEAR(ws.GetInputGain(), std::pow(10.0, 36.5 / 20.0), 1e-3);
    ws.SetInputGain(-6.0f, false);
    EXPECT_NEAR(ws.GetInputGain(), 0.501187, 1e-5);
    ws.SetKeyGain(25.0f, true);
    EXPECT_FLOAT_EQ(ws.GetKeyGain(), 20.0f);
    ws.SetKeyGain(-30.0f, false);
    EXPECT_FLOAT_EQ(ws.GetKeyGain(), -20.0f);
    ws.SetLookAheadTime(0.02f, true);
    EXPECT_FLOAT_EQ(ws.GetLookAheadTime(), 0.01f);
    ws.SetLookAheadTime(-1.0f, false);
    EXPECT_FLOAT_EQ(ws.GetLookAheadTime(), 0.0f);
    ws.SetLookAheadSamples(220, true); // 220 / 44100 s
    EXPECT_NEAR(ws.GetLookAheadTime(), 220.0 / 44100.0, 1e-7);
    // Samples are turned into a time with the rate in force at the call: 441 samples are 10 ms at
    // 44100 Hz but 20 ms at 22050 Hz.
    ws.SetSampleRate(22050.0);
    ws.SetLookAheadSamples(441, false); // 20 ms, clamped
    EXPECT_FLOAT_EQ(ws.GetLookAheadTime(), 0.01f);
    ws.SetSelectedKeyFilter(5, true);
    EXPECT_EQ(ws.GetSelectedKeyFilter(), 2);
    ws.SetSelectedKeyFilter(-1, false);
    EXPECT_EQ(ws.GetSelectedKeyFilter(), 0);
    ws.SetKeyFilterEnabled(1, true, true);
    EXPECT_TRUE(ws.IsKeyFilterEnabled(1));
    ws.SetKeyFilterGain(2, 30.0f, true);
    EXPECT_FLOAT_EQ(ws.GetKeyFilterGain(2), 20.0f);
    ws.SetKeyFilterShape(0, 1.5f, true);
    EXPECT_FLOAT_EQ(ws.GetKeyFilterShape(0), 1.0f);
    ws.SetOutputGain(-50.0f, true);
    EXPECT_NEAR(Db(ws.GetOutputGain()), -36.5, 1e-4);

    // The second field is the filter index for 'kfEn', 'kfGn' and 'kfSh'. 'kfsl' carries 0
    // although filter 2 was selected, so a listener has to read the selection back. For 'ogan', 1
    // marks a gain set by hand and 0 an automatic update.
    const std::vector<WorkspaceMessage> expected = {{'igan', 0}, {'keyg', 0}, {'look', 0}, {'look', 0}, {'kfsl', 0},
                                                    {'kfEn', 1}, {'kfGn', 2}, {'kfSh', 0}, {'ogan', 1}};
    EXPECT_EQ(heard, expected);
}

// NaN fails every ordered comparison, so a plain clamp need not stop it. The calls ask for an
// announcement, so the empty list shows that each value was dropped before that step.
TEST_F(WorkspaceModel, NaNChangesNothing) {
    ws.SetInputGain(NAN, true);
    ws.SetKeyFilterFreq(0, NAN, true);
    ws.SetZoneAttack(1, NAN, true);
    ws.SetMaxOut(NAN, true);
    EXPECT_FLOAT_EQ(ws.GetInputGain(), 1.0f);
    EXPECT_FLOAT_EQ(ws.GetKeyFilterFreq(0), 100.0f);
    EXPECT_FLOAT_EQ(ws.GetZoneAttack(1), 0.005f);
    EXPECT_FLOAT_EQ(ws.GetZoneBoundary(4, true), 0.0f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(WorkspaceModel, KeyFilterFrequencyFollowsTheFilterType) {
    struct Case {
        int filter, type;
        float hz, stored;
    } cases[] = {
        {0, 1, 5000.0f, 1000.0f},                            // Low Shelf: at most 1 kHz
        {0, 1, 200.0f, 200.0f},     {2, 2, 200.0f, 1000.0f}, // High Shelf: at least 1 kHz
        {2, 2, 30000.0f, 20000.0f}, {1, 3, 5.0f, 10.0f},     // Low Pass: the general range
        {1, 0, 25000.0f, 20000.0f},
    };
    for (const auto& c : cases) {
        // The type has to be in place before the frequency, because the setter takes its limits
        // from the current type. The same 200 Hz is kept by a Low Shelf and raised to 1000 Hz by a
        // High Shelf.
        ws.GetKeyFilterTypeController(c.filter)->SetValueSilently(c.type);
        ws.SetKeyFilterFreq(c.filter, c.hz, true);
        EXPECT_FLOAT_EQ(ws.GetKeyFilterFreq(c.filter), c.stored) << "type " << c.type << ", " << c.hz << " Hz";
        // Messages pile up over the cases, so only the newest is compared. A clamped frequency is
        // announced like any other.
        EXPECT_EQ(heard.back(), (WorkspaceMessage{'kfFr', c.filter}));
    }
}

class WorkspaceLinks : public WorkspaceFixture {
protected:
    // Makes exactly the given zones linked. The links are written silently because SetValue on a
    // link lets the joining zone take over another zone's time, which would disturb the times
    // under test.
    void LinkAttack(std::initializer_list<int> zones) {
        // A new workspace has all links on, so they are cleared first.
        for (int z = 0; z < 5; ++z)
            ws.GetZoneAttackLinkController(z)->SetValueSilently(0);
        for (int z : zones)
            ws.GetZoneAttackLinkController(z)->SetValueSilently(1);
    }
};

// With all links off, only the attack of zone 3 is copied to zone 4. Release has no such coupling,
// so zone 4 keeps 0.2 s.
TEST_F(WorkspaceLinks, AttackOfTheZoneBelowTheTopAlsoSetsTheTopZone) {
    LinkAttack({});
    for (int z = 0; z < 5; ++z)
        ws.GetZoneReleaseLinkController(z)->SetValueSilently(0);
    ws.SetZoneAttack(3, 0.02f, true);
    ws.SetZoneRelease(3, 0.3f, true);
    const float attack[5] = {0.005f, 0.005f, 0.005f, 0.02f, 0.02f};
    const float release[5] = {0.2f, 0.2f, 0.2f, 0.3f, 0.2f};
    for (int z = 0; z < 5; ++z) {
        EXPECT_FLOAT_EQ(ws.GetZoneAttack(z), attack[z]) << z;
        EXPECT_FLOAT_EQ(ws.GetZoneRelease(z), release[z]) << z;
    }
    // The edited zone is announced before the zone that follows it.
    const std::vector<WorkspaceMessage> expected = {{'attc', 3}, {'attc', 4}, {'relc', 3}};
    EXPECT_EQ(heard, expected);
}

TEST_F(WorkspaceLinks, LinkedZonesTakeTheClampedTime) {
    LinkAttack({0, 1, 2});
    // 1 s is clamped to 0.5 s before it is handed on, so the linked zones store the limit and not
    // the raw value.
    ws.SetZoneAttack(1, 1.0f, true);
    const float attack[5] = {0.5f, 0.5f, 0.5f, 0.005f, 0.005f};
    for (int z = 0; z < 5; ++z)
        EXPECT_FLOAT_EQ(ws.GetZoneAttack(z), attack[z]) << z;
    // The edited zone comes first, then the other linked zones in rising order.
    const std::vector<WorkspaceMessage> expected = {{'attc', 1}, {'attc', 0}, {'attc', 2}};
    EXPECT_EQ(heard, expected);

    // An unlinked zone changes alone; times are clamped at both ends.
    ws.SetZoneAttack(3, 0.00001f, false);
    EXPECT_FLOAT_EQ(ws.GetZoneAttack(3), 0.00002f);
    EXPECT_FLOAT_EQ(ws.GetZoneAttack(2), 0.5f);
    ws.SetZoneRelease(0, 10.0f, false); // release links all on by default
    for (int z = 0; z < 5; ++z)
        EXPECT_FLOAT_EQ(ws.GetZoneRelease(z), 5.0f);
    // The edit reaches zone 4 through its link: the top zone receives linked times, although it
    // never gives its own to a zone that joins.
    ws.SetZoneRelease(2, 0.001f, false);
    EXPECT_FLOAT_EQ(ws.GetZoneRelease(4), 0.005f);
}

TEST_F(WorkspaceLinks, JoiningALinkTakesTheFirstOtherLinkedZonesTime) {
    // Links go off first so that the three edits stay apart. Each zone then holds its own time,
    // which shows where a joining zone took its value from.
    LinkAttack({});
    ws.SetZoneAttack(0, 0.01f, false);
    ws.SetZoneAttack(1, 0.02f, false);
    ws.SetZoneAttack(4, 0.04f, false);
    ws.GetZoneAttackLinkController(4)->SetValue(1);
    EXPECT_TRUE(heard.empty()); // nobody else linked
    // Zone 4 is the only other linked zone and is passed over as a source, so zone 2 keeps 0.005 s
    // instead of taking 0.04 s.
    ws.GetZoneAttackLinkController(2)->SetValue(1);
    EXPECT_FLOAT_EQ(ws.GetZoneAttack(2), 0.005f) << "the top zone never gives its time";
    EXPECT_TRUE(heard.empty());
    // Zone 1 holds 0.02 s but is not linked, so the search goes on to zone 2, and 0.01 s becomes
    // 0.005 s.
    ws.GetZoneAttackLinkController(0)->SetValue(1);
    EXPECT_FLOAT_EQ(ws.GetZoneAttack(0), 0.005f); // zone 2's
    EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'attc', 0}}));
    ws.GetZoneAttackLinkController(0)->SetValue(0); // leaving changes nothing
    EXPECT_EQ(heard.size(), 1u);

    for (int z = 0; z < 5; ++z)
        ws.GetZoneReleaseLinkController(z)->SetValueSilently(z == 3 ? 1 : 0);
    ws.SetZoneRelease(3, 1.5f, false);
    ws.GetZoneReleaseLinkController(1)->SetValue(1);
    EXPECT_FLOAT_EQ(ws.GetZoneRelease(1), 1.5f);
    EXPECT_EQ(heard.back(), (WorkspaceMessage{'relc', 1}));
}

TEST_F(WorkspaceModel, AutomaticGainMakesUpForMaxOut) {
    ws.SetOutputGain(3.0f, false);
    ws.SetMaxOut(-12.0f, false);
    heard.clear();
    ws.GetAutoOutGainController()->SetValue(1);
    EXPECT_NEAR(Db(ws.GetOutputGain()), 12.0, 1e-4); // Max In 0 - Max Out -12
    EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'ogan', 0}}));
    // The edit is dropped whole: neither the gain nor the message count changes, even though an
    // announcement was asked for.
    ws.SetOutputGain(-3.0f, true); // ignored while automatic
    EXPECT_NEAR(Db(ws.GetOutputGain()), 12.0, 1e-4);
    EXPECT_EQ(heard.size(), 1u);

    ws.GetRMSController()->SetValue(1);
    EXPECT_NEAR(Db(ws.GetOutputGain()), 12.0 / std::sqrt(2.0), 1e-4); // 8.485 dB

    // Off returns to the gain in force before the last automatic update.
    ws.GetAutoOutGainController()->SetValue(0);
    // Each automatic update saves the gain it replaces. Switching on saved 3 dB, then the RMS
    // change saved 12 dB over it, so 12 dB comes back.
    EXPECT_NEAR(Db(ws.GetOutputGain()), 12.0, 1e-4);
    EXPECT_EQ(heard.back(), (WorkspaceMessage{'ogan', 1}));
}

// Only one automatic update runs here (0 - -6 = 6 dB), so the saved gain is still the manual 3 dB.
TEST_F(WorkspaceModel, SwitchingAutomaticGainOnAndOffRestoresTheManualGain) {
    ws.SetOutputGain(3.0f, false);
    ws.SetMaxOut(-6.0f, false);
    ws.GetAutoOutGainController()->SetValue(1);
    EXPECT_NEAR(Db(ws.GetOutputGain()), 6.0, 1e-4);
    ws.GetAutoOutGainController()->SetValue(0);
    EXPECT_NEAR(Db(ws.GetOutputGain()), 3.0, 1e-4);
}

TEST_F(WorkspaceModel, TopZoneRatioFollowsTheZoneBelowWhenExtended) {
    SetMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -15, -10}); // zone 3 at 2:1
    EXPECT_FLOAT_EQ(ws.GetZoneRatio(4), 1.0f);
    const std::uint32_t version = ws.GetIOMapVersion();
    ws.GetTopZoneRatioExtController()->SetValue(1);
    EXPECT_FLOAT_EQ(ws.GetZoneRatio(4), 2.0f);
    // No boundary moves, yet the curve above the top does, so the change is announced and the map
    // version changes as for an edited level.
    EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'ioMx', 0}}));
    EXPECT_NE(ws.GetIOMapVersion(), version);
}

// The first flag means the zone is at the lower ratio limit, the second at the upper. Both are set
// at the limit itself: 10 / 0.25 = 40 raises the second and 10 / 50 = 0.2 the first, while 10 / 30
// = 0.33 raises neither.
TEST_F(WorkspaceModel, RatioLimitFlags) {
    SetMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10.25f, -10}); // zone 3 at 40:1
    EXPECT_EQ(ws.GetZoneRatioLimitFlags(3), (std::pair<bool, bool>{false, true}));
    SetMap({-40, -30, -20, -10, 0}, {-60, -50, -40, -30, 0}); // zone 3: 10 in, 30 out
    EXPECT_EQ(ws.GetZoneRatioLimitFlags(3), (std::pair<bool, bool>{false, false}));
    EXPECT_EQ(ws.GetZoneRatioLimitFlags(2), (std::pair<bool, bool>{false, false}));
    SetMap({-40, -30, -20, -10, 0}, {-80, -70, -60, -50, 0}); // zone 3: 10 in over 50 out = 0.2
    EXPECT_EQ(ws.GetZoneRatioLimitFlags(3), (std::pair<bool, bool>{true, false}));
}

// The walk covers the first active boundary up to the top, and the constructor's flag reverses it.
// Boundaries 0 and 1 are inactive here and never visited.
TEST_F(WorkspaceModel, ZoneIteratorWalksTheActiveBoundaries) {
    ws.SetFirstActiveZone(2, false);
    std::vector<int> up, down;
    for (KavrelWorkspace::ZoneIterator it(ws, false); it.IsValid(); it.Next())
        up.push_back(it.GetZone());
    for (KavrelWorkspace::ZoneIterator it(ws, true); it.IsValid(); it.Next())
        down.push_back(it.GetZone());
    EXPECT_EQ(up, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(down, (std::vector<int>{4, 3, 2}));
    KavrelWorkspace::ZoneIterator past(ws, false);
    // Three boundaries are active, so the last steps go past the end. Next may still be called
    // there, and the zone stays -1.
    for (int i = 0; i < 5; ++i)
        past.Next();
    EXPECT_EQ(past.GetZone(), -1);
}

TEST_F(WorkspaceModel, ResetRestoresUnityButKeepsTheFirstActiveZone) {
    SetMap({-50, -40, -30, -10, -2}, {-60, -45, -30, -20, -10});
    // Set after the map and without an announcement. Zone 1 is 10 dB in over 15 dB out, a ratio
    // within the limits, so this call moves no level.
    ws.SetFirstActiveZone(1, false);
    ws.ResetTransferCurve(true);
    // Boundary 0 is inactive and is reset as well, so no old level is left for when its zone
    // becomes active again.
    ExpectMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
    EXPECT_EQ(ws.GetFirstActiveZone(), 1);
    EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'ioMx', 0}}));
}

} // namespace
