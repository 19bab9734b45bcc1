/*
 * Keeps the set of live objects behind HANDLE values, where a handle is the object's own address.
 * Register adds an object, Reference looks one up and Close takes it out, with gLock held around
 * each access to the set. An object can outlast its handle while other references are held.
 */
#include "Platform/Win32/Linux/Win32KernelObject.h"

#include <mutex>
#include <unordered_set>

#include "Platform/Win32/Linux/Win32Kernel.h"
#include "Platform/Win32/KeptToProcessEnd.h"

namespace {

std::mutex gLock;
std::unordered_set<Win32KernelObject*>& Live() {
    static auto* live = KeptToProcessEnd(new std::unordered_set<Win32KernelObject*>);
    return *live;
}

} // namespace

HANDLE Win32KernelObject::Register(Win32KernelObject* object) {
    try {
        std::lock_guard<std::mutex> guard(gLock);
        Live().insert(object);
    } catch (...) {
        delete object;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return object;
}

Win32KernelObject* Win32KernelObject::Reference(HANDLE handle) {
    std::lock_guard<std::mutex> guard(gLock);
    auto* object = static_cast<Win32KernelObject*>(handle);
    if (!handle || !Live().count(object))
        return nullptr;
    // Counted under gLock: Close must erase the handle under the same lock before it drops the
    // handle's reference, so the object cannot be deleted in between.
    object->AddReference();
    return object;
}

bool Win32KernelObject::Close(HANDLE handle) {
    auto* object = static_cast<Win32KernelObject*>(handle);
    {
        std::lock_guard<std::mutex> guard(gLock);
        if (!handle || !Live().erase(object))
            return false;
    }
    object->Unreference();
    return true;
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    if (!Win32KernelObject::Close(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
