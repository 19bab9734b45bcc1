#pragma once
// A rectangle of a bitmap in pixels, y downwards; right and bottom excluded. Shared by the
// artwork generator, which draws into it, and the editor, which reads from it.

namespace Artwork {

struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr int Right() const { return x + w; }
    constexpr int Bottom() const { return y + h; }
    constexpr Box Inset(int d) const { return Box{x + d, y + d, w - 2 * d, h - 2 * d}; }
    constexpr Box Moved(int dx, int dy) const { return Box{x + dx, y + dy, w, h}; }
};

} // namespace Artwork
