// The module's global allocation operators. Each module links them with a version script that
// exports only its entries, so they serve the module's code only and never replace the host's.
#include "VSTFramework/Source/Allocation/Allocation.h"

#include <cstdlib>
#include <new>

namespace {
// Each thread has its own count, so no locking is needed. It rises on successful allocations and
// never falls on a free, so a caller compares readings taken before and after a path.
thread_local std::size_t tAllocations = 0;
}

void* PlatformAllocate(std::size_t size) { return std::calloc(1, size); }

void PlatformFree(void* block) { std::free(block); }

std::size_t ThreadAllocationCount() { return tAllocations; }

void* AllocateOrThrow(std::size_t size) {
    // calloc may return null for size 0, which the loop below would take for exhausted memory.
    if (size == 0)
        size = 1;
    for (;;) {
        if (void* block = PlatformAllocate(size)) {
            ++tAllocations;
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        // A handler that returns leads to another attempt, so it must free memory, install or
        // remove a handler, throw or end the program; otherwise the loop goes on.
        handler();
    }
}

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The new-handler and the count work as in the throwing form. Whatever is thrown becomes null
    // here, because an exception leaving a noexcept function would end the program.
    try {
        return AllocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return AllocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept {
    if (block)
        PlatformFree(block);
}
void operator delete[](void* block) noexcept {
    if (block)
        PlatformFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
    if (block)
        PlatformFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    if (block)
        PlatformFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    if (block)
        PlatformFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    if (block)
        PlatformFree(block);
}
