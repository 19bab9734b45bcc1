// Lines, rectangles, frames, ellipses and pixels, against pictures worked out by hand from the
// documented rules: right and bottom edges excluded, a line's end pixel excluded, FrameRect inside.
#include <gtest/gtest.h>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Tests/Platform/Win32/Support/GdiCanvas.h"
#include "Tests/Platform/Win32/Support/WineGdi.h"

using Art = std::vector<std::string>;

namespace {

// One connected line and the picture it must leave. The picture also sets the canvas size, so it
// needs at least one row, and the list of points needs at least one entry.
struct LineCase {
    const char* name;
    std::vector<POINT> points; // MoveToEx to the first, LineTo through the rest
    Art expected;
};

class GdiLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(GdiLineTest, LineToExcludesTheEndPixel) {
    const LineCase& c = GetParam();
    GdiCanvas canvas(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()));
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    MoveToEx(canvas.dc, c.points[0].x, c.points[0].y, nullptr);
    // Each LineTo starts where the last one ended, so the pixel left out by one segment is drawn
    // as the first of the next. In \"Corner\" the first segment draws x = 0 to 2, the second draws
    // (3,0) and (3,1), and only (3,2) stays white.
    for (std::size_t i = 1; i < c.points.size(); ++i)
        LineTo(canvas.dc, c.points[i].x, c.points[i].y);
    EXPECT_EQ(canvas.Art(), c.expected);
}

// The names become part of the test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, GdiLineTest,
                         ::testing::Values(LineCase{"Right", {{0, 0}, {3, 0}}, {"###.."}},
                                           LineCase{"Left", {{3, 0}, {0, 0}}, {".###."}},
                                           LineCase{"Down", {{1, 0}, {1, 3}}, {".#.", ".#.", ".#.", "..."}},
                                           LineCase{"Diagonal", {{0, 0}, {3, 3}}, {"#...", ".#..", "..#.", "...."}},
                                           LineCase{"ToItself", {{1, 1}, {1, 1}}, {"...", "...", "..."}},
                                           LineCase{"Corner", {{0, 0}, {3, 0}, {3, 2}}, {"####", "...#", "...."}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GdiDraw, PolylineDrawsEveryPointButTheLast) {
    GdiCanvas canvas(4, 3);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    POINT points[] = {{0, 0}, {3, 0}, {3, 2}};
    ASSERT_TRUE(Polyline(canvas.dc, points, 3));
    EXPECT_EQ(canvas.Art(), (Art{"####", "...#", "...."}));
    // Polyline neither uses nor moves the current position.
    POINT position{};
    // MoveToEx stores the position it replaces, which is still the (0,0) of a new DC; a Polyline
    // that moved it would have left (3,2).
    MoveToEx(canvas.dc, 0, 0, &position);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 0);
}

TEST(GdiDraw, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    GdiCanvas canvas(6, 5);
    GdiPenAndBrush tools(canvas.dc, RGB(0, 0, 0), RGB(255, 0, 0));
    // The excluded edges make this x = 1 to 4 and y = 1 to 3. The outline takes the border of that
    // block, which leaves (2,2) and (3,2) for the brush.
    Rectangle(canvas.dc, 1, 1, 5, 4);
    EXPECT_EQ(canvas.Art(), (Art{"......", ".####.", ".#rr#.", ".####.", "......"}));
}

TEST(GdiDraw, RectangleWithoutPenIsOnePixelSmaller) {
    GdiCanvas canvas(6, 5);
    GdiPenAndBrush tools(canvas.dc, RGB(0, 0, 0), RGB(255, 0, 0));
    // Replaces the black pen just selected while the red brush stays. Without an outline the fill
    // covers x = 1 to 3 and y = 1 to 2, one column and one row less than with a pen.
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 1, 1, 5, 4);
    EXPECT_EQ(canvas.Art(), (Art{"......", ".rrr..", ".rrr..", "......", "......"}));
}

TEST(GdiDraw, RectangleWithHollowBrushDrawsOnlyTheOutline) {
    GdiCanvas canvas(5, 4);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    // The null brush leaves the inside as it was, so the white there is the canvas background and
    // not a fill.
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    Rectangle(canvas.dc, 0, 0, 5, 4);
    EXPECT_EQ(canvas.Art(), (Art{"#####", "#...#", "#...#", "#####"}));
}

TEST(GdiDraw, FillRectExcludesRightAndBottom) {
    GdiCanvas canvas(5, 4);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Covers x = 1 to 3 and y = 1 to 2, the same block that a Rectangle with these corners would
    // outline with a pen.
    RECT r{1, 1, 4, 3};
    EXPECT_NE(FillRect(canvas.dc, &r, blue), 0);
    EXPECT_EQ(canvas.Art(), (Art{".....", ".bbb.", ".bbb.", "....."}));
    DeleteObject(blue);
}

TEST(GdiDraw, FrameRectDrawsInsideTheRectangle) {
    GdiCanvas canvas(5, 4);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The frame is one pixel wide and lies within x = 0 to 3 and y = 0 to 2, so just (1,1) and
    // (2,1) stay open.
    RECT r{0, 0, 4, 3};
    FrameRect(canvas.dc, &r, black);
    EXPECT_EQ(canvas.Art(), (Art{"####.", "#..#.", "####.", "....."}));

    GdiCanvas empty(5, 4);
    // Left equals right, so the rectangle has no width and nothing may be drawn: all 5 * 4 = 20
    // pixels stay white.
    RECT none{2, 0, 2, 4};
    FrameRect(empty.dc, &none, black);
    EXPECT_EQ(empty.Count(RGB(255, 255, 255)), 20);
}

TEST(GdiDraw, EllipseStaysInsideItsRectangleAndIsSymmetric) {
    // The boxes mix odd and even sizes, 9 x 9, 11 x 6, 2 x 2 and 12 x 5, because the centre falls
    // on a pixel in one case and between two in the other.
    for (RECT box : {RECT{0, 0, 9, 9}, RECT{1, 1, 12, 7}, RECT{0, 0, 2, 2}, RECT{2, 1, 14, 6}}) {
        GdiCanvas canvas(16, 10);
        GdiPenAndBrush tools(canvas.dc, RGB(0, 0, 0), RGB(255, 0, 0));
        Ellipse(canvas.dc, box.left, box.top, box.right, box.bottom);
        Art art = canvas.Art();
        bool touchesLeft = false, touchesTop = false;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                char c = art[y][x];
                bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                if (!inside) {
                    EXPECT_EQ(c, '.') << x << "," << y;
                    continue;
                }
                // Reflects within the half-open box: with left 1 and right 12, x = 1 maps to 11
                // and x = 6 to itself. The -1 is there because the right edge is excluded.
                int mx = box.left + box.right - 1 - x;
                int my = box.top + box.bottom - 1 - y;
                EXPECT_EQ(c, art[y][mx]) << "mirror x at " << x << "," << y;
                EXPECT_EQ(c, art[my][x]) << "mirror y at " << x << "," << y;
                // An ellipse drawn too small would still be symmetric, so the outline must also
                // reach the left and top edges; the mirror checks carry that over to the right and
                // bottom.
                touchesLeft |= x == box.left && c == '#';
                touchesTop |= y == box.top && c == '#';
            }
        EXPECT_TRUE(touchesLeft);
        EXPECT_TRUE(touchesTop);
        // A 2 x 2 box is too small to have both a blank corner and a filled centre.
        if (box.right - box.left > 4) {
            EXPECT_EQ(art[box.top][box.left], '.');
            EXPECT_EQ(art[(box.top + box.bottom) / 2][(box.left + box.right) / 2], 'r');
        }
    }
}

TEST(GdiDraw, SetPixelAndGetPixelOnTheBitmap) {
    GdiCanvas canvas(3, 2);
    // Three different components would expose a swap of red and blue, which a grey would hide.
    EXPECT_EQ(SetPixel(canvas.dc, 2, 1, RGB(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 1), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255));
    // The canvas is 3 wide, so x = 3 is the first column outside.
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), CLR_INVALID);
    // Windows: SetPixel fails with -1 outside the bitmap. Wine departs from that: it answers 0.
    const COLORREF outside = SetPixel(canvas.dc, 0, 2, RGB(0, 0, 0));
    if (!UnderWine()) {
        EXPECT_EQ(outside, CLR_INVALID);
    }
    // The refused write at y = 2 must not have landed in the last valid row either.
    EXPECT_EQ(GetPixel(canvas.dc, 0, 1), RGB(255, 255, 255));
}

TEST(GdiDraw, ScreenFormatIs32BitsAt96Dpi) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 7, 5);
    BITMAP info{};
    // GetObject returns the number of bytes it stored, so a full BITMAP means the fields below are
    // filled in.
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

} // namespace
