#pragma once
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Drawing/Point.h"

// Editor coordinates lie in the signed 16-bit range; the helpers cut what they are given to it.
inline std::int32_t ToInt16(std::int32_t v) { return static_cast<std::int16_t>(v); }

// A rectangle whose right and bottom edges are exclusive; empty when left >= right or top >= bottom.
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    static Rect Zero() { return Rect{0, 0, 0, 0}; }
    static Rect Make(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        return Rect{ToInt16(l), ToInt16(t), ToInt16(r), ToInt16(b)};
    }

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return left >= right || top >= bottom; }

    void Offset(std::int32_t dx, std::int32_t dy) {
        left = ToInt16(left + ToInt16(dx));
        right = ToInt16(right + ToInt16(dx));
        top = ToInt16(top + ToInt16(dy));
        bottom = ToInt16(bottom + ToInt16(dy));
    }
    // Moves the rectangle by the negated point.
    void OffsetNegated(const Point& p) { Offset(-ToInt16(p.x), -ToInt16(p.y)); }
    void SetHorizontal(std::int32_t x, std::int32_t width) {
        left = ToInt16(x);
        right = ToInt16(x + ToInt16(width));
    }
    void SetVertical(std::int32_t y, std::int32_t height) {
        top = ToInt16(y);
        bottom = ToInt16(y + ToInt16(height));
    }

    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// {x, y, x + size.x, y + size.y}.
inline Rect MakeRect(const Point& origin, const Point& size) {
    std::int32_t x = ToInt16(origin.x);
    std::int32_t y = ToInt16(origin.y);
    return Rect::Make(x, y, x + ToInt16(size.x), y + ToInt16(size.y));
}

// The common part of two rectangles; may be empty.
inline Rect IntersectRects(const Rect& a, const Rect& b) {
    auto maxOf = [](std::int32_t p, std::int32_t q) { return ToInt16(p) > ToInt16(q) ? ToInt16(p) : ToInt16(q); };
    auto minOf = [](std::int32_t p, std::int32_t q) { return ToInt16(p) < ToInt16(q) ? ToInt16(p) : ToInt16(q); };
    return Rect{maxOf(a.left, b.left), maxOf(a.top, b.top), minOf(a.right, b.right), minOf(a.bottom, b.bottom)};
}
