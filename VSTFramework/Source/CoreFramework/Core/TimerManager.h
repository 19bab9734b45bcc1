#pragma once
// The instance's polled timers. Tick() is called from the editor's idle passes; due timers fire
// from inside it, newest first. Nothing here locks: everything runs in the UI thread.
#include <cstdint>

#include "VSTFramework/Source/AppFrameExceptions.h"

using TimerWord = std::intptr_t;

struct TimerRecord;
using TimerId = TimerRecord*;

// (timer, word1, word2, ticks elapsed since the start tick)
using TimerCallback = void (*)(TimerId timer, TimerWord word1, TimerWord word2, std::uint32_t elapsed);

enum TimerMode : std::uint32_t { kTimerPeriodic = 0, kTimerOneShot = 1 };

// The system millisecond counter in ticks of 17 ms.
std::uint32_t GetTicks();
// Ticks from `since` to the later `now`. The millisecond counter wraps after 2^32 ms (49.7 days),
// so the ticks go from 0xFFFFFFFF / 17 back to 0; the difference is read across that wrap.
// Ticks are compared only through it, never directly.
std::uint32_t TicksSince(std::uint32_t since, std::uint32_t now);

struct TimerRecord {
    TimerRecord* next;
    std::uint32_t flags; // bit 0: removed, freed after the pass
    TimerCallback callback;
    TimerWord word2;
    TimerWord word1;
    TimerWord userData;
    std::uint32_t mode; // 0 periodic, 1 one-shot, anything else never fires
    std::uint32_t interval;
    std::uint32_t startTick;
    std::uint32_t lastFireTick;
    std::uint32_t fireCount;
    bool paused;
};

class TimerManager {
public:
    // RemoveTimer of a timer that is not in the list.
    class BadTimer : public AppFrame::Exception {
    public:
        ~BadTimer() override = default;
    };

    TimerManager() = default;
    ~TimerManager();

    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    TimerId AddTimer(TimerCallback callback, TimerWord word1, TimerWord word2, std::uint32_t mode,
                     std::uint32_t interval);
    // Inside a pass the timer is only marked and freed after it.
    void RemoveTimer(TimerId timer);
    // Fires every due timer once, newest first; callback exceptions are swallowed.
    void Tick();

    void SetTimerPaused(TimerId timer, bool paused) { timer->paused = paused; }
    // Restarts the timer with the new interval (a fired one-shot can fire again).
    void SetTimerInterval(TimerId timer, std::uint32_t interval);
    void SetTimerUserData(TimerId timer, TimerWord data) { timer->userData = data; }
    TimerWord GetTimerUserData(TimerId timer) const { return timer->userData; }

    std::uint32_t GetTimerCount() const { return mCount; }

private:
    std::uint32_t Now() const { return mInTick ? mPassTick : GetTicks(); }

    TimerRecord* mHead = nullptr;
    std::uint32_t mCount = 0;
    bool mPurgePending = false;
    bool mInTick = false;
    // The time of the pass under way. Timers (re)started during it start then: stamped with the
    // clock of a moment later, they would look started after the pass and be read as due.
    std::uint32_t mPassTick = 0;
};
