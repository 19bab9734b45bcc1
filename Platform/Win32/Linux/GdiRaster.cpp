/*
 * Fills, plots and blends pixels on a DC's surface. Each write is cut to the rectangles from
 * Visible(), which already lie within the surface, so rows are indexed without a further bounds
 * check. The changed area is reported through Touch. A DC without a surface draws nothing.
 */
#include "Platform/Win32/Linux/GdiRaster.h"

#include <algorithm>

void GdiFillSpan(GdiDC& dc, int y, int x0, int x1, std::uint32_t pixel) {
    if (!dc.surface || x0 >= x1)
        return;
    for (const RECT& r : dc.Visible()) {
        if (y < r.top || y >= r.bottom)
            continue;
        // A span 5..20 against a rectangle 10..15 fills pixels 10 to 14.
        int a = std::max<int>(x0, r.left);
        int b = std::min<int>(x1, r.right);
        if (a < b) {
            std::fill(dc.surface->Row(y) + a, dc.surface->Row(y) + b, pixel);
            dc.surface->Touch(a, y, b, y + 1);
        }
    }
}

void GdiFillBox(GdiDC& dc, RECT box, std::uint32_t pixel) {
    if (!dc.surface)
        return;
    for (const RECT& r : dc.Visible()) {
        int left = std::max(box.left, r.left);
        int right = std::min(box.right, r.right);
        int top = std::max(box.top, r.top);
        int bottom = std::min(box.bottom, r.bottom);
        if (left >= right || top >= bottom)
            continue;
        dc.surface->Touch(left, top, right, bottom);
        for (int y = top; y < bottom; ++y)
            std::fill(dc.surface->Row(y) + left, dc.surface->Row(y) + right, pixel);
    }
}

void GdiFrameBox(GdiDC& dc, RECT box, std::uint32_t pixel) {
    GdiFillBox(dc, RECT{box.left, box.top, box.right, box.top + 1}, pixel);
    GdiFillBox(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, pixel);
    // The sides leave out the top and bottom rows already filled. A 4 x 3 box gets two full rows
    // and two single pixels between them.
    GdiFillBox(dc, RECT{box.left, box.top + 1, box.left + 1, box.bottom - 1}, pixel);
    GdiFillBox(dc, RECT{box.right - 1, box.top + 1, box.right, box.bottom - 1}, pixel);
}

bool GdiIsVisible(GdiDC& dc, int x, int y) {
    if (!dc.surface)
        return false;
    for (const RECT& r : dc.Visible())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

void GdiPlot(GdiDC& dc, int x, int y, std::uint32_t pixel) {
    if (GdiIsVisible(dc, x, y)) {
        dc.surface->Row(y)[x] = pixel;
        dc.surface->Touch(x, y, x + 1, y + 1);
    }
}

void GdiBlend(GdiDC& dc, int x, int y, std::uint32_t pixel, unsigned coverage) {
    if (coverage == 0 || !GdiIsVisible(dc, x, y))
        return;
    std::uint32_t& d = dc.surface->Row(y)[x];
    dc.surface->Touch(x, y, x + 1, y + 1);
    // Besides saving work, this keeps 255 - coverage from wrapping below zero in the unsigned sum.
    if (coverage >= 255) {
        d = pixel;
        return;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned s = (pixel >> shift) & 0xFF;
        unsigned t = (d >> shift) & 0xFF;
        // Weighted mean per colour byte, with 127 added for rounding: 200 over 100 at coverage 64
        // gives (12800 + 19100 + 127) / 255 = 125. The top byte of the result is 0.
        unsigned v = (s * coverage + t * (255 - coverage) + 127) / 255;
        out |= v << shift;
    }
    d = out;
}
