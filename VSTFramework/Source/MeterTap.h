#pragma once
// One reader's view of a MeteringManager: keeps the highest level posted since it was last read
// (peak hold), optionally falling back to a reset value one hold time after its last update.
//
// Posted from the audio thread and read from the UI or host thread without a lock: the held
// value and its read flag share one atomic word, so a peak is never lost between a post and a
// read, and each read sees every peak posted since the previous read.
#include <atomic>
#include <cstdint>

class MeteringManager;

class MeterTap {
public:
    // Leaves the manager's list first when the owner has not released the tap.
    ~MeterTap();

    MeterTap(const MeterTap&) = delete;
    MeterTap& operator=(const MeterTap&) = delete;

    // 0 ticks: never fall back.
    void SetHoldTime(std::int32_t ticks) { mHoldTime.store(ticks, std::memory_order_relaxed); }
    // In the manager's input unit (linear or dB).
    void SetResetValue(float value) { mResetValue.store(value, std::memory_order_relaxed); }

    float ReadDecibels();
    float ReadLinear();

    // Leaves the manager's list; later posts no longer change the tap. Waits for a post that
    // is walking the list right now, so the tap may be deleted as soon as this returns.
    void Release();

    MeteringManager* GetManager() const { return mManager.load(std::memory_order_acquire); }

private:
    friend class MeteringManager;

    MeterTap(MeteringManager* manager, bool linearInput);

    static std::uint64_t Pack(float value, bool read);
    static float ValueOf(std::uint64_t state);
    static bool IsRead(std::uint64_t state) { return (state >> 32) != 0; }

    // The post side: keeps an unread higher peak, else takes the level.
    void Offer(float level, std::uint32_t now);
    // The read side: marks the value read and returns it in the manager's unit.
    float Take();

    std::atomic<MeteringManager*> mManager;
    std::atomic<std::uint64_t> mHeld; // value bits | read flag << 32
    std::atomic<std::int32_t> mHoldTime{0};
    std::atomic<std::uint32_t> mLastUpdate{0};
    std::atomic<float> mResetValue;
    std::atomic<bool> mLinearInput;
    std::atomic<MeterTap*> mNext{nullptr};
};
