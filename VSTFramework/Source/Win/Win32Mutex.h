#pragma once
// PlatformMutex over an unnamed Windows mutex (recursive: lock n times, unlock n times).
#include "Platform/Win32/Win32.h"
#include "VSTFramework/Source/PlatformMutex.h"

class Win32Mutex : public PlatformMutex {
public:
    // Throws AppFrame::ResAlloc when the system has no mutex to give.
    Win32Mutex();
    ~Win32Mutex() override;

    Win32Mutex(const Win32Mutex&) = delete;
    Win32Mutex& operator=(const Win32Mutex&) = delete;

    // An abandoned mutex counts as obtained; a failed wait counts as obtained only when trying.
    bool Lock(bool tryOnly) override;
    void Unlock() override;

private:
    HANDLE mMutex;
};
