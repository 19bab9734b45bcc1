#include "VSTFramework/Source/MeterTap.h"

#include <bit>

#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"
#include "VSTFramework/Source/MeteringManager.h"
#include "VSTOrvak/Source/Decibels.h"

MeterTap::MeterTap(MeteringManager* manager, bool linearInput)
    // Holds 0 but counts as read, so that the first post takes its level: otherwise a decibel
    // meter would show 0 dB until the first read, as if the signal were at full scale.
    : mManager(manager), mHeld(Pack(0.0f, true)), mResetValue(linearInput ? 0.0f : -1000.0f),
      mLinearInput(linearInput) {}

MeterTap::~MeterTap() { Release(); }

std::uint64_t MeterTap::Pack(float value, bool read) {
    return std::uint64_t(std::bit_cast<std::uint32_t>(value)) | (std::uint64_t(read ? 1 : 0) << 32);
}

float MeterTap::ValueOf(std::uint64_t state) { return std::bit_cast<float>(std::uint32_t(state & 0xFFFFFFFFu)); }

void MeterTap::Offer(float level, std::uint32_t now) {
    std::uint64_t state = mHeld.load(std::memory_order_acquire);
    for (;;) {
        // A level that is not greater (or not comparable) leaves an unread peak alone.
        if (!(level > ValueOf(state)) && !IsRead(state))
            return;
        // Stamped before the value is published: a reader that sees the value sees its time.
        mLastUpdate.store(now, std::memory_order_relaxed);
        if (mHeld.compare_exchange_weak(state, Pack(level, false), std::memory_order_acq_rel,
                                        std::memory_order_acquire))
            return;
    }
}

float MeterTap::Take() {
    const std::uint32_t now = GetTicks();
    std::uint64_t state = mHeld.load(std::memory_order_acquire);
    for (;;) {
        const std::int32_t hold = mHoldTime.load(std::memory_order_relaxed);
        const std::uint32_t last = mLastUpdate.load(std::memory_order_relaxed);
        // The audio thread may have stamped a post with a later clock than this read: a stamp
        // nearer ahead of now than behind it is fresh.
        const std::uint32_t since = TicksSince(last, now);
        const bool fresh = TicksSince(now, last) < since;
        const bool expired = hold != 0 && !fresh && since > static_cast<std::uint32_t>(hold);
        const float value = expired ? mResetValue.load(std::memory_order_relaxed) : ValueOf(state);
        if (mHeld.compare_exchange_weak(state, Pack(value, true), std::memory_order_acq_rel,
                                        std::memory_order_acquire)) {
            if (expired)
                mLastUpdate.store(now, std::memory_order_relaxed);
            return value;
        }
    }
}

float MeterTap::ReadDecibels() {
    const float value = Take();
    return mLinearInput.load(std::memory_order_relaxed) ? LinearToDecibels(value) : value;
}

float MeterTap::ReadLinear() {
    const float value = Take();
    return mLinearInput.load(std::memory_order_relaxed) ? value : DecibelsToLinear(value);
}

void MeterTap::Release() {
    if (MeteringManager* manager = mManager.load(std::memory_order_acquire))
        manager->RemoveTap(this);
}
