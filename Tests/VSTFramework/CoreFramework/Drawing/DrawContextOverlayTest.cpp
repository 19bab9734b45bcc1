// Overlay areas of a drawing context and the clip that leaves them out; value types.
#include <gtest/gtest.h>

#include "Platform/Win32/Testing.h"
#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

// False both when the context has no overlay region and when the point lies outside it. The cast
// is needed to reach the Win32 handle that PtInRegion takes.
bool InOverlay(const DrawContext& context, int x, int y) {
    auto* region = dynamic_cast<const WinContext::WinRegion*>(context.GetOverlayRegion());
    return region && PtInRegion(region->GetHandle(), x, y);
}

class OverlayTest : public ::testing::Test {
protected:
    OGWorld world{Rect{0, 0, 40, 30}, nullptr};
    // Only the addresses serve as overlay ids; the values are not used.
    int a = 0, b = 0, c = 0; // owner identities
};

TEST_F(OverlayTest, AddingAnIdAgainKeepsTheFirstRectangle) {
    world.AddOverlay(&a, Rect{10, 10, 20, 20}, 1);
    // The second call changes neither the rectangle nor the level, and (2, 2), which only the new
    // rectangle covers, stays outside the region.
    world.AddOverlay(&a, Rect{0, 0, 5, 5}, 3);
    ASSERT_EQ(world.GetOverlays().size(), 1u);
    EXPECT_EQ(world.GetOverlays()[0].rect, (Rect{10, 10, 20, 20}));
    EXPECT_EQ(world.GetOverlays()[0].z, 1);
    EXPECT_FALSE(InOverlay(world, 2, 2));
}

TEST_F(OverlayTest, EntriesAreOrderedByLevelThenByArrival) {
    world.AddOverlay(&a, Rect{0, 0, 1, 1}, 1);
    world.AddOverlay(&b, Rect{0, 0, 1, 1}, 2);
    // Arrives last but goes before b, because level 1 sorts below level 2, and after a, which has
    // the same level and came earlier.
    world.AddOverlay(&c, Rect{0, 0, 1, 1}, 1);
    const auto& list = world.GetOverlays();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, &a);
    EXPECT_EQ(list[1].id, &c);
    EXPECT_EQ(list[2].id, &b);
}

TEST_F(OverlayTest, ADisabledEntryHidesItselfAndEverythingBelow) {
    world.AddOverlay(&a, Rect{10, 10, 15, 15}, 1);
    world.AddOverlay(&b, Rect{20, 5, 25, 10}, 2);
    EXPECT_TRUE(InOverlay(world, 12, 12));
    EXPECT_TRUE(InOverlay(world, 22, 7));
    EXPECT_TRUE(InOverlay(world, 0, 0)); // the reset pixel
    EXPECT_FALSE(InOverlay(world, 1, 1));

    // Disabling the lower entry leaves b on level 2 in place. Disabling b further down takes a out
    // as well, though a itself is enabled again.
    world.SetOverlayDisabled(&a, true);
    EXPECT_FALSE(InOverlay(world, 12, 12));
    EXPECT_TRUE(InOverlay(world, 22, 7));
    EXPECT_TRUE(InOverlay(world, 0, 0));

    world.SetOverlayDisabled(&a, false);
    world.SetOverlayDisabled(&b, true);
    EXPECT_FALSE(InOverlay(world, 12, 12));
    EXPECT_FALSE(InOverlay(world, 22, 7));
    // The reset pixel stays in the region even when no entry contributes to it.
    EXPECT_TRUE(InOverlay(world, 0, 0));
    world.SetOverlayDisabled(&c, true); // unknown: nothing changes
    EXPECT_EQ(world.GetOverlays().size(), 2u);
}

TEST_F(OverlayTest, RemovingTheLastEntryDropsTheRegion) {
    world.AddOverlay(&a, Rect{10, 10, 15, 15}, 1);
    // An id that was not added is ignored and the existing area stays.
    world.RemoveOverlay(&b);
    EXPECT_TRUE(InOverlay(world, 12, 12));
    world.RemoveOverlay(&a);
    EXPECT_EQ(world.GetOverlayRegion(), nullptr);
    // Added again so that ClearOverlays() has a region to drop.
    world.AddOverlay(&a, Rect{10, 10, 15, 15}, 1);
    world.ClearOverlays();
    EXPECT_EQ(world.GetOverlayRegion(), nullptr);
}

TEST_F(OverlayTest, FramesDrawAroundTheOverlaysAndInsideTheirRectangle) {
    world.BeginDraw();
    world.SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    world.FillRect(Rect{0, 0, 40, 30});
    world.AddOverlay(&a, Rect{10, 10, 20, 20}, 1);
    world.SetOrigin(Point{5, 0}); // logical (15, 5) is device (10, 5)
    // With the origin at (5, 0), this logical rectangle is device (5, 5) to (35, 25). Right and
    // bottom are exclusive, so (34, 24) is the last pixel inside.
    world.ClipToRectOutsideOverlays(Rect{10, 5, 40, 25});
    world.SetForeColor(RGBColor{0, 0, 0});
    // Larger than the clip on purpose, so that the clip alone limits what turns black.
    world.FillRect(Rect{0, 0, 60, 60});
    // Origin and clip go back to the whole world, so the pixels below are read in plain device
    // coordinates.
    world.SetOrigin(Point{0, 0});
    world.SetClipRect(Rect{0, 0, 40, 30});
    // One channel is enough, because only black and white are drawn.
    auto pixel = [&](int x, int y) {
        RGBColor c;
        world.GetPixel(Point{x, y}, c);
        return c.red;
    };
    EXPECT_EQ(pixel(5, 5), 0); // inside the clip rectangle
    EXPECT_EQ(pixel(34, 24), 0);
    EXPECT_EQ(pixel(4, 5), 255);   // left of it
    EXPECT_EQ(pixel(5, 25), 255);  // below it
    EXPECT_EQ(pixel(12, 12), 255); // the overlay area
    EXPECT_EQ(pixel(20, 12), 0);   // just right of it
    // Without overlays the plain rectangle is the clip.
    world.RemoveOverlay(&a);
    // This area was under the overlay and is still white, so black at (12, 12) comes from this
    // fill, while (14, 14) lies on the exclusive edge and stays white.
    world.ClipToRectOutsideOverlays(Rect{12, 12, 14, 14});
    world.FillRect(Rect{0, 0, 40, 30});
    world.SetClipRect(Rect{0, 0, 40, 30});
    EXPECT_EQ(pixel(12, 12), 0);
    EXPECT_EQ(pixel(14, 14), 255);
}

TEST(DrawTypes, ColoursUseTheLowBytes) {
    OGWorld world(Rect{0, 0, 2, 1}, nullptr);
    world.BeginDraw();
    // The high byte of each channel is dropped: 0x1234 gives 0x34 and 0xFF00 gives 0.
    world.SetForeColor(RGBColor{0x1234, 0x00FF, 0xFF00});
    world.FillRect(Rect{0, 0, 1, 1});
    RGBColor c;
    world.GetPixel(Point{0, 0}, c);
    EXPECT_EQ(c, (RGBColor{0x34, 0xFF, 0x00}));
    world.SetForeColor(RGBColor{0x4747, 0x8989, 0xFEFE});
    world.FillRect(Rect{1, 0, 2, 1});
    world.GetPixel(Point{1, 0}, c);
    EXPECT_EQ(c, (RGBColor{0x47, 0x89, 0xFE}));
}

TEST(DrawTypes, RectangleHelpers) {
    EXPECT_TRUE(IntersectRects(Rect{0, 0, 5, 5}, Rect{6, 0, 9, 5}).IsEmpty());
    // Rectangles that merely share an edge have an empty intersection, since the bottom edge at 5
    // is exclusive.
    EXPECT_TRUE(IntersectRects(Rect{0, 0, 5, 5}, Rect{0, 5, 5, 9}).IsEmpty());
    EXPECT_EQ(IntersectRects(Rect{0, 0, 5, 5}, Rect{3, -2, 9, 4}), (Rect{3, 0, 5, 4}));
    // The second point is a size, not a corner: 3 + 10 = 13 and 4 + 20 = 24.
    EXPECT_EQ(MakeRect(Point{3, 4}, Point{10, 20}), (Rect{3, 4, 13, 24}));
    Rect r{1, 2, 3, 4};
    r.Offset(10, -2);
    EXPECT_EQ(r, (Rect{11, 0, 13, 2}));
    r.OffsetNegated(Point{11, 0});
    EXPECT_EQ(r, (Rect{0, 0, 2, 2}));
    // Both setters take a start and a length: 5 and 7 span 5 to 12, -3 and 4 span -3 to 1.
    r.SetHorizontal(5, 7);
    r.SetVertical(-3, 4);
    EXPECT_EQ(r, (Rect{5, -3, 12, 1}));
    EXPECT_EQ(r.Width(), 7);
    EXPECT_EQ(r.Height(), 4);
    // Coordinates are signed 16-bit values.
    EXPECT_EQ(MakeRect(Point{0x10005, 0}, Point{1, 1}).left, 5);
}

} // namespace
