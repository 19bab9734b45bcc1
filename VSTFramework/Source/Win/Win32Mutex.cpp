/*
 * Implements locking on one kernel mutex handle, held from constructor to destructor.
 */
#include "VSTFramework/Source/Win/Win32Mutex.h"

#include "VSTFramework/Source/AppFrameExceptions.h"

PlatformMutex* PlatformMutex::Create() { return new Win32Mutex; }

Win32Mutex::Win32Mutex() : mMutex(CreateMutexA(nullptr, FALSE, nullptr)) {
    if (!mMutex)
        throw AppFrame::ResAlloc();
}

Win32Mutex::~Win32Mutex() { CloseHandle(mMutex); }

bool Win32Mutex::Lock(bool tryOnly) {
    const DWORD result = WaitForSingleObject(mMutex, tryOnly ? 0 : INFINITE);
    if (tryOnly)
        return result != WAIT_TIMEOUT;
    return result != WAIT_FAILED;
}

// Must run on the thread that holds the lock; Windows refuses a release from another.
void Win32Mutex::Unlock() { ReleaseMutex(mMutex); }
