/*
 * Combines, moves and compares pixel regions kept as banded rectangle lists. Combine cuts both
 * inputs at their horizontal edges, turns each band into spans, applies the set operation to them
 * and has AppendBand rebuild a banded list. Type and operator== rely on that form, so code that
 * changes mRects must keep it.
 */
#include "Platform/Win32/Linux/GdiRegionData.h"

#include <algorithm>
#include <utility>

#include "Platform/Win32/Linux/Win32Gdi.h"

namespace {

struct Span {
    LONG left;
    LONG right;
    bool operator==(const Span& o) const { return left == o.left && right == o.right; }
};

// Spans of one banded region that cover the whole band [top, bottom).
std::vector<Span> SpansInBand(const std::vector<RECT>& rects, LONG top, LONG bottom) {
    std::vector<Span> spans;
    // Combine passes neighbouring edges taken from both regions, so no rectangle starts or ends
    // inside the band: it either covers the band or misses it.
    for (const RECT& r : rects)
        if (r.top <= top && r.bottom >= bottom)
            spans.push_back({r.left, r.right});
    return spans;
}

bool Apply(int mode, bool inA, bool inB) {
    switch (mode) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    case RGN_DIFF:
        return inA && !inB;
    default:
        return inA;
    }
}

bool Covers(const std::vector<Span>& spans, LONG x) {
    for (const Span& s : spans)
        if (s.left <= x && x < s.right)
            return true;
    return false;
}

std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode) {
    std::vector<LONG> edges;
    for (const Span& s : a) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    for (const Span& s : b) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Span> out;
    // No span starts or ends between two neighbouring edges, so testing the left edge decides the
    // whole piece. With a = [0,10), b = [5,15) and RGN_XOR the pieces are [0,5), [5,10) and
    // [10,15), and the middle one drops out.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        LONG x = edges[i];
        if (!Apply(mode, Covers(a, x), Covers(b, x)))
            continue;
        // Touching pieces are joined to keep the spans minimal: RGN_OR on the same input gives
        // [0,15), not three spans.
        if (!out.empty() && out.back().right == x)
            out.back().right = edges[i + 1];
        else
            out.push_back({x, edges[i + 1]});
    }
    return out;
}

// Appends a band to a banded list, merging it with the band above when they touch and match.
void AppendBand(std::vector<RECT>& rects, std::vector<Span>& previous, LONG& previousBottom, std::size_t& previousStart,
                const std::vector<Span>& spans, LONG top, LONG bottom) {
    if (spans.empty())
        return;
    // Rectangles from previousStart on form the last band, so growing it only moves their bottoms.
    // A band without spans is skipped and leaves previousBottom behind, which keeps the bands on
    // both sides of a gap apart.
    if (!rects.empty() && previousBottom == top && previous == spans) {
        for (std::size_t i = previousStart; i < rects.size(); ++i)
            rects[i].bottom = bottom;
        previousBottom = bottom;
        return;
    }
    previousStart = rects.size();
    for (const Span& s : spans)
        rects.push_back({s.left, top, s.right, bottom});
    previous = spans;
    previousBottom = bottom;
}

} // namespace

void GdiRegionData::SetRect(const RECT& rect) {
    mRects.clear();
    // Edges may come in either order: {10, 0, 0, 5} becomes {0, 0, 10, 5}. Zero width or height
    // leaves the region empty.
    RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
           std::max(rect.top, rect.bottom)};
    if (r.left < r.right && r.top < r.bottom)
        mRects.push_back(r);
}

bool GdiRegionData::Combine(GdiRegionData& out, const GdiRegionData& a, const GdiRegionData& b, int mode) {
    if (mode < RGN_AND || mode > RGN_COPY)
        return false;
    if (mode == RGN_COPY) {
        out.mRects = a.mRects;
        return true;
    }
    std::vector<LONG> ys;
    for (const auto* list : {&a.mRects, &b.mRects})
        for (const RECT& r : *list) {
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // The result grows in a local list, so out may be the same object as a or b.
    std::vector<RECT> rects;
    std::vector<Span> previous;
    LONG previousBottom = 0;
    std::size_t previousStart = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        std::vector<Span> spans =
            CombineSpans(SpansInBand(a.mRects, ys[i], ys[i + 1]), SpansInBand(b.mRects, ys[i], ys[i + 1]), mode);
        AppendBand(rects, previous, previousBottom, previousStart, spans, ys[i], ys[i + 1]);
    }
    out.mRects = std::move(rects);
    return true;
}

// Moving all rectangles by the same amount keeps their order and banding, so nothing has to be
// rebuilt.
void GdiRegionData::Offset(int dx, int dy) {
    for (RECT& r : mRects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

bool GdiRegionData::Contains(int x, int y) const {
    for (const RECT& r : mRects)
        if (r.left <= x && x < r.right && r.top <= y && y < r.bottom)
            return true;
    return false;
}

int GdiRegionData::Type() const {
    if (mRects.empty())
        return NULLREGION;
    return mRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT GdiRegionData::Bounds() const {
    if (mRects.empty())
        return RECT{0, 0, 0, 0};
    RECT b = mRects.front();
    // The order of the list says nothing about which band reaches furthest left or right, so every
    // rectangle is looked at.
    for (const RECT& r : mRects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool GdiRegionData::operator==(const GdiRegionData& other) const {
    if (mRects.size() != other.mRects.size())
        return false;
    for (std::size_t i = 0; i < mRects.size(); ++i) {
        const RECT& a = mRects[i];
        const RECT& b = other.mRects[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}
