/*
 * Turns the workspace's zones into flat arrays of levels and slopes.
 */
#include "Kavrel/Source/IOMapTable.h"

#include <algorithm>

#include "Kavrel/Source/KavrelWorkspace.h"

IOMapTable::IOMapTable(int32_t numBoundaries)
    : in(static_cast<size_t>(numBoundaries) + 1, 0.0f), out(static_cast<size_t>(numBoundaries) + 1, 0.0f),
      slopes(static_cast<size_t>(numBoundaries) + 1, 0.0f) {}

void IOMapTable::FillFrom(const KavrelWorkspace& workspace) {
    // Reset first, since the loop writes only the zones the iterator yields and stale entries
    // would otherwise survive.
    std::fill(in.begin(), in.end(), kLevelFloor);
    std::fill(out.begin(), out.end(), kLevelFloor);
    std::fill(slopes.begin(), slopes.end(), 1.0f);
    const int32_t last = static_cast<int32_t>(in.size()) - 1;
    for (KavrelWorkspace::ZoneIterator it(workspace, false); it.IsValid(); it.Next()) {
        const int32_t b = it.GetZone();
        // With 5 boundaries there are 6 entries and last is 5, so slopes[b + 1] stays in range;
        // ratio 4 gives slope 0.25.
        if (b >= last)
            break;
        in[b] = workspace.GetZoneBoundary(b, false);
        out[b] = workspace.GetZoneBoundary(b, true);
        slopes[b + 1] = 1.0f / workspace.GetZoneRatio(b);
    }
    gainBelow = workspace.GetGainBelowFirstZone();
    firstActiveZone = workspace.GetFirstActiveZone();
}
