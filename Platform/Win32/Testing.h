#pragma once
// Test and tool hooks of the Linux platform layer: drive the headless platform and read back
// what it did. Each area of the layer adds its own header.
#if !defined(_WIN32)
#if __has_include("Platform/Win32/Linux/TestingKernel.h")
#include "Platform/Win32/Linux/TestingKernel.h"
#endif
#if __has_include("Platform/Win32/Linux/TestingGdi.h")
#include "Platform/Win32/Linux/TestingGdi.h"
#endif
#if __has_include("Platform/Win32/Linux/TestingUser.h")
#include "Platform/Win32/Linux/TestingUser.h"
#endif
#endif
