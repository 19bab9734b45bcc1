// The two writers of the transfer map: editor forms and change guards wait for the workspace
// mutex and announce once per guard; host forms only try it, announce nothing and are dropped
// while the editor holds the map or drags a handle.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "Tests/Kavrel/Support/WorkspaceFixture.h"

namespace {

using Guard = KavrelWorkspace::IOMapChangeGuard;
using Editing = WorkspaceFixture;

TEST_F(Editing, BurstInsideOneGuardIsAnnouncedOnceAtItsEndWhileLocked) {
    ws.GetAutoOutGainController()->SetValue(1);
    heard.clear();
    lockStates.clear();
    {
        Guard guard(ws);
        EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kEditorLocked);
        ws.SetZoneThreshold(3, -15.0f, true, true);
        ws.SetZoneThreshold(2, -25.0f, true, true);
        ws.SetZoneBoundary(4, true, -3.0f, true);
        EXPECT_TRUE(heard.empty());
    }
    EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'ioMx', 0}, {'ogan', 0}}));
    EXPECT_EQ(lockStates, (std::vector<std::int32_t>{KavrelWorkspace::kEditorLocked, KavrelWorkspace::kEditorLocked}));
    EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kUnlocked);
}

TEST_F(Editing, GuardWithoutAnEditSendsNothing) {
    { Guard guard(ws); }
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kUnlocked);
}

TEST_F(Editing, OnlyTheOutermostGuardAnnounces) {
    {
        Guard outer(ws);
        {
            Guard inner(ws);
            ws.SetMaxOut(-6.0f, true);
        }
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kEditorLocked);
    }
    EXPECT_EQ(heard, (std::vector<WorkspaceMessage>{{'ioMx', 0}}));
}

TEST_F(Editing, EditorFormsOutsideAGuardAnnounceEachEdit) {
    ws.SetMaxOut(-6.0f, true);
    ws.SetZoneRatio(1, 2.0f, 0, true);
    ws.SetZoneBoundary(0, false, -45.0f, true);
    ws.SetZoneBoundary(0, false, -46.0f, false);
    EXPECT_EQ(CountHeard('ioMx'), 3);
}

TEST_F(Editing, HostFormsAreSilentAndDroppedWhileAHandleIsDragged) {
    ws.BeginHandleDrag();
    EXPECT_FALSE(ws.SetMaxOutFromHost(-6.0f));
    EXPECT_FALSE(ws.SetZoneThresholdFromHost(3, -20.0f, false, true));
    EXPECT_FALSE(ws.SetZoneRatioFromHost(3, 2.0f, 0));
    ExpectMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
    ws.EndHandleDrag();
    EXPECT_TRUE(ws.SetMaxOutFromHost(-6.0f));
    ExpectMap({-40, -30, -20, -10, 0}, {-46, -36, -26, -16, -6});
    EXPECT_TRUE(ws.SetZoneRatioFromHost(3, 2.0f, 0)); // zone 3 to 2:1 lowers the top by 5 dB
    EXPECT_NEAR(ws.GetZoneBoundary(4, true), -11.0f, 1e-4);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kUnlocked);
}

TEST_F(Editing, HostFormOnTheEditorsOwnThreadIsDroppedInsideAGuard) {
    // A host that answers an editor edit at once calls back on the UI thread; the mutex is
    // recursive, so only the editor's lock state keeps the host out of the editor's burst.
    Guard guard(ws);
    EXPECT_FALSE(ws.SetMaxOutFromHost(-6.0f));
    EXPECT_FALSE(ws.ApplyQueuedCurve({}));
    EXPECT_FLOAT_EQ(ws.GetZoneBoundary(4, true), 0.0f);
}

TEST_F(Editing, HostFormOnAnotherThreadIsDroppedWhileTheEditorHoldsTheMap) {
    bool applied = true;
    {
        Guard guard(ws);
        std::thread host([&] { applied = ws.SetMaxOutFromHost(-6.0f); });
        host.join();
        EXPECT_FALSE(applied);
        EXPECT_FLOAT_EQ(ws.GetZoneBoundary(4, true), 0.0f);
    }
    std::thread host([&] { applied = ws.SetMaxOutFromHost(-6.0f); });
    host.join();
    EXPECT_TRUE(applied);
    EXPECT_FLOAT_EQ(ws.GetZoneBoundary(4, true), -6.0f);
}

TEST_F(Editing, EditorFormWaitsForTheMutex) {
    std::atomic<bool> done{false};
    std::thread other;
    {
        Guard guard(ws);
        other = std::thread([&] {
            ws.SetZoneBoundary(4, true, -6.0f, false);
            done.store(true);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done.load()) << "the edit ran while another thread held the map";
        EXPECT_FLOAT_EQ(ws.GetZoneBoundary(4, true), 0.0f);
    }
    other.join();
    EXPECT_TRUE(done.load());
    EXPECT_FLOAT_EQ(ws.GetZoneBoundary(4, true), -6.0f);
}

TEST_F(Editing, HostValuesOutsideTheMapAreRefused) {
    EXPECT_FALSE(ws.SetZoneThresholdFromHost(5, -20.0f, false, true));
    EXPECT_FALSE(ws.SetZoneThresholdFromHost(-1, -20.0f, false, true));
    EXPECT_FALSE(ws.SetZoneRatioFromHost(4, 2.0f, 0)); // the top zone has no ratio of its own
    EXPECT_FALSE(ws.SetMaxOutFromHost(NAN));
    KavrelWorkspace::CurveValues values = {{'inz1', -10}, {'inz2', -20}, {'inz3', -30}, {'inz4', -40}, {'inz5', 0},
                                           {'rat1', 1},   {'rat2', 1},   {'rat3', 1},   {'rat4', 1},   {'mxOu', 0},
                                           {'1stZ', 7},   {'outG', 0},   {'outA', 0}};
    EXPECT_TRUE(ws.ApplyQueuedCurve(values));
    EXPECT_EQ(ws.GetFirstActiveZone(), 3); // the top boundary keeps one zone below it
    ExpectMap({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
}

// A follower that fails on the curve announcement.
class Throwing : public MessageSubscriber<Throwing> {
public:
    Throwing(PluginServices* services, MsgClassId msgClass) : MessageSubscriber<Throwing>(services) {
        Subscribe(msgClass, 1, &Throwing::OnMessage);
    }
    void OnMessage(MsgCode code) {
        if (code == 'ioMx')
            throw std::runtime_error("follower failed");
    }
};

TEST_F(Editing, FailingFollowerReachesTheEditorAndTheMapIsUnlocked) {
    Throwing follower(&services, ws.GetMsgClassId(KavrelWorkspace::kMsgClass));
    EXPECT_THROW(ws.SetMaxOut(-6.0f, true), std::runtime_error);
    EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kUnlocked);
    bool applied = false;
    std::thread host([&] { applied = ws.SetMaxOutFromHost(-3.0f); });
    host.join();
    EXPECT_TRUE(applied) << "the mutex stayed locked";
}

} // namespace
