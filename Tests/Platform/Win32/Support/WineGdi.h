#pragma once
// Where Wine's GDI departs from Windows' documented behaviour, the pixel tests say so at the
// check and hold Windows' rule on Windows and on our own layer; under Wine they check what
// still holds there.
#include "Platform/Win32/Win32.h"

inline bool UnderWine() {
#if defined(_WIN32)
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
