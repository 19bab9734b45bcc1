/*
 * Serves the tick count from the steady clock, or from a held count while gFrozen is set. Sleep
 * waits in real time either way and does not move a held count.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Win32/Linux/TestingKernel.h"
#include "Platform/Win32/Linux/Win32Kernel.h"

namespace {

std::atomic<bool> gFrozen{false};
std::atomic<DWORD> gFrozenCount{0};

DWORD RealTickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace

DWORD WINAPI GetTickCount() { return gFrozen.load() ? gFrozenCount.load() : RealTickCount(); }

void WINAPI Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void Win32TestSetTickCount(DWORD milliseconds) {
    // Count before flag, so a reader that sees the flag does not get an older count.
    gFrozenCount.store(milliseconds);
    gFrozen.store(true);
}

void Win32TestAdvanceTickCount(DWORD milliseconds) {
    if (!gFrozen.load())
        Win32TestSetTickCount(RealTickCount());
    // Wraps as unsigned: 0xFFFFFFFF advanced by 2 gives 1.
    gFrozenCount.fetch_add(milliseconds);
}

void Win32TestReleaseTickCount() { gFrozen.store(false); }
