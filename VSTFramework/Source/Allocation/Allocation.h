#pragma once
#include <cstddef>

// The module's allocation: zero-filled blocks from the C library, so that memory allocated
// here and freed by the C++ runtime (or the other way round) stays compatible.
void* PlatformAllocate(std::size_t size);
void PlatformFree(void* block);

// A zero-filled block of at least one byte; retries through the new-handler, otherwise
// throws std::bad_alloc.
void* AllocateOrThrow(std::size_t size);

// Allocations made through the module's operators on the calling thread so far
// (lets tests prove that a path allocates nothing).
std::size_t ThreadAllocationCount();
