/*
 * Exercises PlatformMutex between threads: nested locking, exclusion, waking a waiter and a holder
 * that ends without unlocking. Lock(true) returns at once with the outcome, while Lock(false)
 * waits. Each test creates a mutex of its own and joins its threads before it ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "VSTFramework/Source/PlatformMutex.h"

namespace {

bool TryFromAnotherThread(PlatformMutex& mutex) {
    bool got = false;
    // Needs a second thread, because the owner's own attempt would succeed. The join makes the
    // result ready to read.
    std::thread([&] {
        got = mutex.Lock(true);
        if (got)
            mutex.Unlock();
    }).join();
    return got;
}

TEST(Win32MutexThreadsTest, SecondThreadGetsInOnlyAfterEveryUnlock) {
    std::unique_ptr<PlatformMutex> mutex(PlatformMutex::Create());
    EXPECT_TRUE(mutex->Lock(false));
    EXPECT_TRUE(mutex->Lock(false));
    EXPECT_FALSE(TryFromAnotherThread(*mutex));
    mutex->Unlock();
    EXPECT_FALSE(TryFromAnotherThread(*mutex));
    mutex->Unlock();
    EXPECT_TRUE(TryFromAnotherThread(*mutex));
}

TEST(Win32MutexThreadsTest, WaitingLockSerialisesTwoWriters) {
    std::unique_ptr<PlatformMutex> mutex(PlatformMutex::Create());
    // A plain long on purpose: 2 x 20000 increments add up to 40000 only if none overlap.
    long shared = 0;
    auto writer = [&] {
        for (int i = 0; i < 20000; ++i) {
            mutex->Lock(false);
            mutex->Lock(true); // recursive: the owner always gets it
            ++shared;
            mutex->Unlock();
            mutex->Unlock();
        }
    };
    std::thread a(writer), b(writer);
    a.join();
    b.join();
    EXPECT_EQ(shared, 40000);
}

TEST(Win32MutexThreadsTest, WaiterIsWokenWhenTheHolderUnlocks) {
    std::unique_ptr<PlatformMutex> mutex(PlatformMutex::Create());
    std::atomic<bool> locked{false}, release{false};
    std::thread holder([&] {
        mutex->Lock(false);
        locked = true;
        while (!release)
            std::this_thread::yield();
        mutex->Unlock();
    });
    while (!locked)
        std::this_thread::yield();
    // The holder sets its flag after locking, so the mutex is surely taken here.
    EXPECT_FALSE(mutex->Lock(true));
    // Must come before the waiting lock, or both threads would wait for ever.
    release = true;
    EXPECT_TRUE(mutex->Lock(false));
    mutex->Unlock();
    holder.join();
}

TEST(Win32MutexThreadsTest, MutexOfAnEndedHolderCountsAsObtained) {
    std::unique_ptr<PlatformMutex> mutex(PlatformMutex::Create());
    // The thread ends while it still owns the mutex, and the join makes sure of that before the
    // next lock.
    std::thread([&] { mutex->Lock(false); }).join();
    EXPECT_TRUE(mutex->Lock(false));
    mutex->Unlock();
}

} // namespace
