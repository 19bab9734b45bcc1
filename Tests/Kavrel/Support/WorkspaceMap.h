#pragma once
// Sets a workspace's transfer map for a test.
#include <gtest/gtest.h>

#include <vector>

#include "Kavrel/Source/KavrelWorkspace.h"

// Sets every level of both axes of a workspace's map through the editor forms, silently.
inline void SetWorkspaceMap(KavrelWorkspace& ws, const std::vector<float>& i, const std::vector<float>& o) {
    // Spacing may hold a level back while its neighbour is still on the way: passes in both
    // directions until every level has arrived.
    for (int pass = 0; pass < 6; ++pass) {
        for (int k = 0; k < 5; ++k) {
            const int b = pass % 2 ? 4 - k : k;
            ws.SetZoneBoundary(b, false, i[b], false);
            ws.SetZoneBoundary(b, true, o[b], false);
        }
    }
    for (int b = 0; b < 5; ++b) {
        EXPECT_FLOAT_EQ(ws.GetZoneBoundary(b, false), i[b]) << "boundary " << b;
        EXPECT_FLOAT_EQ(ws.GetZoneBoundary(b, true), o[b]) << "boundary " << b;
    }
}
