// Offscreen surfaces: construction and its failures, resizing, and back-buffer copies that
// equal drawing straight into the destination.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/Win32Resources.h"
#include "Platform/Win32/Testing.h"
#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

// A scene that uses every kind of drawing operation, drawn at logical origin `origin`.
void DrawScene(DrawContext& c, const Point& origin) {
    c.BeginDraw();
    // The origin is subtracted from logical coordinates, so an origin of (-20, -15) puts logical
    // (0, 0) at device (20, 15).
    c.SetOrigin(origin);
    c.SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    // White goes first over the whole 120 by 60 scene, so every pixel of the block copied later
    // has a colour set by the scene.
    c.FillRect(Rect{0, 0, 120, 60});
    c.SetForeColor(RGBColor{0x2020, 0x4040, 0x8080});
    c.FillRect(Rect{4, 4, 40, 30});
    c.SetForeColor(RGBColor{0, 0, 0});
    c.FrameRect(Rect{2, 2, 118, 58});
    c.MoveTo(Point{5, 50});
    c.LineTo(Point{60, 35});
    c.FillOval(Rect{70, 5, 90, 20});
    c.SetFont(0, RGBColor{0xFFFF, 0, 0});
    c.MoveTo(Point{45, 30});
    c.DrawString("Gain 3.0 dB");
    c.SetFont(1, RGBColor{0, 0, 0xFFFF});
    c.MoveTo(Point{45, 45});
    c.DrawString("Knee");
    c.DrawTextInRect("Key filter off", Rect{8, 32, 50, 58});
    c.EndDraw();
}

// The colours come row after row without gaps: in a world 160 wide, index 170 is x 10, y 1.
std::vector<COLORREF> Pixels(const OGWorld& world) { return TestingReadBitmap(world.GetBitmap()).colours; }

TEST(OGWorld, BackBufferCopyEqualsDirectDrawing) {
    OGWorld direct(Rect{0, 0, 160, 90}, nullptr);
    OGWorld buffered(Rect{0, 0, 160, 90}, nullptr);
    OGWorld back(Rect{0, 0, 120, 60}, nullptr);
    DrawScene(direct, Point{-20, -15}); // device (20, 15)
    // The same scene drawn into the back buffer at device (0, 0), then copied to (20, 15).
    DrawScene(back, Point{0, 0});
    // The scene is drawn here as well so that pixels outside the copied block have the same
    // history as in `direct`; only the block itself then depends on the copy.
    DrawScene(buffered, Point{-20, -15});
    buffered.SetForeColor(RGBColor{0, 0xFFFF, 0});
    // The scene left its own origin behind. Without this reset the green fill and the copy would
    // land 20 to the right and 15 down from where they belong.
    buffered.SetOrigin(Point{0, 0});
    buffered.FillRect(Rect{20, 15, 140, 75}); // spoil the area the copy must restore
    buffered.CopyBits(back, Rect{0, 0, 120, 60}, Point{20, 15}, true);
    std::vector<COLORREF> a = Pixels(buffered), b = Pixels(direct);
    // The loop indexes both vectors by the size of the first, so a mismatch has to end the test
    // here.
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    // Every differing pixel is counted, but only the first five are printed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && differing++ < 5)
            ADD_FAILURE() << "pixel " << i % 160 << "," << i / 160 << ": " << std::hex << a[i] << " vs " << b[i];
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(TestingWritePng(TestingReadBitmap(direct.GetBitmap()),
                                std::string(THRUMVANE_BINARY_DIR) + "/OGWorldScene.png"));
}

TEST(OGWorld, TakesTheSizeOfItsRectangleOrBitmap) {
    // The bitmap takes only the extent, 25 - 5 = 20 by 17 - 7 = 10, while the bounds keep their
    // offset.
    OGWorld world(Rect{5, 7, 25, 17}, nullptr);
    Rect bounds{};
    world.GetBounds(bounds);
    EXPECT_EQ(bounds, (Rect{5, 7, 25, 17}));
    BITMAP info{};
    GetObject(world.GetBitmap(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);

    // The resource entry below holds a pointer into this vector, so both are static and outlive
    // the test.
    static std::vector<unsigned char> data = [] {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = 4;
        h.biHeight = 3;
        h.biPlanes = 1;
        h.biBitCount = 32;
        // Behind the header come 4 rows' worth of bytes per column: 4 bytes by 4 pixels by 3 rows,
        // 48 in all, each 0x80, which makes every pixel the same grey.
        std::vector<unsigned char> out(sizeof h + 4 * 4 * 3, 0x80);
        std::memcpy(out.data(), &h, sizeof h);
        return out;
    }();
    static const Win32ResourceEntry kEntries[] = {{2, 5101, data.data(), data.size()}};
    Win32RegisterResources(kEntries, 1);
    OGWorld picture(5101, nullptr);
    picture.GetBounds(bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 4, 3}));
    RGBColor c;
    picture.GetPixel(Point{3, 2}, c);
    EXPECT_EQ(c, (RGBColor{0x80, 0x80, 0x80}));
}

TEST(OGWorld, FailuresThrowResAllocAndLeaveNothingBehind) {
    std::size_t before = Win32TestingGdiObjectCount();
    EXPECT_THROW(OGWorld(4999, nullptr), AppFrame::ResAlloc);
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
    // Refuse, in turn, the window's DC, the memory DC and the bitmap.
    for (int nth = 1; nth <= 3; ++nth) {
        // The nth creation from now on fails. For the second and third, objects made earlier in
        // the constructor must be released again, which the count below shows.
        Win32TestingRefuseGdiCreation(nth);
        EXPECT_THROW(OGWorld(Rect{0, 0, 10, 10}, nullptr), AppFrame::ResAlloc) << nth;
        EXPECT_EQ(Win32TestingGdiObjectCount(), before) << nth;
    }
    // Zero ends the refusals, so later tests can create objects again.
    Win32TestingRefuseGdiCreation(0);
}

TEST(OGWorld, ResizeMakesANewSurfaceOnlyForANewSize) {
    std::size_t before = Win32TestingGdiObjectCount();
    {
        OGWorld world(Rect{0, 0, 10, 10}, nullptr);
        HBITMAP first = world.GetBitmap();
        // The new rectangle is 10 by 10 like the old one, so nothing changes: not the bitmap, and
        // not the position in the bounds either.
        world.Resize(Rect{30, 30, 40, 40});
        EXPECT_EQ(world.GetBitmap(), first);
        Rect bounds{};
        world.GetBounds(bounds);
        EXPECT_EQ(bounds, (Rect{0, 0, 10, 10}));

        world.Resize(Rect{0, 0, 30, 12});
        EXPECT_NE(world.GetBitmap(), first);
        EXPECT_EQ(GetObjectType(first), 0u); // the old bitmap is gone
        world.GetBounds(bounds);
        EXPECT_EQ(bounds, (Rect{0, 0, 30, 12}));
        world.BeginDraw();
        world.SetForeColor(RGBColor{0xFFFF, 0, 0});
        world.FillRect(Rect{0, 0, 30, 12});
        RGBColor c;
        // (29, 11) is the last pixel of a 30 by 12 surface and lies outside the old 10 by 10 one.
        world.GetPixel(Point{29, 11}, c);
        EXPECT_EQ(c, (RGBColor{255, 0, 0}));

        // A refused bitmap keeps the current surface.
        HBITMAP kept = world.GetBitmap();
        Win32TestingRefuseGdiCreation(2);
        EXPECT_THROW(world.Resize(Rect{0, 0, 50, 50}), AppFrame::ResAlloc);
        Win32TestingRefuseGdiCreation(0);
        EXPECT_EQ(world.GetBitmap(), kept);
        world.GetBounds(bounds);
        EXPECT_EQ(bounds, (Rect{0, 0, 30, 12}));
    }
    // The world went out of scope above, so both the replaced and the current surface must be
    // freed by now.
    EXPECT_EQ(Win32TestingGdiObjectCount(), before);
}

} // namespace
