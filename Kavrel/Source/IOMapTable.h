#pragma once
#include <cstdint>
#include <vector>

class KavrelWorkspace;

// The processor's own copy of the transfer curve, read by the gain computer on the audio thread.
// Entries are indexed by boundary; inactive boundaries and the last entry hold the level floor.
struct IOMapTable {
    static constexpr float kLevelFloor = -1000.0f;

    // Sized once (boundary count + 1 entries each, all zero); later writes only overwrite entries.
    explicit IOMapTable(int32_t numBoundaries = 5);

    // Rewrites every entry from the workspace's transfer map; allocates nothing.
    void FillFrom(const KavrelWorkspace& workspace);

    std::vector<float> in;     // input level of boundary b (dB)
    std::vector<float> out;    // output level of boundary b (dB)
    std::vector<float> slopes; // slope of zone z at index z + 1 (1 / ratio); 1.0 elsewhere
    float gainBelow = 0.0f;    // out - in of the first active boundary (dB)
    // The first active boundary the table was built with: the audio side reads it from here so
    // that it always matches the levels above, even while the workspace is being edited.
    int32_t firstActiveZone = 0;
};
