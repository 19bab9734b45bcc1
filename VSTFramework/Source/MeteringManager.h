#pragma once
// The meeting point between a producer of levels (the audio processor, once per block) and any
// number of readers, each with a MeterTap of its own. Levels are linear amplitudes or decibels,
// as the manager is told; every tap can be read in either form.
//
// Post takes no lock and allocates nothing. Taps are created and released on other threads
// while the producer posts: list changes are serialised among themselves, and a release waits
// until no post is walking the list before it lets the tap go.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "VSTFramework/Source/MeterTap.h"

class MeteringManager {
public:
    explicit MeteringManager(bool linearInput);
    // Remaining taps stay valid objects that keep answering with their last value.
    virtual ~MeteringManager();

    MeteringManager(const MeteringManager&) = delete;
    MeteringManager& operator=(const MeteringManager&) = delete;

    // Posted levels are decibels from now on (so are the reset values of taps created later).
    void SetDecibelInput();
    bool IsLinearInput() const { return mLinearInput.load(std::memory_order_relaxed); }

    // A new tap at the end of the list; the caller owns it (Release, then delete).
    MeterTap* CreateTap();

    void Post(float level);
    float GetLastLevel() const { return mLastLevel.load(std::memory_order_relaxed); }

private:
    friend class MeterTap;

    void RemoveTap(MeterTap* tap);

    std::atomic<float> mLastLevel{0.0f};
    std::atomic<bool> mLinearInput;
    std::atomic<MeterTap*> mHead{nullptr}; // in creation order
    std::atomic<std::int32_t> mPostsRunning{0};
    std::mutex mListChanges; // never taken by Post
};
