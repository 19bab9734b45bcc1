// Tables that are made once and never freed, so that they outlive every
// static object that may still use them. The leak checker is told so: when the host unloads the
// module, the pointers to them leave with the module's data.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

template <class T>
T* KeptToProcessEnd(T* object) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(object);
#endif
    return object;
}
