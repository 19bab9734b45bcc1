#pragma once
// Clipped pixel writes into a device context's surface (device coordinates).
#include <cstdint>

#include "Platform/Win32/Linux/GdiObjects.h"

// Pixels x0 <= x < x1 of row y.
void GdiFillSpan(GdiDC& dc, int y, int x0, int x1, std::uint32_t pixel);
void GdiFillBox(GdiDC& dc, RECT box, std::uint32_t pixel);
// The one-pixel border just inside the box.
void GdiFrameBox(GdiDC& dc, RECT box, std::uint32_t pixel);
void GdiPlot(GdiDC& dc, int x, int y, std::uint32_t pixel);
// pixel blended over the destination with coverage 0 (none) to 255 (full).
void GdiBlend(GdiDC& dc, int x, int y, std::uint32_t pixel, unsigned coverage);
bool GdiIsVisible(GdiDC& dc, int x, int y);

// The pixels of a one-pixel line from (x0, y0) to (x1, y1), the end pixel excluded.
template <typename Plot>
void GdiLinePixels(int x0, int y0, int x1, int y1, Plot plot) {
    int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    int steps = dx > dy ? dx : dy;
    int x = x0;
    int y = y0;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < steps; ++i) {
            plot(x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < steps; ++i) {
            plot(x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}
