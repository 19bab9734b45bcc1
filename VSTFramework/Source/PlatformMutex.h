#pragma once
// The system's one lock: recursive, locked waiting or try-only.

class PlatformMutex {
public:
    // A new mutex of this platform, owned by the caller.
    static PlatformMutex* Create();

    // Owners delete through this type, so the destructor is virtual.
    virtual ~PlatformMutex() = default;

    // tryOnly: true unless another thread holds it. Waiting: true once obtained.
    virtual bool Lock(bool tryOnly) = 0;
    virtual void Unlock() = 0;
};
