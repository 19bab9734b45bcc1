#pragma once
// A setting that one thread writes while others read it, each value on its own: every load and
// store is whole and relaxed, so a reader sees the old value or the new one and no order with
// other settings is promised. Copyable (it copies the value), so it fits in vectors and plain
// assignments; reads convert implicitly to T.
#include <atomic>

template <typename T>
class RelaxedAtomic {
public:
    RelaxedAtomic() noexcept : mValue(T{}) {}
    RelaxedAtomic(T value) noexcept : mValue(value) {}
    RelaxedAtomic(const RelaxedAtomic& other) noexcept : mValue(other.Load()) {}
    RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept {
        Store(other.Load());
        return *this;
    }
    RelaxedAtomic& operator=(T value) noexcept {
        Store(value);
        return *this;
    }

    T Load() const noexcept { return mValue.load(std::memory_order_relaxed); }
    void Store(T value) noexcept { mValue.store(value, std::memory_order_relaxed); }
    operator T() const noexcept { return Load(); }

private:
    std::atomic<T> mValue;
};
