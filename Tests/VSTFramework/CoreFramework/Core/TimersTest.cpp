/*
 * Runs timers against a tick counter that the tests set by hand, so no test waits for real time.
 * Clock moves the counter, Pass() runs one Tick() of the timer manager, and timers that are due
 * call Owner::Fired, which appends the owner's name and the timer id to a shared log. Switches on
 * Owner make a callback stop, start or throw in the middle of a pass. Most tests follow the order
 * start, advance, pass, compare the log. A few use the manager directly with plain callbacks, to
 * reach raw timer handles and the elapsed ticks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Win32/Testing.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"
#include "VSTFramework/Source/PluginServices.h"

namespace {

class Clock {
public:
    // Starts at tick 1000 on an exact multiple of 17 ms, so AdvanceTicks(n) raises GetTicks() by
    // exactly n.
    Clock() { Win32TestSetTickCount(17 * 1000); }
    // Gives the counter back even when a failed assertion leaves the test early.
    ~Clock() { Win32TestReleaseTickCount(); }
    void AdvanceTicks(unsigned ticks) { Win32TestAdvanceTickCount(17 * ticks); }
};

class Owner : public TimerClient<Owner> {
public:
    Owner(PluginServices* services, std::vector<std::string>& log, std::string name)
        : TimerClient<Owner>(services, this), mLog(log), mName(std::move(name)) {}

    void Fired() {
        // Logged before anything else, so a callback that goes on to throw still shows that it
        // ran.
        mLog.push_back(mName + std::to_string(CurrentTimerId()));
        if (stopSelf)
            StopTimer(CurrentTimerId());
        // The pointer is cleared as it is used, so only the first callback stops the other timer.
        if (stopOther)
            std::exchange(stopOther, nullptr)->StopTimer(otherId);
        if (throwing)
            throw std::runtime_error("timer failed");
        // The request is cleared as it is read. Otherwise the new timer would ask for its own id
        // again when it fires, and an id already in use throws BadTimerUserId.
        if (startNew)
            StartTimer(kTimerPeriodic, 0, &Owner::Fired, std::exchange(startNew, 0));
    }

    bool stopSelf = false;
    bool throwing = false;
    // May point to this same owner, to stop another of its own timers.
    Owner* stopOther = nullptr;
    std::int32_t otherId = 0;
    // Id of the timer to start; 0 means none.
    std::int32_t startNew = 0;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

class TimersTest : public ::testing::Test {
protected:
    void Pass() { services.GetTimerManager()->Tick(); }

    // Declaration order matters: the counter is fixed before the services are built, and owner,
    // which holds the services and a reference to the log, is destroyed before both.
    Clock clock;
    PluginServices services;
    std::vector<std::string> log;
    Owner owner{&services, log, "t"};
};

using Fires = std::vector<std::string>;

TEST(TicksTest, TickIsTheMillisecondCounterOver17) {
    Clock clock;
    // The division rounds down: 101 / 17 gives 5, and 102 is the first millisecond of tick 6.
    Win32TestSetTickCount(101);
    EXPECT_EQ(GetTicks(), 5u);
    Win32TestSetTickCount(102);
    EXPECT_EQ(GetTicks(), 6u);
    Win32TestSetTickCount(0xFFFFFFFFu);
    EXPECT_EQ(GetTicks(), 0xFFFFFFFFu / 17u);
}

TEST_F(TimersTest, PeriodicFiresOncePerPassWhenDueAndCountsFromTheFiringPass) {
    // Started at tick 1000 and due at 1006, so the pass at 1005 is silent. The pass at 1025 fires
    // once, and the next period counts from there: due at 1031, six ticks on.
    owner.StartTimer(kTimerPeriodic, 6, &Owner::Fired, 1);
    Pass();
    clock.AdvanceTicks(5);
    Pass();
    EXPECT_TRUE(log.empty());
    clock.AdvanceTicks(20); // missed periods are not caught up
    Pass();
    Pass();
    EXPECT_EQ(log, (Fires{"t1"}));
    clock.AdvanceTicks(6);
    Pass();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimersTest, IntervalZeroPeriodicFiresEveryPassOneShotOnce) {
    owner.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 1);
    owner.StartTimer(kTimerOneShot, 0, &Owner::Fired, 2);
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(log, (Fires{"t2", "t1", "t1", "t1"}));
}

TEST_F(TimersTest, OtherModesNeverFireAndAreRemovedNormally) {
    // Mode 2 is accepted and takes up a timer, but the pass doesn't fire it; it stays until it is
    // stopped.
    owner.StartTimer(2, 0, &Owner::Fired, 1);
    Pass();
    EXPECT_TRUE(log.empty());
    owner.StopTimer(1);
    EXPECT_EQ(services.GetTimerManager()->GetTimerCount(), 0u);
}

TEST_F(TimersTest, TimersDueInOnePassFireNewestFirst) {
    // A local owner is destroyed before the fixture's services, which it uses.
    Owner second(&services, log, "s");
    owner.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 1);
    second.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 1);
    owner.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 2);
    Pass();
    EXPECT_EQ(log, (Fires{"t2", "s1", "t1"}));
}

TEST_F(TimersTest, TimerStoppedByItsOwnCallbackIsFreedAfterThePass) {
    owner.stopSelf = true;
    owner.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 1);
    Pass();
    Pass();
    EXPECT_EQ(log, (Fires{"t1"}));
    // The timer stopped itself while the pass was running, yet nothing is left of it afterwards.
    EXPECT_EQ(services.GetTimerManager()->GetTimerCount(), 0u);
    EXPECT_FALSE(owner.IsTimerRunning(1));
}

TEST_F(TimersTest, CallbackMayStopAnotherTimerDueInTheSamePass) {
    owner.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 1);
    owner.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 2);
    owner.stopOther = &owner;
    owner.otherId = 1;
    // Timer 2 is newer and runs first, stopping timer 1 before its turn although both were due.
    Pass();
    EXPECT_EQ(log, (Fires{"t2"}));
    EXPECT_EQ(services.GetTimerManager()->GetTimerCount(), 1u);
}

TEST_F(TimersTest, TimerStartedByACallbackFirstFiresInALaterPass) {
    owner.StartTimer(kTimerOneShot, 0, &Owner::Fired, 1);
    // The new timer has interval 0 and would be due at once, but it has to wait for the next pass.
    owner.startNew = 7;
    Pass();
    EXPECT_EQ(log, (Fires{"t1"}));
    Pass();
    EXPECT_EQ(log, (Fires{"t1", "t7"}));
}

TEST_F(TimersTest, ThrowingCallbackIsSwallowedAndTheOthersStillFire) {
    Owner thrower(&services, log, "x");
    owner.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 1);
    thrower.throwing = true;
    thrower.StartTimer(kTimerPeriodic, 0, &Owner::Fired, 1);
    EXPECT_NO_THROW(Pass());
    // The thrower is newer and runs first, so t1 in the log proves that the pass went on after the
    // exception.
    EXPECT_EQ(log, (Fires{"x1", "t1"}));
}

TEST_F(TimersTest, PausedTimerSkipsItsPassAndFiresOnceResumed) {
    owner.StartTimer(kTimerPeriodic, 3, &Owner::Fired, 1);
    clock.AdvanceTicks(3);
    owner.SetTimerPaused(1, true);
    Pass();
    EXPECT_TRUE(log.empty());
    owner.SetTimerPaused(1, false);
    // The clock hasn't moved since the paused pass: the timer was due all along and fires as soon
    // as it may.
    Pass();
    EXPECT_EQ(log, (Fires{"t1"}));
}

TEST_F(TimersTest, NewIntervalRestartsAFiredOneShot) {
    owner.StartTimer(kTimerOneShot, 2, &Owner::Fired, 1);
    clock.AdvanceTicks(2);
    Pass();
    clock.AdvanceTicks(10);
    Pass();
    EXPECT_EQ(log.size(), 1u);
    // Set at tick 1012, so the one-shot is due again at 1016: silent at 1015, fired one tick
    // later.
    owner.SetTimerInterval(1, 4);
    clock.AdvanceTicks(3);
    Pass();
    EXPECT_EQ(log.size(), 1u);
    clock.AdvanceTicks(1);
    Pass();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimersTest, IdRulesOfTheClient) {
    owner.StartTimer(kTimerPeriodic, 1, &Owner::Fired, 1);
    EXPECT_THROW(owner.StartTimer(kTimerPeriodic, 1, &Owner::Fired, 1), Owner::BadTimerUserId);
    EXPECT_THROW(owner.SetTimerPaused(9, true), Owner::BadTimerUserId);
    EXPECT_THROW(owner.SetTimerInterval(9, 1), AppFrame::Exception);
    owner.StopTimer(1);
    // Stopping is the lenient call: an unknown id is ignored here, while pausing it or changing
    // its interval throws.
    owner.StopTimer(1); // already stopped: ignored
    EXPECT_EQ(services.GetTimerManager()->GetTimerCount(), 0u);
}

TEST_F(TimersTest, RemovingATimerTwiceOutsideAPassThrowsBadTimer) {
    TimerManager* manager = services.GetTimerManager();
    TimerId timer = manager->AddTimer([](TimerId, TimerWord, TimerWord, std::uint32_t) {}, 0, 0, kTimerPeriodic, 1);
    manager->RemoveTimer(timer);
    EXPECT_THROW(manager->RemoveTimer(timer), TimerManager::BadTimer);
    // A null handle is ignored, unlike one that was already removed.
    manager->RemoveTimer(nullptr);
}

TEST_F(TimersTest, ElapsedTicksCountFromTheStart) {
    // The callback captures nothing, so its result comes out through a static.
    static std::uint32_t elapsed = 0;
    TimerManager* manager = services.GetTimerManager();
    TimerId timer =
        manager->AddTimer([](TimerId, TimerWord, TimerWord, std::uint32_t e) { elapsed = e; }, 0, 0, kTimerPeriodic, 6);
    clock.AdvanceTicks(7);
    manager->Tick();
    EXPECT_EQ(elapsed, 7u);
    clock.AdvanceTicks(6);
    manager->Tick();
    // Counted from the start at tick 1000, not from the last firing, which would give 6.
    EXPECT_EQ(elapsed, 13u);
    manager->RemoveTimer(timer);
}

// The clock may move on while a pass runs: a timer that a callback restarts counts from the
// pass, as the timers fired in it do, and waits its interval from there.
TEST_F(TimersTest, ATimerRestartedDuringAPassWaitsForItsInterval) {
    static TimerManager* manager = nullptr;
    static TimerId restarted = nullptr;
    static int fires = 0;
    manager = services.GetTimerManager();
    // Statics outlive the test, so the count is reset for a repeated run in the same process.
    fires = 0;
    restarted =
        manager->AddTimer([](TimerId, TimerWord, TimerWord, std::uint32_t) { ++fires; }, 0, 0, kTimerPeriodic, 5);
    TimerId restarter = manager->AddTimer(
        [](TimerId, TimerWord, TimerWord, std::uint32_t) {
            // Moves the clock to tick 1001 while the pass that began at 1000 is still running.
            Win32TestAdvanceTickCount(17);
            manager->SetTimerInterval(restarted, 5);
        },
        0, 0, kTimerOneShot, 0);
    manager->Tick(); // the clock is a tick on now
    EXPECT_EQ(fires, 0);
    // Tick 1004, one short of 1000 + 5. Counted from the moved clock, the timer would be due only
    // at 1006 and the check at 1005 below would fail.
    clock.AdvanceTicks(3);
    manager->Tick();
    EXPECT_EQ(fires, 0);
    clock.AdvanceTicks(1);
    manager->Tick();
    EXPECT_EQ(fires, 1);
    manager->RemoveTimer(restarter);
    manager->RemoveTimer(restarted);
}

TEST_F(TimersTest, DueTestSurvivesTheCounterWrap) {
    Win32TestSetTickCount(0xFFFFFFFFu - 17u); // a tick before the counter wraps
    owner.StartTimer(kTimerPeriodic, 1000, &Owner::Fired, 1);
    // The tick number falls from 252645134 to 1000 although about 1001 ticks have passed.
    // Comparing the current tick with start plus interval would leave the timer silent.
    Win32TestSetTickCount(17u * 1000u);
    Pass();
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
