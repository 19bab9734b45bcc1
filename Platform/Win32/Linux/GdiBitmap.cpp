// Bitmaps: compatible, plain and DIB section bitmaps, and bitmap resources of the module.
#include <cstring>

#include "Platform/Win32/Linux/GdiObjects.h"
#include "Platform/Win32/Linux/Win32Resources.h"

namespace {

constexpr unsigned kResourceBitmap = 2;
// At this limit width times height is 1,073,676,289, which still fits a 32-bit int.
constexpr int kMaxSide = 32767;

// Accepts a null surface and returns a null handle for it, so callers can pass on the result of
// GdiSurface::Make unchecked. GdiAdd takes over the new object.
HBITMAP AddBitmap(std::shared_ptr<GdiSurface> surface, bool dib) {
    if (!surface)
        return nullptr;
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->surface = std::move(surface);
    bitmap->dibSection = dib;
    return static_cast<HBITMAP>(GdiAdd(std::move(bitmap)));
}

bool SaneSize(long width, long height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

// Puts the value together byte by byte, lowest first, so p needs no alignment: 11 22 33 44 in hex
// gives 0x44332211.
std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A packed device-independent bitmap (header, colour table, rows) decoded into a surface,
// or null when the data is not a bitmap this layer understands or is shorter than it claims.
std::shared_ptr<GdiSurface> DecodePackedDib(const unsigned char* data, std::size_t size) {
    if (size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER h;
    // Copied rather than cast, since the data need not be aligned for the header type.
    std::memcpy(&h, data, sizeof h);
    // A negative height marks rows stored from the top down: -16 means 16 rows, the first one
    // being the top.
    bool topDown = h.biHeight < 0;
    long width = h.biWidth;
    long height = topDown ? -static_cast<long>(h.biHeight) : h.biHeight;
    unsigned bpp = h.biBitCount;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || !SaneSize(width, height) || h.biPlanes != 1 ||
        h.biCompression != BI_RGB || !(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32))
        return nullptr;
    // Up to 8 bits per pixel, a count of 0 stands for the full table, 16 entries at 4 bits. At 24
    // and 32 bits a table is not used for the pixels, but its size still moves the start of the
    // rows.
    std::size_t colours = bpp <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bpp)) : h.biClrUsed;
    if (colours > 256)
        return nullptr;
    std::size_t tableOffset = h.biSize;
    std::size_t bitsOffset = tableOffset + colours * 4;
    // Rows are padded to whole 32-bit units: 10 pixels at 24 bits take 30 bytes and occupy 32.
    std::size_t rowBytes = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // The offset is checked first, so the subtraction cannot wrap below zero.
    if (bitsOffset > size || rowBytes * static_cast<std::size_t>(height) > size - bitsOffset)
        return nullptr;

    auto surface = GdiSurface::Make(static_cast<int>(width), static_cast<int>(height));
    if (!surface)
        return nullptr;
    const unsigned char* table = data + tableOffset;
    for (long y = 0; y < height; ++y) {
        const unsigned char* src =
            data + bitsOffset + rowBytes * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* dst = surface->Row(static_cast<int>(y));
        for (long x = 0; x < width; ++x) {
            switch (bpp) {
            case 32:
                dst[x] = Read32(src + 4 * x) & 0xFFFFFF;
                break;
            case 24:
                dst[x] = static_cast<std::uint32_t>(src[3 * x]) | (static_cast<std::uint32_t>(src[3 * x + 1]) << 8) |
                         (static_cast<std::uint32_t>(src[3 * x + 2]) << 16);
                break;
            default: {
                unsigned perByte = 8 / bpp;
                unsigned byte = src[x / perByte];
                // The leftmost pixel sits in the highest bits. At 4 bits per pixel, x = 0 gives
                // shift 4 and x = 1 gives shift 0 in the same byte.
                unsigned shift = 8 - bpp * (1 + x % perByte);
                unsigned index = (byte >> shift) & ((1u << bpp) - 1);
                // A short table may not cover every index; those beyond it become black instead of
                // reading past the table.
                dst[x] = index < colours ? Read32(table + 4 * index) & 0xFFFFFF : 0;
            }
            }
        }
    }
    return surface;
}

} // namespace

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (!GdiGetDC(dc) || width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    // A zero size gives the one-pixel bitmap, as it does on Windows.
    if (width == 0 || height == 0)
        width = height = 1;
    return AddBitmap(GdiSurface::Make(width, height), false);
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (!SaneSize(width, height) || planes != 1 || bitsPerPixel != 32)
        return nullptr;
    auto surface = GdiSurface::Make(width, height);
    // Without bits the surface keeps the contents Make gave it. The rows are read top down with no
    // gaps, as 32-bit pixels need no padding.
    if (surface && bits) {
        const auto* p = static_cast<const unsigned char*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                surface->Row(y)[x] = Read32(p + (static_cast<std::size_t>(y) * width + x) * 4) & 0xFFFFFF;
    }
    return AddBitmap(std::move(surface), false);
}

// The out pointer is cleared first, so a failing call leaves null there. On success it gives the
// caller direct access to the bitmap's pixel memory.
HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    bool topDown = h.biHeight < 0;
    long height = topDown ? -static_cast<long>(h.biHeight) : h.biHeight;
    if (!SaneSize(h.biWidth, height) || h.biBitCount != 32 || h.biCompression != BI_RGB)
        return nullptr;
    auto surface = GdiSurface::Make(h.biWidth, static_cast<int>(height));
    if (!surface)
        return nullptr;
    if (!topDown) {
        // Bottom-up: the top row is the last one in memory.
        surface->pixels = surface->storage.data() + static_cast<std::ptrdiff_t>(height - 1) * h.biWidth;
        // With height 3 and width 10, pixels starts 20 entries into the storage and each following
        // row lies 10 entries further back.
        surface->stride = -h.biWidth;
    }
    // The caller gets the start of the storage, which for a bottom-up bitmap is the bottom row,
    // not surface->pixels. It is read before the surface is moved away.
    void* memory = surface->storage.data();
    HBITMAP bitmap = AddBitmap(std::move(surface), true);
    if (bitmap && bits)
        *bits = memory;
    return bitmap;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE, LPCSTR name) {
    // Resources are looked up by number here, so a name given as a string finds nothing.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const Win32ResourceEntry* entry =
        Win32FindResourceEntry(kResourceBitmap, static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    if (!entry || !entry->data)
        return nullptr;
    std::shared_ptr<GdiSurface> surface = DecodePackedDib(entry->data, entry->size);
    return surface ? AddBitmap(std::move(surface), false) : nullptr;
}
