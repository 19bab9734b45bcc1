/*
 * Keeps timers in a linked list and fires the due ones as Tick walks it. Callbacks may add, remove
 * or restart timers during the walk: while mInTick is set, Now returns the pass's own tick and
 * removal only marks the record. Tick frees marked records once the walk has ended.
 */
#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"

#include "Platform/Win32/Win32.h"

std::uint32_t GetTicks() { return static_cast<std::uint32_t>(GetTickCount()) / 17u; }

std::uint32_t TicksSince(std::uint32_t since, std::uint32_t now) {
    // Ticks run from 0 to 252645135, so one wrap holds 252645136; since = 252645134 and now = 3
    // give 3 + 2 = 5.
    constexpr std::uint32_t kTicksPerWrap = 0xFFFFFFFFu / 17u + 1u;
    since %= kTicksPerWrap;
    now %= kTicksPerWrap;
    return now >= since ? now - since : now + (kTicksPerWrap - since);
}

TimerManager::~TimerManager() {
    // Owners remove their timers first; whatever is left is only memory.
    while (TimerRecord* timer = mHead) {
        mHead = timer->next;
        delete timer;
    }
}

TimerId TimerManager::AddTimer(TimerCallback callback, TimerWord word1, TimerWord word2, std::uint32_t mode,
                               std::uint32_t interval) {
    TimerRecord* timer = new TimerRecord{};
    timer->callback = callback;
    timer->word1 = word1;
    timer->word2 = word2;
    timer->mode = mode;
    timer->interval = interval;
    timer->startTick = timer->lastFireTick = Now();
    // A pass under way is already beyond the head, so a timer added by a callback first fires in a
    // later pass.
    timer->next = mHead;
    mHead = timer;
    ++mCount;
    return timer;
}

void TimerManager::RemoveTimer(TimerId timer) {
    if (!timer)
        return;
    TimerRecord** link = &mHead;
    while (*link && *link != timer)
        link = &(*link)->next;
    if (!*link) {
        if (mInTick)
            return;
        throw BadTimer();
    }
    if (mInTick) {
        // The walk may still need this record's next pointer, so it stays linked and counted until
        // the purge.
        timer->flags |= 1u;
        mPurgePending = true;
        return;
    }
    *link = timer->next;
    --mCount;
    delete timer;
}

void TimerManager::Tick() {
    const std::uint32_t now = GetTicks();
    if (!mHead)
        return;
    mPassTick = now;
    mInTick = true;
    for (TimerRecord* timer = mHead; timer;) {
        const bool due = TicksSince(timer->lastFireTick, now) >= timer->interval;
        if (!timer->paused && !(timer->flags & 1u) && due) {
            bool fire = false;
            if (timer->mode == kTimerPeriodic) {
                ++timer->fireCount;
                fire = true;
            } else if (timer->mode == kTimerOneShot && timer->fireCount == 0) {
                // Set before the callback, so a SetTimerInterval call made there, which zeroes the
                // count, lets the one-shot fire again.
                timer->fireCount = 1;
                fire = true;
            }
            if (fire) {
                try {
                    timer->callback(timer, timer->word1, timer->word2, TicksSince(timer->startTick, now));
                } catch (...) {
                }
                // Counted from this pass, not from the due time: interval 10, last fired at 100,
                // pass at 113 makes it due at 123.
                timer->lastFireTick = now;
            }
        }
        timer = timer->next;
    }
    mInTick = false;
    if (mPurgePending) {
        for (TimerRecord** link = &mHead; *link;) {
            TimerRecord* timer = *link;
            if (timer->flags & 1u) {
                *link = timer->next;
                --mCount;
                delete timer;
            } else {
                link = &timer->next;
            }
        }
        mPurgePending = false;
    }
}

void TimerManager::SetTimerInterval(TimerId timer, std::uint32_t interval) {
    timer->interval = interval;
    timer->startTick = timer->lastFireTick = Now();
    timer->fireCount = 0;
}
