#pragma once
// The test processes' own global allocation operators (TestAllocation.cpp), as a host that
// tracks its memory has them. They count, fill every new block with a pattern that is not
// zero (so that code which takes fresh memory for zeros shows it) and keep the process's peak.
#include <cstddef>

// Blocks made through operator new on the calling thread so far (lets tests prove that a path
// allocates nothing).
std::size_t ThreadAllocationCount();

// Bytes held through operator new now, and the most held since the last ResetPeakAllocatedBytes.
std::size_t AllocatedBytes();
std::size_t PeakAllocatedBytes();
void ResetPeakAllocatedBytes();

// The byte every new block is filled with.
constexpr unsigned char kFreshMemoryPattern = 0xA5;

// The most this process held through operator new on top of what it held before, while body ran.
template <class Body>
std::size_t PeakAllocatedDuring(Body&& body) {
    const std::size_t before = AllocatedBytes();
    ResetPeakAllocatedBytes();
    body();
    const std::size_t peak = PeakAllocatedBytes();
    return peak > before ? peak - before : 0;
}
