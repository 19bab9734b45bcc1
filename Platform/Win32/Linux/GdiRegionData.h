#pragma once
// Region geometry: a set of pixels held as y-x banded rectangles (bands of equal height, sorted
// top to bottom; within a band disjoint spans sorted left to right; vertically adjacent bands with
// the same spans merged). The banded form is unique, so equal regions hold equal rectangle lists.
#include <vector>

#include "Platform/Win32/Linux/Win32Types.h"

class GdiRegionData {
public:
    GdiRegionData() = default;
    explicit GdiRegionData(const RECT& rect) { SetRect(rect); }

    // Any rectangle; an empty or inverted one (after ordering its edges) may give an empty region.
    void SetRect(const RECT& rect);
    void Clear() { mRects.clear(); }

    // mode: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY. Returns false for an unknown mode.
    static bool Combine(GdiRegionData& out, const GdiRegionData& a, const GdiRegionData& b, int mode);

    void Offset(int dx, int dy);
    bool Contains(int x, int y) const;
    bool IsEmpty() const { return mRects.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return mRects; }
    bool operator==(const GdiRegionData& other) const;

private:
    std::vector<RECT> mRects;
};
