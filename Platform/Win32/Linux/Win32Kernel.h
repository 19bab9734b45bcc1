#pragma once
// Windows kernel subset on Linux: mutexes, waits, the tick counter, modules, libraries, files.
#include "Platform/Win32/Linux/Win32Types.h"
