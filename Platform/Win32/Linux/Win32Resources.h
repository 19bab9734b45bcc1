#pragma once
// The module's embedded resources on Linux, standing in for the resource section of a DLL.
// Bitmap entries hold what a Windows RT_BITMAP resource holds: a BITMAPINFOHEADER, any colour
// table, then the bottom-up pixel rows (each padded to 4 bytes).
#include <cstddef>

#include "Platform/Win32/Linux/Win32Types.h"

struct Win32ResourceEntry {
    unsigned int type; // RT_BITMAP (2), RT_ICON (3) ...
    unsigned int id;
    const unsigned char* data;
    std::size_t size;
};

// Makes a table of resources available to LoadBitmap in this module.
// The table must outlive its use; registering the same table again does nothing.
void Win32RegisterResources(const Win32ResourceEntry* entries, std::size_t count);

// The registered entry of that type and id, or null.
const Win32ResourceEntry* Win32FindResourceEntry(unsigned int type, unsigned int id);
