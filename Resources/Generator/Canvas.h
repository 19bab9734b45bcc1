#pragma once
// A small RGB raster surface with the handful of primitives the artwork is drawn with.
// Coordinates are pixels, y downwards; rectangles are half-open (right and bottom excluded).
#include <cstdint>
#include <functional>
#include <vector>

#include "Resources/SkinBox.h"

namespace Artwork {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Colour&) const = default;
};

constexpr Colour Rgb(std::uint32_t hex) {
    return Colour{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                  static_cast<std::uint8_t>(hex)};
}

// t = 0 gives a, t = 1 gives b.
Colour Mix(Colour a, Colour b, double t);

struct PointF {
    double x = 0;
    double y = 0;
};

class Canvas {
public:
    Canvas(int width, int height, Colour fill);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Colour Get(int x, int y) const;
    void Set(int x, int y, Colour c);
    // Mixes c over the pixel with coverage alpha (0..1).
    void Blend(int x, int y, Colour c, double alpha);

    void Fill(const Box& box, Colour c);
    void FillVerticalGradient(const Box& box, Colour top, Colour bottom);
    void Frame(const Box& box, Colour c);
    void HLine(int x0, int x1, int y, Colour c); // both ends drawn
    void VLine(int x, int y0, int y1, Colour c);
    // An anti-aliased line of the given width between pixel centres.
    void Line(PointF a, PointF b, Colour c, double width = 1.0);
    void Polyline(const std::vector<PointF>& points, Colour c, double width = 1.0);
    // Anti-aliased fills (4 x 4 samples per pixel), clipped to the box's pixels.
    void FillShape(const Box& bounds, Colour c, const std::function<bool(double, double)>& inside);
    void FillRoundRect(const Box& box, double radius, Colour c);
    void FillRoundRectGradient(const Box& box, double radius, Colour top, Colour bottom);
    void FillCircle(PointF centre, double radius, Colour c);
    void FillPolygon(const std::vector<PointF>& points, Colour c);
    // Copies a block of this canvas onto itself (source and destination must not overlap).
    void CopyBlock(const Box& source, int toX, int toY);

private:
    int mWidth;
    int mHeight;
    std::vector<Colour> mPixels;
};

} // namespace Artwork
