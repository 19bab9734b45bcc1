// A host's replacement of the global allocation operators, linked into every test process:
// modules must free what they get from it through it, and take nothing fresh for zeros.
#include "Tests/Process/ThreadAllocations.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

thread_local std::size_t tAllocations = 0;
std::atomic<std::size_t> gHeld{0};
std::atomic<std::size_t> gPeak{0};

// Each block carries its size in front of it, aligned as operator new must align.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) noexcept {
    if (size > static_cast<std::size_t>(-1) - kHeader)
        return nullptr;
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (!raw)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    std::memset(raw + kHeader, kFreshMemoryPattern, size);
    ++tAllocations;
    const std::size_t held = gHeld.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = gPeak.load(std::memory_order_relaxed);
    while (held > peak && !gPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
    return raw + kHeader;
}

void* AllocateOrThrow(std::size_t size) {
    for (;;) {
        if (void* block = Allocate(size))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void Free(void* block) noexcept {
    if (!block)
        return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, raw, sizeof size);
    gHeld.fetch_sub(size, std::memory_order_relaxed);
    std::free(raw);
}

} // namespace

std::size_t ThreadAllocationCount() { return tAllocations; }
std::size_t AllocatedBytes() { return gHeld.load(std::memory_order_relaxed); }
std::size_t PeakAllocatedBytes() { return gPeak.load(std::memory_order_relaxed); }
void ResetPeakAllocatedBytes() { gPeak.store(gHeld.load(std::memory_order_relaxed), std::memory_order_relaxed); }

// Exported, as a host executable's replacement is, so that the C++ runtime and every module
// loaded later reach these.
#if defined(__ELF__)
#define TEST_HOST_EXPORT __attribute__((visibility("default")))
#else
#define TEST_HOST_EXPORT
#endif

TEST_HOST_EXPORT void* operator new(std::size_t size) { return AllocateOrThrow(size); }
TEST_HOST_EXPORT void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
TEST_HOST_EXPORT void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
TEST_HOST_EXPORT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
TEST_HOST_EXPORT void operator delete(void* block) noexcept { Free(block); }
TEST_HOST_EXPORT void operator delete[](void* block) noexcept { Free(block); }
TEST_HOST_EXPORT void operator delete(void* block, std::size_t) noexcept { Free(block); }
TEST_HOST_EXPORT void operator delete[](void* block, std::size_t) noexcept { Free(block); }
TEST_HOST_EXPORT void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
TEST_HOST_EXPORT void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
