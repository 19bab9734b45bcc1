// Windows mutex objects over a standard mutex and condition variable.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_set>
#include <vector>

#include "Platform/Win32/Linux/Win32Kernel.h"

namespace {

struct MutexObject {
    std::atomic<int> references{1}; // the handle, plus one while a thread owns it
    std::mutex lock;
    std::condition_variable released;
    std::thread::id owner;
    unsigned recursion = 0;
    bool abandoned = false;
};

void Unreference(MutexObject* object) {
    if (object->references.fetch_sub(1) == 1)
        delete object;
}

// Live handles, so that a stale or foreign handle fails instead of being read.
std::mutex gHandlesLock;
std::unordered_set<MutexObject*>& Handles() {
    static auto* handles = new std::unordered_set<MutexObject*>;
    return *handles;
}

MutexObject* Reference(HANDLE handle) {
    std::lock_guard<std::mutex> guard(gHandlesLock);
    auto* object = static_cast<MutexObject*>(handle);
    if (!handle || !Handles().count(object))
        return nullptr;
    ++object->references;
    return object;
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
            Unreference(object);
        }
    }
};
thread_local OwnedMutexes tOwned;

// Called with object->lock held and the mutex free or ours.
DWORD Acquire(MutexObject* object) {
    const std::thread::id self = std::this_thread::get_id();
    if (object->recursion == 0) {
        object->owner = self;
        ++object->references;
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
    try {
        std::lock_guard<std::mutex> guard(gHandlesLock);
        Handles().insert(object);
    } catch (...) {
        delete object;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (initialOwner) {
        std::lock_guard<std::mutex> guard(object->lock);
        Acquire(object);
    }
    SetLastError(ERROR_SUCCESS);
    return object;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    MutexObject* object = Reference(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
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
    Unreference(object);
    return result;
}

BOOL WINAPI ReleaseMutex(HANDLE handle) {
    MutexObject* object = Reference(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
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
        Unreference(object); // the owner's reference
    }
    Unreference(object);
    if (!ok)
        SetLastError(ERROR_NOT_OWNER);
    return ok ? TRUE : FALSE;
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    MutexObject* object = static_cast<MutexObject*>(handle);
    {
        std::lock_guard<std::mutex> guard(gHandlesLock);
        if (!handle || !Handles().erase(object)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    Unreference(object);
    return TRUE;
}
