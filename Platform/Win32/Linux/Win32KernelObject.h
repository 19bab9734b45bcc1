#pragma once
// Kernel objects behind HANDLEs (mutexes; files and others slot in the same way): reference
// counted, and found through a registry of live handles so that a stale or foreign handle fails
// with ERROR_INVALID_HANDLE instead of being read.
#include <atomic>

#include "Platform/Win32/Linux/Win32Types.h"

class Win32KernelObject {
public:
    virtual ~Win32KernelObject() = default;

    // Registers a new object (holding the handle's reference) and gives its handle, or null
    // when the registry cannot take it (the object is then deleted).
    static HANDLE Register(Win32KernelObject* object);
    // The object of a live handle with one more reference, or null.
    static Win32KernelObject* Reference(HANDLE handle);
    // Ends the handle (CloseHandle); false for a handle that is not live.
    static bool Close(HANDLE handle);

    void AddReference() { mReferences.fetch_add(1, std::memory_order_relaxed); }
    void Unreference() {
        if (mReferences.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<int> mReferences{1};
};
