#include "VSTFramework/Source/MeteringManager.h"

#include <thread>

#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"

MeteringManager::MeteringManager(bool linearInput) : mLinearInput(linearInput) {}

MeteringManager::~MeteringManager() {
    std::lock_guard<std::mutex> lock(mListChanges);
    for (MeterTap* tap = mHead.load(); tap;) {
        MeterTap* next = tap->mNext.load();
        tap->mNext.store(nullptr);
        tap->mManager.store(nullptr, std::memory_order_release);
        tap = next;
    }
    mHead.store(nullptr);
}

void MeteringManager::SetDecibelInput() {
    std::lock_guard<std::mutex> lock(mListChanges);
    mLinearInput.store(false, std::memory_order_relaxed);
    for (MeterTap* tap = mHead.load(); tap; tap = tap->mNext.load())
        tap->mLinearInput.store(false, std::memory_order_relaxed);
}

MeterTap* MeteringManager::CreateTap() {
    std::lock_guard<std::mutex> lock(mListChanges);
    auto* tap = new MeterTap(this, IsLinearInput());
    std::atomic<MeterTap*>* link = &mHead;
    while (MeterTap* next = link->load())
        link = &next->mNext;
    // The tap is complete before a post can reach it.
    link->store(tap);
    return tap;
}

void MeteringManager::RemoveTap(MeterTap* tap) {
    {
        std::lock_guard<std::mutex> lock(mListChanges);
        if (tap->mManager.load() != this)
            return;
        std::atomic<MeterTap*>* link = &mHead;
        while (MeterTap* next = link->load()) {
            if (next == tap) {
                // The tap keeps its own link, so a post standing on it walks on correctly.
                link->store(tap->mNext.load());
                break;
            }
            link = &next->mNext;
        }
        tap->mManager.store(nullptr, std::memory_order_release);
    }
    // A post that began before the unlink may still hold the tap; one that begins after it
    // cannot reach it. Sequentially consistent on both sides, so waiting for zero once suffices.
    while (mPostsRunning.load() != 0)
        std::this_thread::yield();
}

void MeteringManager::Post(float level) {
    mLastLevel.store(level, std::memory_order_relaxed);
    // Nobody listening (no editor open): no clock and no shared counter on the audio thread. A
    // tap added meanwhile misses this post as if it had come before it.
    if (!mHead.load())
        return;
    const std::uint32_t now = GetTicks();
    mPostsRunning.fetch_add(1);
    for (MeterTap* tap = mHead.load(); tap; tap = tap->mNext.load())
        tap->Offer(level, now);
    mPostsRunning.fetch_sub(1);
}
