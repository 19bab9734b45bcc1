#pragma once
#include <cstdint>

// A position in the editor's coordinates (within the signed 16-bit range).
struct Point {
    std::int32_t x;
    std::int32_t y;

    static Point Zero() { return Point{0, 0}; }
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};
