// WinContext drawing into an offscreen surface: line ends, frames, the origin, the pen and brush
// cache, fonts and text, pictures and block copies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/Win32Resources.h"
#include "Platform/Win32/Testing.h"
#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

// Colours are set here with 16 bits a channel but read back with 8, so the tests compare pixels
// with 255 and not with 0xFFFF.
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kBlack{0, 0, 0};
const RGBColor kRed{0xFFFF, 0, 0};

// A white surface after its first drawing pass, with its pixels shown as text ('#' black).
class Surface {
public:
    // The world is built from the parameters w and h. The members of the same names are declared
    // after it and have no values yet at that point.
    Surface(int w, int h) : world(Rect{0, 0, w, h}, nullptr), w(w), h(h) {
        world.BeginDraw();
        world.SetForeColor(kWhite);
        world.FillRect(Rect{0, 0, w, h});
        // Black stays the current colour, so tests can draw at once and see '#'.
        world.SetForeColor(kBlack);
    }
    // Device pixels: reading resets the origin.
    std::vector<std::string> Art() {
        // A test that moved the origin would otherwise read shifted pixels. Whoever draws after
        // Art() has to set the origin again.
        world.SetOrigin(Point{0, 0});
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                RGBColor c;
                world.GetPixel(Point{x, y}, c);
                // Any colour other than pure black or white becomes '?', so tests that care which
                // colour it is read the pixel themselves.
                row += c == RGBColor{0, 0, 0} ? '#' : c == RGBColor{255, 255, 255} ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    int Black() {
        int n = 0;
        for (const std::string& row : Art())
            for (char ch : row)
                n += ch == '#';
        return n;
    }
    OGWorld world;
    int w, h;
};

using Art = std::vector<std::string>;

TEST(WinContext, LinesDrawBothEndPixels) {
    Surface s(5, 3);
    s.world.MoveTo(Point{0, 0});
    // From x 0 to x 3 makes four pixels. GDI's own LineTo leaves out the end point, which would
    // give three.
    s.world.LineTo(Point{3, 0});
    EXPECT_EQ(s.Art(), (Art{"####.", ".....", "....."}));

    Surface dot(3, 3);
    dot.world.MoveTo(Point{1, 1});
    // A line to its own start is still one pixel, where GDI alone would draw none.
    dot.world.LineTo(Point{1, 1});
    EXPECT_EQ(dot.Art(), (Art{"...", ".#.", "..."}));

    // Joined lines, with the origin subtracted: logical (10, 10) is device (0, 0).
    Surface joined(4, 4);
    joined.world.SetOrigin(Point{10, 10});
    joined.world.MoveTo(Point{10, 10});
    joined.world.LineTo(Point{10, 13});
    // The pen stays at the end of the previous line, so this one starts at logical (10, 13),
    // device (0, 3), and closes the corner.
    joined.world.LineTo(Point{13, 13});
    EXPECT_EQ(joined.Art(), (Art{"#...", "#...", "#...", "####"}));
}

TEST(WinContext, FrameRectOutlinesTheRectangleInsetByOne) {
    Surface s(10, 10);
    // The rectangle covers pixels 0 to 9 each way. The frame runs along 1 and 8, leaving the
    // outermost ring white.
    s.world.FrameRect(Rect{0, 0, 10, 10});
    Art expected(10, "..........");
    for (int y = 1; y <= 8; ++y)
        expected[y] = y == 1 || y == 8 ? ".########." : ".#......#.";
    EXPECT_EQ(s.Art(), expected);
}

TEST(WinContext, FillRectAndOvalsStayInTheirRectangle) {
    Surface s(6, 4);
    s.world.SetOrigin(Point{-1, 0});
    // Right and bottom edges are excluded: logical x 0 to 2 becomes device 1 to 3, and the rows
    // are 1 and 2.
    s.world.FillRect(Rect{0, 1, 3, 3}); // device (1, 1)-(4, 3)
    EXPECT_EQ(s.Art(), (Art{"......", ".###..", ".###..", "......"}));

    Surface oval(12, 12);
    oval.world.FillOval(Rect{1, 1, 11, 11});
    Surface ring(12, 12);
    ring.world.FrameOval(Rect{1, 1, 11, 11});
    Art filled = oval.Art(), outline = ring.Art();
    EXPECT_EQ(filled[0], "............");
    EXPECT_EQ(filled[6][6], '#');
    EXPECT_EQ(outline[6][6], '.'); // hollow inside
    EXPECT_EQ(outline[6][1], '#');
    // Each outline pixel must also belong to the filled oval. This ties the two shapes together
    // without fixing the exact course of the curve.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (outline[y][x] == '#') {
                EXPECT_EQ(filled[y][x], '#') << x << "," << y;
            }
}

TEST(WinContext, OnePenAndBrushPerColour) {
    std::size_t before = Win32TestingGdiObjectCount();
    {
        Surface s(4, 4);
        // Taken after the surface has used white and black, so the difference below is due to red
        // alone.
        std::size_t afterFirstPass = Win32TestingGdiObjectCount();
        EXPECT_EQ(s.world.GetCachedColourCount(), 2u); // white and black: the stock objects
        // The low byte of 0x0100 is 0, so the cache takes this colour for black: the stock pen is
        // selected and no entry is added, which is why red makes three below.
        s.world.SetForeColor(RGBColor{0x0100, 0, 0});  // differs from black above the low byte
        EXPECT_EQ(GetCurrentObject(s.world.GetDC(), OBJ_PEN), GetStockObject(BLACK_PEN));
        for (int i = 0; i < 5; ++i) {
            s.world.SetForeColor(kRed);
            s.world.SetForeColor(kBlack);
        }
        EXPECT_EQ(s.world.GetCachedColourCount(), 3u);
        // Ten colour changes create two objects, one pen and one brush for red. Switching back and
        // forth makes no more.
        EXPECT_EQ(Win32TestingGdiObjectCount(), afterFirstPass + 2);
        s.world.SetForeColor(kRed);
        s.world.FillRect(Rect{0, 0, 1, 1});
        RGBColor c;
        s.world.GetPixel(Point{0, 0}, c);
        EXPECT_EQ(c, (RGBColor{255, 0, 0}));
    }
    // The surface is gone, and the cached pens and brushes must have gone with it.
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
}

TEST(WinContext, FontsHaveTheFaceMetricsAndWidthsAddUp) {
    Surface s(80, 30);
    HDC dc = s.world.GetDC();
    TEXTMETRIC tm8{}, tm7{};
    s.world.SetFont(0, kBlack);
    // The metrics are those of the font selected in the DC, so they have to be read before the
    // next SetFont.
    GetTextMetrics(dc, &tm8);
    HGDIOBJ font8 = GetCurrentObject(dc, OBJ_FONT);
    s.world.SetFont(1, kRed);
    GetTextMetrics(dc, &tm7);
    // Height without internal leading is the em size: 8 * 96 / 72 = 10.67 rounds to 11, and 7 * 96
    // / 72 = 9.33 rounds to 9.
    EXPECT_EQ(tm8.tmHeight - tm8.tmInternalLeading, 11); // 8 points at 96 dpi
    EXPECT_EQ(tm7.tmHeight - tm7.tmInternalLeading, 9);  // 7 points
    EXPECT_NE(TestingFontFile(dc).find("LiberationSans-Regular"), std::string::npos);

    // An unknown index keeps the font but still sets the colour.
    HGDIOBJ font7 = GetCurrentObject(dc, OBJ_FONT);
    EXPECT_NE(font7, font8);
    s.world.SetFont(5, kBlack);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font7);
    // The text colour was red from the call with index 1, so black can only come from the call
    // with the unknown index.
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));

    for (int index : {0, 1}) {
        s.world.SetFont(index, kBlack);
        const char* text = "Release 250 ms";
        int sum = 0;
        // Measuring one character at a time and adding up matches the whole string only while no
        // kerning or rounding changes the advances.
        for (const char* p = text; *p; ++p) {
            SIZE one{};
            GetTextExtentPoint32(dc, p, 1, &one);
            sum += one.cx;
        }
        EXPECT_EQ(s.world.GetStringWidth(text), sum);
        // Guards against both widths being zero and therefore equal.
        EXPECT_GT(sum, 30);
    }
}

TEST(WinContext, DrawStringPutsTheBaselineAtThePen) {
    Surface s(60, 30);
    s.world.SetFont(0, kBlack);
    s.world.MoveTo(Point{4, 20});
    s.world.DrawString("HIH");
    // The start values lie beyond the surface, so if nothing is drawn, bottom stays -1 and the
    // test fails.
    int top = 30, bottom = -1, right = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            RGBColor c;
            s.world.GetPixel(Point{x, y}, c);
            // Smoothed edges are grey; a pixel counts as ink when it is darker than half.
            if (c.red < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
        }
    EXPECT_EQ(bottom, 19);  // the last inked row sits on the baseline
    EXPECT_EQ(top, 20 - 8); // the cap height of an 11-pixel em
    EXPECT_LT(right, 4 + s.world.GetStringWidth("HIH"));
}

TEST(WinContext, DrawTextInRectWrapsWordsBelowTheRectangleTop) {
    Surface s(120, 60);
    s.world.SetFont(0, kBlack);
    int width = s.world.GetStringWidth("Settings could");
    // The rectangle is as wide as the first two words plus 5 pixels, too little for the third
    // word, so the text has to wrap.
    s.world.DrawTextInRect("Settings could not be loaded.", Rect{10, 5, 10 + width + 5, 60});
    int first = 60, last = -1, left = 120;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            RGBColor c;
            s.world.GetPixel(Point{x, y}, c);
            if (c.red < 128) {
                first = std::min(first, y);
                last = std::max(last, y);
                left = std::min(left, x);
            }
        }
    // Shifted by (-5, +12) and drawn on baselines: the first line's caps start near the top.
    EXPECT_GE(left, 5);
    // The text starts at 10 - 5 = 5; up to two more pixels are allowed for the blank space left of
    // the first letter.
    EXPECT_LE(left, 7);
    // The first baseline is at 5 + 12 = 17, so the top of the capitals may lie between rows 7 and
    // 10.
    EXPECT_GE(first, 5 + 12 - 10);
    EXPECT_LE(first, 5 + 12 - 7);
    TEXTMETRIC tm{};
    GetTextMetrics(s.world.GetDC(), &tm);
    // The second baseline is one text height below 17. Ink this far down cannot come from the
    // first line.
    EXPECT_GT(last, 5 + 12 + tm.tmHeight - 4); // a second line
}

// One 24-bit resource bitmap, 3 x 2: top row red, green, blue; bottom row black.
const std::vector<unsigned char>& Picture() {
    static const std::vector<unsigned char> data = [] {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = 3;
        h.biHeight = 2;
        h.biPlanes = 1;
        h.biBitCount = 24;
        // With a positive height the rows are stored from the bottom up, and each pixel as blue,
        // green, red. Three pixels take 9 bytes, padded to 12 because rows end on a multiple of
        // four.
        const unsigned char rows[] = {0, 0, 0,    0, 0,    0, 0,    0, 0, 0, 0, 0,  // bottom, padded
                                      0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0}; // top
        std::vector<unsigned char> out(sizeof h + sizeof rows);
        std::memcpy(out.data(), &h, sizeof h);
        std::memcpy(out.data() + sizeof h, rows, sizeof rows);
        return out;
    }();
    return data;
}

void RegisterPicture() {
    // The entry only points to the bytes, so it relies on Picture() returning the same static
    // vector each time.
    static const Win32ResourceEntry kEntries[] = {{2, 4242, Picture().data(), Picture().size()}};
    Win32RegisterResources(kEntries, 1);
}

TEST(WinContext, DrawPictureCopiesTheResourceAndRefusesMissingOnes) {
    RegisterPicture();
    Surface s(5, 3);
    s.world.SetOrigin(Point{-1, -1});
    // The rectangle is narrower and taller than the 3 by 2 picture. The blue column is cut off,
    // and the three extra rows stay untouched: the picture is neither stretched nor repeated.
    s.world.DrawPicture(4242, Rect{0, 0, 2, 5}); // clipped to 2 columns
    EXPECT_EQ(s.Art(), (Art{".....", ".??..", ".##.."}));
    RGBColor c;
    s.world.SetOrigin(Point{0, 0});
    // Art() shows red and green alike as '?', so the second column is read on its own.
    s.world.GetPixel(Point{2, 1}, c);
    EXPECT_EQ(c, (RGBColor{0, 255, 0}));

    std::size_t before = Win32TestingGdiObjectCount();
    // No picture is registered under 4243. The exception must leave no object behind, and neither
    // must the refused DC below.
    EXPECT_THROW(s.world.DrawPicture(4243, Rect{0, 0, 2, 2}), AppFrame::ResAlloc);
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
    Win32TestingRefuseGdiCreation(1); // the memory DC
    EXPECT_THROW(s.world.DrawPicture(4242, Rect{0, 0, 2, 2}), AppFrame::ResAlloc);
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
}

TEST(WinContext, RegionsStartAsOnePixelAndARefusedRegionThrowsBadAlloc) {
    OGWorld world(Rect{0, 0, 4, 4}, nullptr);
    std::unique_ptr<DrawContext::Region> region(world.CreateRegion());
    // GetHandle belongs to the Windows region class, so the cast relies on this context creating
    // that class.
    HRGN handle = static_cast<WinContext::WinRegion&>(*region).GetHandle();
    RECT box{};
    EXPECT_EQ(GetRgnBox(handle, &box), SIMPLEREGION);
    EXPECT_EQ(box.right * box.bottom, 1);
    // Left and right are both 2, so the region is empty in spite of its height of 7.
    region->SetRect(Rect{2, 2, 2, 9});
    EXPECT_TRUE(region->IsEmpty());
    region->Reset();
    EXPECT_FALSE(region->IsEmpty());

    std::size_t before = Win32TestingGdiObjectCount();
    Win32TestingRefuseGdiCreation(1);
    // A refused region is reported as bad_alloc, while refused surfaces and pictures throw
    // ResAlloc.
    EXPECT_THROW(world.CreateRegion(), std::bad_alloc);
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
}

TEST(WinContext, MaskedCopyKeepsTheDestinationWhereTheMaskIsWhite) {
    Surface source(3, 1), mask(3, 1), dest(3, 1);
    source.world.SetForeColor(kRed);
    source.world.FillRect(Rect{0, 0, 3, 1});
    // The mask starts out white with black as its current colour, so these two fills leave only
    // the middle pixel white.
    mask.world.FillRect(Rect{0, 0, 1, 1});
    mask.world.FillRect(Rect{2, 0, 3, 1}); // black, white, black
    dest.world.SetForeColor(RGBColor{0, 0, 0xFFFF});
    dest.world.FillRect(Rect{0, 0, 3, 1});
    // Black mask pixels let the red source through at 0 and 2; at 1 the blue destination survives.
    dest.world.CopyBitsMasked(source.world, Rect{0, 0, 3, 1}, mask.world, Point{0, 0}, Point{0, 0});
    RGBColor c[3];
    for (int x = 0; x < 3; ++x)
        dest.world.GetPixel(Point{x, 0}, c[x]);
    EXPECT_EQ(c[0], (RGBColor{255, 0, 0}));
    EXPECT_EQ(c[1], (RGBColor{0, 0, 255}));
    EXPECT_EQ(c[2], (RGBColor{255, 0, 0}));
}

TEST(WinContext, InertOperationsOfAnOffscreenContext) {
    OGWorld world(Rect{0, 0, 2, 2}, nullptr);
    // The point, the rectangle and the length start with values other than the expected ones, so
    // the checks show that the calls wrote to them.
    Point p{5, 5};
    world.GetMousePosition(p);
    EXPECT_EQ(p, (Point{0, 0}));
    Rect update{1, 1, 1, 1};
    world.GetUpdateRect(update);
    EXPECT_EQ(update, Rect::Zero());
    EXPECT_FALSE(world.IsControlDown() || world.IsShiftDown() || world.IsControlShiftDown() ||
                 world.IsExtraModifierDown());
    std::size_t length = 9;
    EXPECT_EQ(world.OpenSettingsFile(".thr", length), nullptr);
    EXPECT_EQ(length, 0u);
}

} // namespace
