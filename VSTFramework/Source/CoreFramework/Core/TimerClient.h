/*
 * Ties an owner's timer ids to records in the TimerManager and routes each firing back to a member
 * function. StartTimer stores an Entry in the map and gives the manager this object, the id and
 * the Entry's address; the manager then calls Dispatch, which hands over to Fire, which reads the
 * handler from the Entry. An Entry must therefore outlive its manager timer's last firing. The
 * manager must still be reachable when this object is destroyed, since the destructor stops what
 * is left.
 */
#pragma once
// Runs member functions of an owner T as polled timers, each named by the owner's own id.
// While a timer's member function runs, CurrentTimerId() says which timer fired.
#include <cstdint>
#include <map>

#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"
#include "VSTFramework/Source/PluginServicesClient.h"

template <typename T>
class TimerClient : public PluginServicesClient {
public:
    using Handler = void (T::*)();

    // A timer id that is reused, or unknown.
    class BadTimerUserId : public AppFrame::Exception {
    public:
        ~BadTimerUserId() override = default;
    };

    TimerClient(PluginServices* services, T* owner) : PluginServicesClient(services), mOwner(owner) {}

    virtual ~TimerClient() {
        while (!mEntries.empty())
            StopTimer(mEntries.begin()->first);
    }

    TimerClient(const TimerClient&) = delete;
    TimerClient& operator=(const TimerClient&) = delete;

    // The interval counts ticks of 17 ms, so 60 is about one second. A one-shot that has fired
    // keeps its id, and IsTimerRunning stays true, until StopTimer.
    void StartTimer(std::uint32_t mode, std::uint32_t interval, Handler handler, std::int32_t timerId) {
        if (mEntries.count(timerId))
            throw BadTimerUserId();
        TimerManager* manager = GetTimerManager();
        // Map nodes do not move when others are added or erased, so this address can serve as the
        // timer's user data.
        Entry& entry = mEntries[timerId];
        entry.timerId = timerId;
        entry.handler = handler;
        try {
            entry.timer = manager->AddTimer(&Dispatch, timerId, reinterpret_cast<TimerWord>(this), mode, interval);
        } catch (...) {
            mEntries.erase(timerId);
            throw;
        }
        manager->SetTimerUserData(entry.timer, reinterpret_cast<TimerWord>(&entry));
    }

    // An unknown id is ignored.
    void StopTimer(std::int32_t timerId) {
        const auto found = mEntries.find(timerId);
        if (found == mEntries.end())
            return;
        // The handle is copied because erasing destroys the Entry. During a pass the manager marks
        // the removed timer and skips it, so the stale Entry address is not used.
        const TimerId timer = found->second.timer;
        mEntries.erase(found);
        GetTimerManager()->RemoveTimer(timer);
    }

    bool IsTimerRunning(std::int32_t timerId) const { return mEntries.count(timerId) != 0; }

    // Pausing does not stop the clock: a timer that falls due while paused fires on the first pass
    // after it resumes.
    void SetTimerPaused(std::int32_t timerId, bool paused) { GetTimerManager()->SetTimerPaused(Find(timerId), paused); }

    // Restarts the timer with the new interval.
    void SetTimerInterval(std::int32_t timerId, std::uint32_t interval) {
        GetTimerManager()->SetTimerInterval(Find(timerId), interval);
    }

    std::int32_t CurrentTimerId() const { return mCurrentTimerId; }

protected:
    std::int32_t mCurrentTimerId = 0;

private:
    struct Entry {
        std::int32_t timerId = 0;
        TimerId timer = nullptr;
        Handler handler = nullptr;
    };

    TimerId Find(std::int32_t timerId) const {
        const auto found = mEntries.find(timerId);
        if (found == mEntries.end())
            throw BadTimerUserId();
        return found->second.timer;
    }

    static void Dispatch(TimerId timer, TimerWord timerId, TimerWord client, std::uint32_t) {
        reinterpret_cast<TimerClient*>(client)->Fire(timer, static_cast<std::int32_t>(timerId));
    }

    void Fire(TimerId timer, std::int32_t timerId) {
        T* const owner = mOwner;
        if (!owner)
            return;
        const Entry* entry = reinterpret_cast<const Entry*>(GetTimerManager()->GetTimerUserData(timer));
        mCurrentTimerId = timerId;
        // Copied before the call, since the handler may stop its own timer and so erase the Entry.
        const Handler handler = entry ? entry->handler : nullptr;
        if (handler)
            (owner->*handler)();
    }

    T* const mOwner;
    std::map<std::int32_t, Entry> mEntries;
};
