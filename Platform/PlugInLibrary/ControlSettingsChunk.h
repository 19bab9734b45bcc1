#pragma once
// The data of the control-settings chunk 'elck': a count, then one (control id, value) pair
// per control, every field a 32-bit big-endian number, so that saved documents read the same
// on every machine.
#include <cstdint>
#include <vector>

#include "Platform/PlugInLibrary/SFicPlugInChunk.h"

namespace ControlSettingsChunk {

struct Entry {
    OSType id;
    std::int32_t value;
};

// Total chunk size, header included, for that many controls.
std::int32_t SizeFor(std::int32_t numControls);
// Writes behind the header and sets its size; the header's size must leave room.
ComponentResult Write(const std::vector<Entry>& entries, SFicPlugInChunk* chunk);
// Reads the entries; a chunk whose sizes do not agree yields an error and no entries.
ComponentResult Read(const SFicPlugInChunk* chunk, std::vector<Entry>* entries);

} // namespace ControlSettingsChunk
