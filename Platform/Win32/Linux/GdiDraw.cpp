// Pixels, lines, rectangles and ellipses with the selected pen and brush.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Win32/Linux/GdiRaster.h"

namespace {

// A DC without a pen is treated like one with PS_NULL, so callers may read the pen's colour once
// this returns true.
bool PenDraws(const GdiDC& dc) { return dc.pen && dc.pen->style != PS_NULL; }
bool BrushFills(const GdiDC& dc) { return dc.brush && !dc.brush->hollow; }

// The area a shape covers: right and bottom excluded, one pixel less without a pen.
RECT ShapeArea(const GdiDC& dc, int left, int top, int right, int bottom) {
    // Corners may come in any order; sorting them makes left and top the smaller values.
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    // For 0 to 10, a drawing pen gives columns 0 to 9, while a null pen gives columns 0 to 8.
    if (!PenDraws(dc)) {
        --r.right;
        --r.bottom;
    }
    return r;
}

// The default is an empty span, so a missing neighbour row contains no pixel.
struct Row {
    int left = 0;
    int right = -1; // inclusive; right < left: nothing
    bool Has(int x) const { return x >= left && x <= right; }
};

// Finds for each row the pixels whose centres lie inside the ellipse. For a 4 by 4 area at the
// origin, row 0 has half = 1.32 and spans columns 1 to 2, while row 1 has half = 1.94 and spans 0
// to 3. The area must not be empty, or the radii would be zero.
std::vector<Row> EllipseRows(const RECT& a) {
    std::vector<Row> rows(static_cast<std::size_t>(a.bottom - a.top));
    double cx = (a.left + a.right) / 2.0;
    double cy = (a.top + a.bottom) / 2.0;
    double rx = (a.right - a.left) / 2.0;
    double ry = (a.bottom - a.top) / 2.0;
    for (int y = a.top; y < a.bottom; ++y) {
        double d = (y + 0.5 - cy) / ry;
        double h = 1.0 - d * d;
        // Keeps the square root valid; such a row stays empty.
        if (h < 0)
            continue;
        double half = rx * std::sqrt(h);
        Row& row = rows[static_cast<std::size_t>(y - a.top)];
        row.left = static_cast<int>(std::ceil(cx - half - 0.5));
        row.right = static_cast<int>(std::floor(cx + half - 0.5));
    }
    return rows;
}

} // namespace

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour) {
    GdiDC* d = GdiGetDC(dc);
    // A pixel outside the visible area is not drawn and is reported as CLR_INVALID.
    if (!d || !GdiIsVisible(*d, x, y))
        return CLR_INVALID;
    GdiPlot(*d, x, y, GdiPixelFromColor(colour));
    return colour & 0xFFFFFF;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    GdiDC* d = GdiGetDC(dc);
    if (!d || !GdiIsVisible(*d, x, y))
        return CLR_INVALID;
    // This read indexes the surface directly, so the visibility check has to come before it.
    return GdiColorFromPixel(d->surface->Row(y)[x]);
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return FALSE;
    // The old position is handed out before it is overwritten.
    if (previous)
        *previous = d->position;
    d->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return FALSE;
    if (PenDraws(*d)) {
        std::uint32_t pixel = GdiPixelFromColor(d->pen->colour);
        GdiLinePixels(d->position.x, d->position.y, x, y, [&](int px, int py) { GdiPlot(*d, px, py, pixel); });
    }
    // The position moves even with a null pen, so the next line starts where this one ended.
    d->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC dc, const POINT* points, int count) {
    GdiDC* d = GdiGetDC(dc);
    if (!d || !points || count < 2)
        return FALSE;
    if (!PenDraws(*d))
        return TRUE;
    std::uint32_t pixel = GdiPixelFromColor(d->pen->colour);
    // Joins neighbouring points, so 4 points give 3 segments. The DC's current position is neither
    // used nor moved.
    for (int i = 0; i + 1 < count; ++i)
        GdiLinePixels(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                      [&](int px, int py) { GdiPlot(*d, px, py, pixel); });
    return TRUE;
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return FALSE;
    RECT a = ShapeArea(*d, left, top, right, bottom);
    // An empty shape counts as success with nothing drawn.
    if (a.left >= a.right || a.top >= a.bottom)
        return TRUE;
    if (!PenDraws(*d)) {
        if (BrushFills(*d))
            GdiFillBox(*d, a, GdiPixelFromColor(d->brush->colour));
        return TRUE;
    }
    // The fill is inset by one pixel to leave the border to the frame: for 0 to 10 it covers 1 to
    // 8, and the frame takes 0 and 9.
    if (BrushFills(*d))
        GdiFillBox(*d, RECT{a.left + 1, a.top + 1, a.right - 1, a.bottom - 1}, GdiPixelFromColor(d->brush->colour));
    GdiFrameBox(*d, a, GdiPixelFromColor(d->pen->colour));
    return TRUE;
}

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return FALSE;
    RECT a = ShapeArea(*d, left, top, right, bottom);
    if (a.left >= a.right || a.top >= a.bottom)
        return TRUE;
    std::vector<Row> rows = EllipseRows(a);
    bool outline = PenDraws(*d);
    bool fill = BrushFills(*d);
    std::uint32_t pen = outline ? GdiPixelFromColor(d->pen->colour) : 0;
    std::uint32_t brush = fill ? GdiPixelFromColor(d->brush->colour) : 0;
    Row none;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const Row& above = i > 0 ? rows[i - 1] : none;
        const Row& below = i + 1 < rows.size() ? rows[i + 1] : none;
        int y = a.top + static_cast<int>(i);
        for (int x = row.left; x <= row.right; ++x) {
            // A pixel is on the outline if it ends its row or has no covered pixel directly above
            // or below. In the 4 by 4 case the middle four pixels are interior and the other eight
            // are outline.
            bool edge = x == row.left || x == row.right || !above.Has(x) || !below.Has(x);
            // Without a pen the edge pixels fall through to the brush, so the whole shape is
            // filled.
            if (edge && outline)
                GdiPlot(*d, x, y, pen);
            else if (fill)
                GdiPlot(*d, x, y, brush);
        }
    }
    return TRUE;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    GdiDC* d = GdiGetDC(dc);
    auto* b = GdiGet<GdiBrush>(brush, OBJ_BRUSH);
    if (!d || !rect || !b)
        return 0;
    // Uses the brush passed in, not the selected one, and the rectangle as given, without the null
    // pen adjustment. A hollow brush still returns 1.
    if (!b->hollow)
        GdiFillBox(*d, *rect, GdiPixelFromColor(b->colour));
    return 1;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    GdiDC* d = GdiGetDC(dc);
    auto* b = GdiGet<GdiBrush>(brush, OBJ_BRUSH);
    if (!d || !rect || !b)
        return 0;
    const RECT& r = *rect;
    // Nothing to draw is still success; 0 is kept for an invalid DC, rectangle pointer or brush.
    if (b->hollow || r.left >= r.right || r.top >= r.bottom)
        return 1;
    GdiFrameBox(*d, r, GdiPixelFromColor(b->colour));
    return 1;
}
