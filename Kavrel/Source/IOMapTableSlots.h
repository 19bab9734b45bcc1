#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "Kavrel/Source/IOMapTable.h"

// Hands the transfer curve from the editing side to the audio thread through three tables,
// without a lock on the audio side. The writer fills a slot that is neither the latest nor the
// one in use and then publishes it as the latest; each audio block takes the latest.
//
// "latest" and "in use" live in one atomic word, so a block's take (in use = latest) is a single
// step against the writer's slot choice: the slot being filled can never become the one in use,
// however often the writer publishes between two blocks.
class IOMapTableSlots {
public:
    explicit IOMapTableSlots(int32_t numBoundaries = 5);

    IOMapTableSlots(const IOMapTableSlots&) = delete;
    IOMapTableSlots& operator=(const IOMapTableSlots&) = delete;

    // Writer side (editor or host parameter thread). Rebuilds are serialised among writers by a
    // lock that the audio thread never takes.
    void Rebuild(const KavrelWorkspace& workspace) {
        Write([&workspace](IOMapTable& table) { table.FillFrom(workspace); });
    }

    template <typename Fill>
    void Write(Fill&& fill) {
        std::lock_guard<std::mutex> writer(mWriterLock);
        const int32_t slot = ChooseWriteSlot();
        fill(mSlots[static_cast<size_t>(slot)]);
        PublishLatest(slot);
    }

    // Audio side, once per block: makes the latest slot the one in use and returns it; changed
    // tells whether it differs from the previous block's.
    const IOMapTable& TakeLatest(bool& changed);

    int32_t GetLatestIndex() const;
    int32_t GetInUseIndex() const;

private:
    static constexpr uint32_t kIndexBits = 8;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

    static int32_t LatestOf(uint32_t state) { return static_cast<int32_t>(state & kIndexMask); }
    static int32_t InUseOf(uint32_t state) { return static_cast<int32_t>(state >> kIndexBits); }
    static uint32_t Pack(int32_t latest, int32_t inUse) {
        return static_cast<uint32_t>(latest) | (static_cast<uint32_t>(inUse) << kIndexBits);
    }

    // The first slot that is neither in use nor the latest.
    int32_t ChooseWriteSlot() const;
    void PublishLatest(int32_t slot);

    std::array<IOMapTable, 3> mSlots;
    std::atomic<uint32_t> mState{0}; // latest | in use << 8; both 0 after construction
    std::mutex mWriterLock;
};
