#pragma once
// The module's bitmaps as resource entries; defined by the source that the artwork generator
// writes into the build tree.
#include <cstddef>

#include "Platform/Win32/Linux/Win32Resources.h"

extern const Win32ResourceEntry kThrumvaneBitmaps[];
extern const std::size_t kThrumvaneBitmapCount;
