/*
 * Keeps the last error code separately for each thread, initially ERROR_SUCCESS.
 */
#include "Platform/Win32/Linux/Win32Kernel.h"

namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError() { return tLastError; }

void WINAPI SetLastError(DWORD error) { tLastError = error; }
