/*
 * Converts control settings to and from the bytes that follow a chunk header. Write and Read share
 * SizeFor, so both agree on the layout, and move numbers through Put and Get.
 */
#include "Platform/PlugInLibrary/ControlSettingsChunk.h"

namespace ControlSettingsChunk {
namespace {

// Shifting makes the stored order independent of the machine: 0x01020304 becomes the bytes 1, 2,
// 3, 4.
void Put(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

std::uint32_t Get(const unsigned char* at) {
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | at[3];
}

} // namespace

std::int32_t SizeFor(std::int32_t numControls) {
    // Four bytes for the count and eight for a pair: three controls need 28 bytes behind the
    // header.
    return kPlugInChunkHeaderSize + 4 + 8 * (numControls < 0 ? 0 : numControls);
}

ComponentResult Write(const std::vector<Entry>& entries, SFicPlugInChunk* chunk) {
    std::int32_t size = SizeFor(std::int32_t(entries.size()));
    if (!chunk || chunk->fSize < size)
        return PlugInLib::kBadChunk;
    unsigned char* data = PlugInChunkData(chunk);
    Put(data, std::uint32_t(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Put(data + 4 + 8 * i, entries[i].id);
        Put(data + 8 + 8 * i, std::uint32_t(entries[i].value));
    }
    // On entry fSize is the room available; on return it is the size used.
    chunk->fSize = size;
    return PlugInLib::kNoError;
}

ComponentResult Read(const SFicPlugInChunk* chunk, std::vector<Entry>* entries) {
    if (!chunk || !entries || chunk->fSize < SizeFor(0))
        return PlugInLib::kBadChunk;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(chunk) + kPlugInChunkHeaderSize;
    std::uint32_t count = Get(data);
    // The count is bounded by the bytes present before it is cast and multiplied, so a huge one
    // cannot overflow SizeFor. The exact match then refuses leftover bytes.
    if (count > std::uint32_t((chunk->fSize - SizeFor(0)) / 8) || SizeFor(std::int32_t(count)) != chunk->fSize)
        return PlugInLib::kBadChunk;
    entries->clear();
    for (std::uint32_t i = 0; i < count; ++i)
        entries->push_back({Get(data + 4 + 8 * i), std::int32_t(Get(data + 8 + 8 * i))});
    return PlugInLib::kNoError;
}

} // namespace ControlSettingsChunk
