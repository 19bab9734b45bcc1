/*
 * Hands the linked-in bitmap table to the Win32 layer off Windows.
 */
#include "Resources/ThrumvaneResources.h"

#if !defined(_WIN32)
#include "Resources/ThrumvaneBitmapTable.h"
#endif

void RegisterThrumvaneResources() {
#if !defined(_WIN32)
    Win32RegisterResources(kThrumvaneBitmaps, kThrumvaneBitmapCount);
#endif
}
