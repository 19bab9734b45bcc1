// Windows mutex objects over a standard mutex and condition variable.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "Platform/Win32/Linux/Win32Kernel.h"
#include "Platform/Win32/Linux/Win32KernelObject.h"

namespace {

class MutexObject : public Win32KernelObject {
public:
    std::mutex lock;
    std::condition_variable released;
    std::thread::id owner;
    unsigned recursion = 0;
    bool abandoned = false;
};

// A live mutex handle with one more reference, or null (with the error set).
MutexObject* Reference(HANDLE handle) {
    Win32KernelObject* object = Win32KernelObject::Reference(handle);
    auto* mutex = dynamic_cast<MutexObject*>(object);
    if (!mutex) {
        if (object)
            object->Unreference();
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return mutex;
}

// The mutexes this thread owns; at thread end they are abandoned to their next waiter.
struct OwnedMutexes {
    std::vector<MutexObject*> owned;
    ~OwnedMutexes() {
        for (MutexObject* object : owned) {
            {
                std::lock_guard<std::mutex> guard(object->lock);
                object->owner = std::thread::id();
                object->recursion = 0;
                object->abandoned = true;
            }
            object->released.notify_one();
            object->Unreference();
        }
    }
};
thread_local OwnedMutexes tOwned;

// Called with object->lock held and the mutex free or ours.
DWORD Acquire(MutexObject* object) {
    const std::thread::id self = std::this_thread::get_id();
    if (object->recursion == 0) {
        object->owner = self;
        object->AddReference();
        tOwned.owned.push_back(object);
    }
    ++object->recursion;
    if (object->abandoned) {
        object->abandoned = false;
        return WAIT_ABANDONED;
    }
    return WAIT_OBJECT_0;
}

} // namespace

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR) {
    MutexObject* object = new (std::nothrow) MutexObject;
    if (!object) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HANDLE handle = Win32KernelObject::Register(object);
    if (!handle)
        return nullptr;
    if (initialOwner) {
        std::lock_guard<std::mutex> guard(object->lock);
        Acquire(object);
    }
    SetLastError(ERROR_SUCCESS);
    return handle;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    MutexObject* object = Reference(handle);
    if (!object)
        return WAIT_FAILED;
    DWORD result = WAIT_TIMEOUT;
    {
        std::unique_lock<std::mutex> guard(object->lock);
        const std::thread::id self = std::this_thread::get_id();
        auto available = [&] { return object->recursion == 0 || object->owner == self; };
        bool got = available();
        if (!got && milliseconds == INFINITE) {
            object->released.wait(guard, available);
            got = true;
        } else if (!got && milliseconds != 0) {
            got = object->released.wait_for(guard, std::chrono::milliseconds(milliseconds), available);
        }
        if (got)
            result = Acquire(object);
    }
    object->Unreference();
    return result;
}

BOOL WINAPI ReleaseMutex(HANDLE handle) {
    MutexObject* object = Reference(handle);
    if (!object)
        return FALSE;
    bool freed = false;
    bool ok = false;
    {
        std::lock_guard<std::mutex> guard(object->lock);
        if (object->recursion > 0 && object->owner == std::this_thread::get_id()) {
            ok = true;
            if (--object->recursion == 0) {
                object->owner = std::thread::id();
                freed = true;
                auto& owned = tOwned.owned;
                for (auto it = owned.begin(); it != owned.end(); ++it) {
                    if (*it == object) {
                        owned.erase(it);
                        break;
                    }
                }
            }
        }
    }
    if (freed) {
        object->released.notify_one();
        object->Unreference(); // the owner's reference
    }
    object->Unreference();
    if (!ok)
        SetLastError(ERROR_NOT_OWNER);
    return ok ? TRUE : FALSE;
}
