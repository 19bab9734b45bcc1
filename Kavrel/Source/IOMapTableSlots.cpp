#include "Kavrel/Source/IOMapTableSlots.h"

IOMapTableSlots::IOMapTableSlots(int32_t numBoundaries)
    : mSlots{IOMapTable(numBoundaries), IOMapTable(numBoundaries), IOMapTable(numBoundaries)} {}

int32_t IOMapTableSlots::ChooseWriteSlot() const {
    // Acquire: the audio side's reads of a slot it gave up happen before we overwrite it.
    const uint32_t state = mState.load(std::memory_order_acquire);
    for (int32_t i = 0; i < 3; ++i) {
        if (i != InUseOf(state) && i != LatestOf(state))
            return i;
    }
    return 0;
}

void IOMapTableSlots::PublishLatest(int32_t slot) {
    uint32_t state = mState.load(std::memory_order_relaxed);
    // Release: every write to the slot is visible before the slot is seen as the latest.
    while (!mState.compare_exchange_weak(state, Pack(slot, InUseOf(state)), std::memory_order_acq_rel,
                                         std::memory_order_relaxed)) {
    }
}

const IOMapTable& IOMapTableSlots::TakeLatest(bool& changed) {
    uint32_t state = mState.load(std::memory_order_relaxed);
    while (!mState.compare_exchange_weak(state, Pack(LatestOf(state), LatestOf(state)), std::memory_order_acq_rel,
                                         std::memory_order_relaxed)) {
    }
    changed = InUseOf(state) != LatestOf(state);
    return mSlots[static_cast<size_t>(LatestOf(state))];
}

int32_t IOMapTableSlots::GetLatestIndex() const { return LatestOf(mState.load(std::memory_order_acquire)); }

int32_t IOMapTableSlots::GetInUseIndex() const { return InUseOf(mState.load(std::memory_order_acquire)); }
