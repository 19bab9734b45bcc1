// The editor and the host editing one transfer map at once, as hosts do: the editor's bursts
// are never interleaved with host changes and are announced once each on the editor's thread;
// host changes get through between bursts and are dropped during them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/PluginServices.h"

namespace {

// Checks, inside the editor's announcement, that the map holds still while the editor has it.
class Follower : public MessageSubscriber<Follower> {
public:
    // Subscribes under the class id that this workspace hands out, so the workspace must exist
    // first; the test declares it before the follower.
    Follower(PluginServices* services, KavrelWorkspace& ws) : MessageSubscriber<Follower>(services), mWs(ws) {
        Subscribe(ws.GetMsgClassId(KavrelWorkspace::kMsgClass), 1, &Follower::OnMessage);
    }
    // Runs on whichever thread announces. It only counts, and the counters are plain ints that the
    // test reads after both threads are joined.
    void OnMessage(MsgCode code) {
        if (code != 'ioMx')
            return;
        ++curveAnnouncements;
        if (std::this_thread::get_id() != editorThread)
            ++foreignThread;
        if (mWs.GetLockState() != KavrelWorkspace::kEditorLocked)
            ++unlocked;
        // Two reads with a yield between them give the host thread a chance to run; a host change
        // let in here would show as a different top output.
        const float before = mWs.GetZoneBoundary(4, true);
        std::this_thread::yield();
        if (mWs.GetZoneBoundary(4, true) != before)
            ++movedUnderneath;
    }
    KavrelWorkspace& mWs;
    std::thread::id editorThread;
    int curveAnnouncements = 0;
    int foreignThread = 0;
    int unlocked = 0;
    int movedUnderneath = 0;
};

// Walks the input and output boundaries from the first active zone up to the top. Values must lie
// in -80..0 dB and never fall from one boundary to the next; equal neighbours pass.
bool IsOrderedMap(const KavrelWorkspace& ws) {
    for (int b = ws.GetFirstActiveZone(); b <= ws.GetTopBoundary(); ++b) {
        for (bool output : {false, true}) {
            const float v = ws.GetZoneBoundary(b, output);
            // Written as a negated range test so that NaN, which fails any comparison, is rejected
            // too.
            if (!(v >= -80.0f && v <= 0.0f))
                return false;
            if (b > ws.GetFirstActiveZone() && !(v >= ws.GetZoneBoundary(b - 1, output)))
                return false;
        }
    }
    return true;
}

TEST(WorkspaceWritersThreads, EditorBurstsAndHostChangesNeverInterleave) {
    constexpr int kBursts = 3000;
    PluginServices services;
    KavrelWorkspace ws(&services, ChannelConfiguration{2, 2}, true);
    Follower follower(&services, ws);
    // Holds the editor back until the host thread is running, so that the two overlap from the
    // first burst.
    std::atomic<bool> go{false};
    std::atomic<bool> editorDone{false};
    int wrongMaxOut = 0, disordered = 0;
    int hostApplied = 0, hostDropped = 0;

    std::thread editor([&] {
        follower.editorThread = std::this_thread::get_id();
        while (!go.load()) {
        }
        for (int i = 0; i < kBursts; ++i) {
            {
                // The guard's scope is one burst. It closes before the sleep below, which leaves
                // the host a gap to get in.
                KavrelWorkspace::IOMapChangeGuard guard(ws);
                const float target = -float(i % 20);
                const float top = ws.GetZoneBoundary(4, true);
                const float first = ws.GetZoneBoundary(ws.GetFirstActiveZone(), true);
                // The whole curve shifts by target - top, limited so that the lowest active
                // boundary stays at or above -80 and the top at or below 0. With top -5, first -75
                // and target -19, the shift of -14 is cut to -5 and the top lands on -10. The
                // comparison is exact, so a host change after the two reads shows up.
                const float expected = top + std::min(std::max(target - top, -80.0f - first), -top);
                ws.SetMaxOut(target, true);
                if (ws.GetZoneBoundary(4, true) != expected)
                    ++wrongMaxOut;
                ws.SetZoneThreshold(3, -10.0f - float(i % 7), true, true);
                ws.SetZoneRatio(2, 1.0f + float(i % 3), 0, true);
                if (!IsOrderedMap(ws))
                    ++disordered;
            }
            if (i % 8 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        editorDone.store(true);
    });

    std::thread host([&] {
        go.store(true);
        // Runs for as long as the editor does rather than for a fixed count, so bursts don't
        // finish without competition.
        for (int i = 0; !editorDone.load(); ++i) {
            bool applied = false;
            switch (i % 4) {
            case 0:
                applied = ws.SetMaxOutFromHost(-float(i % 30));
                break;
            case 1:
                applied = ws.SetZoneThresholdFromHost(2, -20.0f - float(i % 5), false, true);
                break;
            case 2:
                applied = ws.SetZoneRatioFromHost(3, 1.0f + float(i % 4), 0);
                break;
            default: {
                KavrelWorkspace::CurveValues values = {
                    {'inz1', -10}, {'inz2', -20}, {'inz3', -30}, {'inz4', -40}, {'inz5', 0},
                    {'rat1', 2},   {'rat2', 1},   {'rat3', 1},   {'rat4', 1},   {'mxOu', -float(i % 10)},
                    {'1stZ', 0},   {'outG', 0},   {'outA', 0}};
                applied = ws.ApplyQueuedCurve(values);
            }
            }
            (applied ? hostApplied : hostDropped) += 1;
        }
    });

    editor.join();
    host.join();
    EXPECT_EQ(follower.curveAnnouncements, kBursts) << "one announcement per burst";
    EXPECT_EQ(follower.foreignThread, 0);
    EXPECT_EQ(follower.unlocked, 0);
    EXPECT_EQ(follower.movedUnderneath, 0);
    EXPECT_EQ(wrongMaxOut, 0) << "a host change got into an editor burst";
    EXPECT_EQ(disordered, 0);
    // Both outcomes must occur; otherwise the zero counts above could come from threads that never
    // met.
    EXPECT_GT(hostApplied, 0);
    EXPECT_GT(hostDropped, 0);
    EXPECT_EQ(ws.GetLockState(), KavrelWorkspace::kUnlocked);
    EXPECT_TRUE(IsOrderedMap(ws));
}

} // namespace
