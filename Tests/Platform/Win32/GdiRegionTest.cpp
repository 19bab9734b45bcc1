// Regions and clipping: combinations against hand-worked pixel sets, and drawing limited to the
// clip region the DC copied.
#include <gtest/gtest.h>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Tests/Platform/Win32/Support/GdiCanvas.h"
#include "Tests/Platform/Win32/Support/WineGdi.h"

using Art = std::vector<std::string>;

namespace {

// The region's pixels in a w x h window, '#' inside.
Art RegionArt(HRGN region, int w, int h) {
    Art art;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += PtInRegion(region, x, y) ? '#' : '.';
        art.push_back(row);
    }
    return art;
}

struct CombineCase {
    const char* name;
    int mode;
    int type;
    Art expected;
};

class GdiCombineTest : public ::testing::TestWithParam<CombineCase> {};

// A = (0,0)-(3,2), B = (2,1)-(5,3).
TEST_P(GdiCombineTest, CombinesTwoOverlappingRectangles) {
    const CombineCase& c = GetParam();
    HRGN a = CreateRectRgn(0, 0, 3, 2);
    HRGN b = CreateRectRgn(2, 1, 5, 3);
    HRGN out = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type);
    EXPECT_EQ(RegionArt(out, 6, 4), c.expected);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GdiCombineTest,
    ::testing::Values(CombineCase{"Or", RGN_OR, COMPLEXREGION, {"###...", "#####.", "..###.", "......"}},
                      CombineCase{"And", RGN_AND, SIMPLEREGION, {"......", "..#...", "......", "......"}},
                      CombineCase{"Diff", RGN_DIFF, COMPLEXREGION, {"###...", "##....", "......", "......"}},
                      CombineCase{"Xor", RGN_XOR, COMPLEXREGION, {"###...", "##.##.", "..###.", "......"}},
                      CombineCase{"Copy", RGN_COPY, SIMPLEREGION, {"###...", "###...", "......", "......"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GdiRegion, UnionOfTouchingRectanglesIsOneRectangle) {
    HRGN a = CreateRectRgn(0, 0, 2, 3);
    HRGN b = CreateRectRgn(2, 0, 5, 3);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 5);
    HRGN same = CreateRectRgn(0, 0, 5, 3);
    EXPECT_TRUE(EqualRgn(a, same));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(same);
}

TEST(GdiRegion, EmptyResultsAreNullRegions) {
    HRGN a = CreateRectRgn(0, 0, 2, 2);
    HRGN b = CreateRectRgn(5, 5, 8, 8);
    HRGN out = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), NULLREGION);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(out, &box), NULLREGION);
    EXPECT_TRUE(IsRectEmpty(&box));
    EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
    HRGN inverted = CreateRectRgn(3, 3, 1, 1); // edges are ordered
    EXPECT_TRUE(PtInRegion(inverted, 1, 1));
    EXPECT_FALSE(PtInRegion(inverted, 3, 3));
    EXPECT_EQ(CombineRgn(out, a, b, 99), ERROR);
    for (HRGN r : {a, b, out, inverted})
        DeleteObject(r);
}

TEST(GdiClip, DrawingStaysInsideTheSelectedRegion) {
    GdiCanvas canvas(6, 4);
    // Everything but a hole at (2,1)-(4,3).
    HRGN clip = CreateRectRgn(0, 0, 6, 4);
    HRGN hole = CreateRectRgn(2, 1, 4, 3);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    EXPECT_EQ(SelectClipRgn(canvas.dc, clip), COMPLEXREGION);
    // The DC keeps its own copy.
    SetRectRgn(clip, 0, 0, 1, 1);
    DeleteObject(clip);
    RECT all{0, 0, 6, 4};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Pixels outside the clip region cannot be set or read: Windows answers CLR_INVALID to both.
    // Wine departs from that: SetPixel answers 0 (and sets nothing, as the picture below shows)
    // and GetPixel reads the pixel.
    const COLORREF set = SetPixel(canvas.dc, 2, 1, RGB(0, 0, 0));
    const COLORREF read = GetPixel(canvas.dc, 2, 1);
    if (!UnderWine()) {
        EXPECT_EQ(set, CLR_INVALID);
        EXPECT_EQ(read, CLR_INVALID);
    }
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 4);

    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(canvas.Art(), (Art{"######", "##..##", "##..##", "######"}));
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 24);
    DeleteObject(hole);
}

TEST(GdiClip, ClipBoxIsLimitedToTheBitmap) {
    GdiCanvas canvas(8, 5);
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&box, std::vector<RECT>{{0, 0, 8, 5}}.data()));
    HRGN big = CreateRectRgn(-10, 2, 100, 100);
    SelectClipRgn(canvas.dc, big);
    GetClipBox(canvas.dc, &box);
    RECT expected{0, 2, 8, 5};
    EXPECT_TRUE(EqualRect(&box, &expected));
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 0, 5);
    // Windows: CLR_INVALID outside the clip region; Wine departs from that and reads the pixel,
    // which the clipped line left white.
    EXPECT_EQ(GetPixel(canvas.dc, 0, 1), UnderWine() ? RGB(255, 255, 255) : CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 2), RGB(0, 0, 0));
    DeleteObject(big);
}

} // namespace
