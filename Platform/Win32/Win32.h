// The one header through which product code reaches the Windows API.
// On Windows it is the real API; on Linux it is our own implementation of the subset we call.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#include <commdlg.h>
#include <float.h>
#else
#include "Platform/Win32/Linux/Win32Types.h"
#include "Platform/Win32/Linux/Win32Kernel.h"
#include "Platform/Win32/Linux/Win32MessageBox.h"
#include "Platform/Win32/Linux/Win32File.h"
#include "Platform/Win32/Linux/Win32Float.h"
// What a DLL's resource section holds on Windows: the module registers its embedded table.
#include "Platform/Win32/Linux/Win32Resources.h"
#if __has_include("Platform/Win32/Linux/Win32Gdi.h")
#include "Platform/Win32/Linux/Win32Gdi.h"
#endif
#if __has_include("Platform/Win32/Linux/Win32User.h")
#include "Platform/Win32/Linux/Win32User.h"
#endif
#endif
