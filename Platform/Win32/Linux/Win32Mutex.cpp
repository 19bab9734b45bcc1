// Windows mutex objects over a standard mutex and condition variable.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <pthread.h>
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

// The mutexes this thread owns; at thread end they are abandoned to their next waiter. They hang
// on a thread key rather than on a thread_local with a destructor, which would keep the module in
// memory after the host unloads it.
struct OwnedMutexes {
    std::vector<MutexObject*> owned;
};

void AbandonOwned(void* data) {
    auto* list = static_cast<OwnedMutexes*>(data);
    for (MutexObject* object : list->owned) {
        {
            std::lock_guard<std::mutex> guard(object->lock);
            object->owner = std::thread::id();
            object->recursion = 0;
            object->abandoned = true;
        }
        object->released.notify_one();
        object->Unreference();
    }
    delete list;
}

class OwnedMutexesKey {
public:
    OwnedMutexesKey() : mValid(pthread_key_create(&mKey, &AbandonOwned) == 0) {}
    // At unload: no thread end may call into the module any more. The unloading thread's list
    // goes with it; the objects it names belong to the table that is going too.
    ~OwnedMutexesKey() {
        if (!mValid)
            return;
        mValid = false;
        delete static_cast<OwnedMutexes*>(pthread_getspecific(mKey));
        pthread_key_delete(mKey);
    }
    OwnedMutexesKey(const OwnedMutexesKey&) = delete;
    OwnedMutexesKey& operator=(const OwnedMutexesKey&) = delete;

    // This thread's list, made on first use; null if it cannot be had.
    std::vector<MutexObject*>* Get(bool make) {
        if (!mValid)
            return nullptr;
        auto* list = static_cast<OwnedMutexes*>(pthread_getspecific(mKey));
        if (!list && make) {
            list = new (std::nothrow) OwnedMutexes;
            if (list && pthread_setspecific(mKey, list) != 0) {
                delete list;
                list = nullptr;
            }
        }
        return list ? &list->owned : nullptr;
    }

private:
    pthread_key_t mKey{};
    bool mValid;
};

std::vector<MutexObject*>* OwnedByThisThread(bool make) {
    static OwnedMutexesKey key;
    return key.Get(make);
}

// Called with object->lock held and the mutex free or ours.
DWORD Acquire(MutexObject* object) {
    const std::thread::id self = std::this_thread::get_id();
    if (object->recursion == 0) {
        object->owner = self;
        object->AddReference();
        if (std::vector<MutexObject*>* owned = OwnedByThisThread(true))
            owned->push_back(object);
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
                if (std::vector<MutexObject*>* owned = OwnedByThisThread(false)) {
                    for (auto it = owned->begin(); it != owned->end(); ++it) {
                        if (*it == object) {
                            owned->erase(it);
                            break;
                        }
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
