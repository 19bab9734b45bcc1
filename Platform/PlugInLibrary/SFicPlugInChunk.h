#pragma once
// Header of every chunk a plug-in hands to the host; the chunk's data follows it directly.
#include <cstdint>

#include "Platform/PlugInLibrary/PlugInTypes.h"

struct SFicPlugInChunk {
    std::int32_t fSize;    // total size in bytes, this header included
    std::int32_t fVersion; // the effect type's settings version
    OSType fManufacturerID;
    OSType fProductID;
    OSType fPlugInID; // effect type id
    OSType fChunkID;
    std::int32_t fReserved;
    char fChunkName[28]; // NUL-terminated
};

static_assert(sizeof(SFicPlugInChunk) == 56, "the chunk header is 56 bytes");

constexpr std::int32_t kPlugInChunkHeaderSize = 56;

inline unsigned char* PlugInChunkData(SFicPlugInChunk* chunk) {
    return reinterpret_cast<unsigned char*>(chunk) + kPlugInChunkHeaderSize;
}
