// Block copies: plain, and/exclusive-or combinations, the masked copy built from them,
// overlapping copies, stretching and pattern operations.
#include <gtest/gtest.h>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Tests/Platform/Win32/Support/GdiCanvas.h"

using Art = std::vector<std::string>;

namespace {

// Turns a picture into pixels: the string index is y, the character index is x. A character
// without a case, '.' included, paints white, so painting also overwrites what was there before.
void Paint(GdiCanvas& canvas, const Art& art) {
    for (int y = 0; y < static_cast<int>(art.size()); ++y)
        for (int x = 0; x < static_cast<int>(art[y].size()); ++x) {
            COLORREF c = RGB(255, 255, 255);
            switch (art[y][x]) {
            case '#':
                c = RGB(0, 0, 0);
                break;
            case 'r':
                c = RGB(255, 0, 0);
                break;
            case 'g':
                c = RGB(0, 255, 0);
                break;
            case 'b':
                c = RGB(0, 0, 255);
                break;
            case 'y':
                c = RGB(255, 255, 0);
                break;
            default:
                break;
            }
            SetPixel(canvas.dc, x, y, c);
        }
}

TEST(GdiBlt, SourceCopyMovesTheBlockAndStopsAtTheSourceEdge) {
    GdiCanvas source(3, 2), dest(5, 3);
    Paint(source, {"rgb", "y#r"});
    ASSERT_TRUE(BitBlt(dest.dc, 1, 1, 3, 2, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Art(), (Art{".....", ".rgb.", ".y#r."}));
    // Pixels beyond the source bitmap are left alone.
    GdiCanvas clipped(4, 1);
    // Starting at (1,1) in a 3 x 2 source leaves two columns, \"#r\"; the other two requested
    // columns have no source pixel, so the destination keeps its white there.
    BitBlt(clipped.dc, 0, 0, 4, 1, source.dc, 1, 1, SRCCOPY);
    EXPECT_EQ(clipped.Art(), (Art{"#r.."}));
}

TEST(GdiBlt, AndAndExclusiveOrCombinePerComponent) {
    GdiCanvas source(2, 1), dest(2, 1);
    Paint(source, {"ry"});
    BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCAND); // white & s = s
    EXPECT_EQ(dest.Art(), (Art{"ry"}));
    BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCINVERT); // s ^ s = black
    EXPECT_EQ(dest.Art(), (Art{"##"}));
    // Back to white, so that the next exclusive-or starts from all bits set and yields the
    // complement of the source.
    Paint(dest, {".."});
    BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCINVERT); // white ^ red = cyan, ^ yellow = blue
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(dest.dc, 1, 0), RGB(0, 0, 255));
}

TEST(GdiBlt, MaskedCopyReplacesOnlyWhereTheMaskIsBlack) {
    GdiCanvas source(4, 2), mask(4, 2), dest(4, 2);
    Paint(source, {"rgyr", "gggg"});
    Paint(mask, {"#.#.", ".##."});
    Paint(dest, {"bbbb", "bbbb"});
    // The first step leaves d ^ s, the mask then clears it where black, and the last step applies
    // s again. Under black, 0 ^ s = s: blue ^ red is magenta, becomes black, then red. Under
    // white, d ^ s ^ s = d: blue ^ green is cyan, stays cyan, then returns to blue. The steps
    // depend on this order.
    BitBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, SRCINVERT);
    BitBlt(dest.dc, 0, 0, 4, 2, mask.dc, 0, 0, SRCAND);
    BitBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dest.Art(), (Art{"rbyb", "bggb"}));
}

TEST(GdiBlt, OverlappingCopyWithinOneBitmapReadsTheOriginal) {
    GdiCanvas canvas(5, 1);
    Paint(canvas, {"rgb.."});
    // Copying to the right pixel by pixel from the left would smear the first pixel into
    // \"rrrr.\", since each write would hit a pixel still to be read.
    BitBlt(canvas.dc, 1, 0, 3, 1, canvas.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Art(), (Art{"rrgb."}));
    // The opposite direction: here a copy running from right to left would give \"bbbb.\", so the
    // two calls together rule out either fixed order.
    BitBlt(canvas.dc, 0, 0, 3, 1, canvas.dc, 1, 0, SRCCOPY);
    EXPECT_EQ(canvas.Art(), (Art{"rgbb."}));
}

TEST(GdiBlt, CopiesAreClippedToTheDestinationClip) {
    GdiCanvas source(4, 2), dest(4, 2);
    Paint(source, {"####", "####"});
    // Right and bottom are excluded, so the region holds just the pixels (1,0) and (2,0).
    HRGN clip = CreateRectRgn(1, 0, 3, 1);
    SelectClipRgn(dest.dc, clip);
    BitBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, SRCCOPY);
    // GetPixel refuses pixels outside the clip region on Windows, so the clip is lifted before the
    // whole picture is read.
    SelectClipRgn(dest.dc, nullptr);
    EXPECT_EQ(dest.Art(), (Art{".##.", "...."}));
    DeleteObject(clip);
}

TEST(GdiBlt, StretchRepeatsPixels) {
    GdiCanvas source(2, 1), dest(4, 2);
    Paint(source, {"rb"});
    // Both directions double, so each source pixel fills a 2 x 2 block.
    StretchBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dest.Art(), (Art{"rrbb", "rrbb"}));
}

TEST(GdiBlt, PatternOperationsUseTheSelectedBrush) {
    GdiCanvas canvas(3, 1);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc, red);
    PatBlt(canvas.dc, 0, 0, 2, 1, PATCOPY);
    EXPECT_EQ(canvas.Art(), (Art{"rr."}));
    // Inverts pixels 1 and 2 without using the brush: red becomes cyan and the untouched white
    // becomes black.
    PatBlt(canvas.dc, 1, 0, 2, 1, DSTINVERT);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 0), RGB(0, 0, 0));
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 1, 1, SRCCOPY)); // needs a source
    // The DC gets its former brush back first, so the red one is no longer in use when it is
    // deleted.
    SelectObject(canvas.dc, old);
    DeleteObject(red);
}

} // namespace
