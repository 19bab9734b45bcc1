// Object lifetimes: stock objects, selection, deletion while selected, refused creations,
// and bitmaps loaded from the module's resources.
#include <gtest/gtest.h>

#include <cstring>

#if !defined(_WIN32)
#include "Platform/Win32/Linux/Win32Resources.h"
#endif
#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Tests/Platform/Win32/Support/GdiCanvas.h"
#include "Tests/Platform/Win32/Support/WineGdi.h"

namespace {

// Deleting a stock object reports success but has no effect, which the later fill with the same
// handle proves.
TEST(GdiObjects, StockObjectsSurviveDeletion) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_EQ(GetObjectType(black), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_TRUE(DeleteObject(black));
    GdiCanvas canvas(2, 1);
    RECT r{0, 0, 1, 1};
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(black));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(GdiObjects, SelectReturnsThePreviousObjectAndDeletedHandlesAreRefused) {
#if !defined(_WIN32)
    // Taken before the canvas exists and compared after the inner block has ended, so whatever is
    // created in between, the canvas's own objects included, must be gone by then.
    std::size_t before = Win32TestingGdiObjectCount();
#endif
    {
        GdiCanvas canvas(2, 2);
        // Width 0 gives a pen one pixel wide.
        HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(canvas.dc, red);
        EXPECT_EQ(old, GetStockObject(BLACK_PEN));
        EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), red);
        // Deleted while selected: still drawn with, freed when deselected.
        EXPECT_TRUE(DeleteObject(red));
        MoveToEx(canvas.dc, 0, 0, nullptr);
        // The end pixel is excluded, so this draws x = 0 and 1; the check reads the last pixel
        // drawn.
        LineTo(canvas.dc, 2, 0);
        EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(255, 0, 0));
        // Putting the old pen back ends the last use of the red one, so the pending deletion takes
        // effect: the handle has no type any more and can't be selected again.
        SelectObject(canvas.dc, old);
        EXPECT_EQ(GetObjectType(red), 0u);
        EXPECT_EQ(SelectObject(canvas.dc, red), nullptr);
        // A bitmap in use cannot be deleted (Windows answers zero for an object selected into a
        // DC), nor selected into a second DC. Wine departs from the first: it answers success.
        const BOOL deleted = DeleteObject(canvas.bitmap);
        if (!UnderWine()) {
            EXPECT_FALSE(deleted);
        }
        // The canvas still holds its bitmap here, so the second DC must refuse it and return null.
        HDC other = CreateCompatibleDC(canvas.dc);
        EXPECT_EQ(SelectObject(other, canvas.bitmap), nullptr);
        DeleteDC(other);
    }
#if !defined(_WIN32)
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
#endif
}

// The object table and resource registration of this platform layer.
#if !defined(_WIN32)
TEST(GdiObjects, RefusedCreationsReturnNull) {
    std::size_t before = Win32TestingGdiObjectCount();
    // The argument counts creations from here: with 1 the very next one fails and the one after it
    // succeeds again.
    Win32TestingRefuseGdiCreation(1);
    EXPECT_EQ(CreateSolidBrush(RGB(1, 2, 3)), nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_NE(brush, nullptr);
    DeleteObject(brush);
    // With 2 the DC is created first and succeeds, and the bitmap is the second creation, which is
    // refused.
    Win32TestingRefuseGdiCreation(2);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 4, 4), nullptr);
    DeleteDC(dc);
    Win32TestingRefuseGdiCreation(0);
    // A refused creation must not leave an entry behind in the object table.
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
}

// A packed bitmap: header, colour table, bottom-up rows padded to 4 bytes.
std::vector<unsigned char> PackedBitmap(int width, int height, int bpp, const std::vector<unsigned char>& table,
                                        const std::vector<unsigned char>& rows) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    h.biCompression = BI_RGB;
    // A table entry takes 4 bytes, so the 8-byte table below gives 2 colours. An empty table gives
    // 0, which suits 24 bits; at 8 bits, 0 would mean a full table of 256.
    h.biClrUsed = static_cast<DWORD>(table.size() / 4);
    std::vector<unsigned char> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

TEST(GdiObjects, LoadBitmapDecodesResourceBitmaps) {
    // 24 bits, 2 x 2: bottom row blue, red; top row green, white (B, G, R order, rows padded).
    static const std::vector<unsigned char> rgb =
        PackedBitmap(2, 2, 24, {}, {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, /* top: */ 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0});
    // 8 bits with a two-colour table, 3 x 1: index 1, 0, 1.
    static const std::vector<unsigned char> indexed =
        PackedBitmap(3, 1, 8, {0, 0, 0, 0, 0, 0xFF, 0xFF, 0}, {1, 0, 1, 0});
    // Two 24-bit pixels take 6 bytes, padded to 8 per row. Dropping 4 of the 16 bytes leaves the
    // last stored row, the top one, incomplete.
    static const std::vector<unsigned char> truncated(rgb.begin(), rgb.end() - 4);
    // The entries only point at the bytes. The vectors and the array are static, so these pointers
    // stay valid after the test returns.
    static const Win32ResourceEntry kEntries[] = {{2, 9101, rgb.data(), rgb.size()},
                                                  {2, 9102, indexed.data(), indexed.size()},
                                                  {2, 9103, truncated.data(), truncated.size()}};
    Win32RegisterResources(kEntries, 3);

    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(9101));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The top row is stored last, so (0,0) comes from the second group of 8 bytes; reading the
    // rows in storage order would give blue here.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteObject(bitmap);

    HBITMAP pal = LoadBitmap(nullptr, MAKEINTRESOURCE(9102));
    ASSERT_NE(pal, nullptr);
    SelectObject(dc, pal);
    // Index 1 selects the table entry 0, 0xFF, 0xFF in blue, green, red order, which is yellow.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    // The DC must let go of the bitmap before it is deleted, since a selected bitmap can't be
    // deleted on Windows.
    SelectObject(dc, old);
    DeleteObject(pal);
    DeleteDC(dc);

    // Incomplete pixel data gives null and not a partly filled bitmap, just like the number 9199,
    // which was not registered.
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(9103)), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(9199)), nullptr);
}

#endif

TEST(GdiObjects, DibSectionExposesBottomUpRows) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    // A positive height makes the rows bottom-up; a negative one would put the top row first in
    // memory.
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    // DIB pixels are 0x00RRGGBB while COLORREF is 0x00BBGGRR, so red is 0x00FF0000 here but
    // 0x000000FF as RGB(255, 0, 0).
    static_cast<std::uint32_t*>(bits)[0] = 0x00FF0000; // first in memory: bottom-left, red
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 0, 255)); // top-right: last in memory
    // The row y = 0 is the second in memory, so the index is 1 * 2 + 1 = 3. Blue sits in the low
    // byte of a DIB pixel.
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[3], 0x000000FFu);
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}

} // namespace
