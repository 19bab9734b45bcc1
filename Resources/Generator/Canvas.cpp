/*
 * Paints into one row-major array of colours that holds the whole picture. Plain fills and
 * straight one-pixel lines go through Set, while strokes, circles, rounded boxes and polygons
 * supply an inside test that FillShape samples to get a coverage for Blend. Get and Set check the
 * bounds, so a shape may hang over the edge and just loses the part outside. Later calls paint
 * over earlier ones, so drawing order decides the result.
 */
#include "Resources/Generator/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Artwork {

namespace {

constexpr int kSamples = 4;

std::uint8_t Channel(double a, double b, double t) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

// Clamping t makes the distance beyond an end count from the end point, which gives lines round
// caps. For a = (0, 0), b = (10, 0) and p = (12, 3), t drops from 1.2 to 1 and the distance is
// about 3.6.
double SegmentDistance(PointF p, PointF a, PointF b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool InsideRoundRect(const Box& box, double radius, double px, double py) {
    const double left = box.x;
    const double top = box.y;
    const double right = box.Right();
    const double bottom = box.Bottom();
    if (px < left || px > right || py < top || py > bottom)
        return false;
    // Moves the point into the box shrunk by the radius and measures how far it went. In a 10 x 10
    // box at the origin with radius 2, (0.5, 0.5) moves to (2, 2), a distance of 2.12, so it is
    // outside. The radius must not exceed half the shorter side, or std::clamp gets its limits
    // reversed.
    const double cx = std::clamp(px, left + radius, right - radius);
    const double cy = std::clamp(py, top + radius, bottom - radius);
    return std::hypot(px - cx, py - cy) <= radius;
}

} // namespace

Colour Mix(Colour a, Colour b, double t) {
    return Colour{Channel(a.r, b.r, t), Channel(a.g, b.g, t), Channel(a.b, b.b, t)};
}

Canvas::Canvas(int width, int height, Colour fill)
    : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width) * height, fill) {}

Colour Canvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Colour{};
    return mPixels[static_cast<std::size_t>(y) * mWidth + x];
}

void Canvas::Set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    mPixels[static_cast<std::size_t>(y) * mWidth + x] = c;
}

void Canvas::Blend(int x, int y, Colour c, double alpha) {
    if (alpha <= 0)
        return;
    Set(x, y, alpha >= 1 ? c : Mix(Get(x, y), c, alpha));
}

void Canvas::Fill(const Box& box, Colour c) {
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x)
            Set(x, y, c);
}

void Canvas::FillVerticalGradient(const Box& box, Colour top, Colour bottom) {
    for (int y = box.y; y < box.Bottom(); ++y) {
        // Dividing by h - 1 gives the last row exactly the bottom colour: of 22 rows, row 21 has t
        // = 1. A single row takes the top colour.
        const double t = box.h > 1 ? double(y - box.y) / (box.h - 1) : 0.0;
        HLine(box.x, box.Right() - 1, y, Mix(top, bottom, t));
    }
}

void Canvas::Frame(const Box& box, Colour c) {
    HLine(box.x, box.Right() - 1, box.y, c);
    HLine(box.x, box.Right() - 1, box.Bottom() - 1, c);
    VLine(box.x, box.y, box.Bottom() - 1, c);
    VLine(box.Right() - 1, box.y, box.Bottom() - 1, c);
}

void Canvas::HLine(int x0, int x1, int y, Colour c) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        Set(x, y, c);
}

void Canvas::VLine(int x, int y0, int y1, Colour c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        Set(x, y, c);
}

void Canvas::Line(PointF a, PointF b, Colour c, double width) {
    // Pixel centres sit at +0.5; the shape test works in continuous coordinates.
    const PointF pa{a.x + 0.5, a.y + 0.5};
    const PointF pb{b.x + 0.5, b.y + 0.5};
    const double half = width / 2;
    // The spare pixels leave room for the stroke and its caps. From (2, 5) to (6, 5) at width 1
    // the ink spans x = 2 to 7 and the bounds cover columns 1 to 8.
    const Box bounds{static_cast<int>(std::floor(std::min(pa.x, pb.x) - half)) - 1,
                     static_cast<int>(std::floor(std::min(pa.y, pb.y) - half)) - 1,
                     static_cast<int>(std::ceil(std::fabs(pa.x - pb.x) + width)) + 3,
                     static_cast<int>(std::ceil(std::fabs(pa.y - pb.y) + width)) + 3};
    FillShape(bounds, c, [&](double x, double y) { return SegmentDistance({x, y}, pa, pb) <= half; });
}

void Canvas::Polyline(const std::vector<PointF>& points, Colour c, double width) {
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i], c, width);
}

void Canvas::FillShape(const Box& bounds, Colour c, const std::function<bool(double, double)>& inside) {
    for (int y = bounds.y; y < bounds.Bottom(); ++y) {
        for (int x = bounds.x; x < bounds.Right(); ++x) {
            int hits = 0;
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions; 8 hits of 16
            // blend at 0.5.
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
            Blend(x, y, c, double(hits) / (kSamples * kSamples));
        }
    }
}

void Canvas::FillRoundRect(const Box& box, double radius, Colour c) {
    FillShape(box, c, [&](double x, double y) { return InsideRoundRect(box, radius, x, y); });
}

void Canvas::FillRoundRectGradient(const Box& box, double radius, Colour top, Colour bottom) {
    for (int y = box.y; y < box.Bottom(); ++y) {
        const double t = box.h > 1 ? double(y - box.y) / (box.h - 1) : 0.0;
        // Each row is filled on its own to get its colour, but tested against the full box, so
        // only the real corners are rounded.
        FillShape(Box{box.x, y, box.w, 1}, Mix(top, bottom, t),
                  [&](double px, double py) { return InsideRoundRect(box, radius, px, py); });
    }
}

void Canvas::FillCircle(PointF centre, double radius, Colour c) {
    const Box bounds{static_cast<int>(std::floor(centre.x - radius)) - 1,
                     static_cast<int>(std::floor(centre.y - radius)) - 1, static_cast<int>(2 * radius) + 4,
                     static_cast<int>(2 * radius) + 4};
    FillShape(bounds, c, [&](double x, double y) { return std::hypot(x - centre.x, y - centre.y) <= radius; });
}

void Canvas::FillPolygon(const std::vector<PointF>& points, Colour c) {
    if (points.size() < 3)
        return;
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PointF& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const Box bounds{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                     static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 1,
                     static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 1};
    FillShape(bounds, c, [&](double x, double y) {
        // Even-odd rule.
        bool in = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const PointF& a = points[i];
            const PointF& b = points[j];
            // Counts the edges to the right of the sample. Comparing both ends with the same
            // strict test counts a shared vertex correctly and skips horizontal edges, so the
            // division never sees a zero height. Starting j at the last point closes the outline.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    });
}

void Canvas::CopyBlock(const Box& source, int toX, int toY) {
    for (int y = 0; y < source.h; ++y)
        for (int x = 0; x < source.w; ++x)
            Set(toX + x, toY + y, Get(source.x + x, source.y + y));
}

} // namespace Artwork
