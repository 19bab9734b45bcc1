#pragma once
// The module's bitmaps as resource entries; defined by the source that the artwork generator
// writes into the build tree. Linux only: a Windows module holds them as its resources.
#include <cstddef>

#include "Platform/Win32/Win32.h"

extern const Win32ResourceEntry kThrumvaneBitmaps[];
extern const std::size_t kThrumvaneBitmapCount;
