// Block copies with ternary raster operations (pattern = the destination's brush).
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Win32/Linux/GdiRaster.h"

namespace {

constexpr std::uint32_t kMask = 0xFFFFFF;

// Bit i of the operation index is the result for pattern, source, destination bits (i>>2, i>>1, i) & 1.
std::uint32_t Ternary(unsigned index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    // Shortcuts for common operations; each must equal what the loop below gives. For 0x88, bits 3
    // and 7 are set, the two cases where source and destination are both 1, hence s & d.
    switch (index) {
    case 0xCC:
        return s;
    case 0x88:
        return s & d;
    case 0x66:
        return s ^ d;
    case 0xEE:
        return s | d;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return kMask;
    default:
        break;
    }
    std::uint32_t out = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(index & (1u << i)))
            continue;
        // Each set bit of the index adds the pixel bits where pattern, source and destination have
        // exactly that combination. The inversions also set the top byte, which the final mask
        // clears.
        out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return out & kMask;
}

// Compares the results for source 1 (bits 2, 3, 6, 7) with those for source 0 (bits 0, 1, 4, 5).
// For 0xCC that is 0x33 against 0, so the source matters; for 0xF0 both are 0x30, so it does not.
bool UsesSource(unsigned index) { return ((index >> 2) & 0x33) != (index & 0x33); }

// Source pixels read through a snapshot when source and destination share a surface.
struct Source {
    const GdiSurface* surface = nullptr;
    std::vector<std::uint32_t> copy;
    RECT box{0, 0, 0, 0}; // source pixels available
    int copyWidth = 0;

    // The source row y from its left edge box.left, or null outside the source.
    const std::uint32_t* RowAt(int y) const {
        if (!surface || y < box.top || y >= box.bottom || box.left >= box.right)
            return nullptr;
        // An empty copy means the surface is read directly. Snapshot rows are packed copyWidth
        // apart and begin at box.left as well, so callers index both in the same way.
        return copy.empty() ? surface->Row(y) + box.left
                            : copy.data() + static_cast<std::size_t>(y - box.top) * copyWidth;
    }
};

// Clips the source to its surface, then works through the destination's visible rectangles row by
// row. It returns false for a missing DC, and true when there is simply nothing to draw.
bool Blit(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    GdiDC* d = GdiGetDC(dest);
    if (!d)
        return false;
    unsigned index = (rop >> 16) & 0xFF;
    bool needsSource = UsesSource(index);
    // The source DC is looked up only when the operation reads it, so a null source is fine for a
    // plain fill.
    GdiDC* s = needsSource ? GdiGetDC(source) : nullptr;
    if (needsSource && !s)
        return false;
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0 || !d->surface)
        return true;

    Source src;
    if (s && s->surface) {
        src.surface = s->surface.get();
        // With sx = -5 and sw = 20 on a wide enough surface, the box runs from 0 to 15.
        src.box = RECT{std::max(sx, 0), std::max(sy, 0), std::min(sx + sw, s->surface->width),
                       std::min(sy + sh, s->surface->height)};
        // Without the snapshot, a move within one surface, such as scrolling down by a row, would
        // read back rows it had just written.
        if (s->surface == d->surface && src.box.left < src.box.right && src.box.top < src.box.bottom) {
            src.copyWidth = src.box.right - src.box.left;
            for (int row = src.box.top; row < src.box.bottom; ++row)
                src.copy.insert(src.copy.end(), s->surface->Row(row) + src.box.left,
                                s->surface->Row(row) + src.box.right);
        }
    }
    // No brush, or a hollow one, counts as a black pattern.
    std::uint32_t pattern = d->brush && !d->brush->hollow ? GdiPixelFromColor(d->brush->colour) : 0;
    bool stretched = sw != width || sh != height;

    RECT target{x, y, x + width, y + height};
    for (const RECT& clip : d->Visible()) {
        int left = std::max(target.left, clip.left);
        int right = std::min(target.right, clip.right);
        int top = std::max(target.top, clip.top);
        int bottom = std::min(target.bottom, clip.bottom);
        if (needsSource && !stretched) {
            // Only where the source has pixels.
            left = std::max(left, static_cast<int>(src.box.left) - sx + x);
            // These two limits keep the direct row access below inside the source box. With sx =
            // -5, x = 10 and box.left = 0, drawing starts at column 15.
            right = std::min(right, static_cast<int>(src.box.right) - sx + x);
        }
        if (top < bottom && left < right)
            d->surface->Touch(left, top, right, bottom);
        for (int py = top; py < bottom && left < right; ++py) {
            std::uint32_t* row = d->surface->Row(py);
            // Samples at the centre of each destination pixel: 4 source rows shrunk to 2 use rows
            // 1 and 3, and 2 rows grown to 4 use 0, 0, 1, 1. The 64-bit constant keeps the
            // products from overflowing an int.
            int srcY = stretched ? sy + static_cast<int>((2LL * (py - y) + 1) * sh / (2LL * height)) : sy + (py - y);
            if (!needsSource) {
                for (int px = left; px < right; ++px)
                    row[px] = Ternary(index, pattern, 0, row[px] & kMask);
                continue;
            }
            const std::uint32_t* srcRow = src.RowAt(srcY);
            if (!srcRow)
                continue;
            if (stretched) {
                for (int px = left; px < right; ++px) {
                    int srcX = sx + static_cast<int>((2LL * (px - x) + 1) * sw / (2LL * width));
                    // Stretched columns are checked one by one, because the limits above apply to
                    // unstretched copies only.
                    if (srcX >= src.box.left && srcX < src.box.right)
                        row[px] = Ternary(index, pattern, srcRow[srcX - src.box.left] & kMask, row[px] & kMask);
                }
                continue;
            }
            // Source column for left, counted from box.left, where the row pointer begins.
            const std::uint32_t* from = srcRow + (left - x + sx - src.box.left);
            std::uint32_t* to = row + left;
            std::size_t n = static_cast<std::size_t>(right - left);
            switch (index) {
            case 0xCC:
                std::memmove(to, from, n * sizeof(std::uint32_t));
                break;
            case 0x88:
                for (std::size_t i = 0; i < n; ++i)
                    to[i] = (to[i] & from[i]) & kMask;
                break;
            case 0x66:
                for (std::size_t i = 0; i < n; ++i)
                    to[i] = (to[i] ^ from[i]) & kMask;
                break;
            default:
                for (std::size_t i = 0; i < n; ++i)
                    to[i] = Ternary(index, pattern, from[i] & kMask, to[i] & kMask);
            }
        }
    }
    return true;
}

} // namespace

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop) ? TRUE : FALSE;
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop) ? TRUE : FALSE;
}

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    // There is no source here, so an operation that reads one is refused: 0xCC fails, 0xF0 goes
    // through.
    if (UsesSource((rop >> 16) & 0xFF))
        return FALSE;
    return Blit(dc, x, y, width, height, nullptr, 0, 0, width, height, rop) ? TRUE : FALSE;
}
