// What the transfer-map editor draws: bands, middle lines, boundary lines, the checker of a zone
// at its ratio limit, the dashed top line, handles by view and state, highlights and levels.
#include "Tests/Kavrel/Support/IOMapEditorFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new IOMapMetaClass; }

namespace {

constexpr std::uint32_t kBlack = 0;

} // namespace

class KavrelIOMapDrawingTest : public IOMapEditorTest {
protected:
    std::uint32_t Skin(int x, int y) {
        RGBColor c{};
        core->content->skin.GetPicture()->GetPixel(Point{x, y}, c);
        return c.ToColorValue();
    }
    std::uint32_t Zone(int i) { return map().GetZoneColour(i).ToColorValue(); }
    // Whether the image at source shows through the mask at the handle's place.
    bool ShowsImage(const Rect& at, Point source, Point mask) {
        const TestingPixels pixels = Snapshot();
        int shown = 0;
        for (int y = 0; y < at.bottom - at.top; ++y)
            for (int x = 0; x < at.right - at.left; ++x) {
                if (Skin(mask.x + x, mask.y + y) != kBlack)
                    continue;
                if (PixelIn(pixels, at.left + x, at.top + y) != Skin(source.x + x, source.y + y))
                    return false;
                ++shown;
            }
        return shown > 0;
    }
    bool ShowsHandle(int kind, int b, Point source, Point mask) {
        return ShowsImage(map().GetHandleRect(kind, b), source, mask);
    }
    // Near-white pixels: the levels' text, smoothed at its edges.
    int WhitePixels(int left, int top, int right, int bottom) {
        const TestingPixels pixels = Snapshot();
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const std::uint32_t c = PixelIn(pixels, x, y);
                n += (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0 ? 1 : 0;
            }
        return n;
    }
};

TEST_F(KavrelIOMapDrawingTest, PlainZonesShowTheirColoursBetweenBlackBoundaries) {
    WritePng("iomap-unity.png");
    // Unity map at scale 1: boundaries on rows 208, 158, 108, 58 and 8; zone 2 between 108 and
    // 58 with its middle line on row 83. Column 60 is x 71.
    EXPECT_EQ(PixelAt(71, 108), kBlack);
    EXPECT_EQ(PixelAt(71, 58), kBlack);
    EXPECT_EQ(PixelAt(71, 80), Zone(2));
    EXPECT_EQ(PixelAt(71, 83), Zone(6));
    EXPECT_EQ(PixelAt(71, 150), Zone(1));
    EXPECT_EQ(PixelAt(71, 133), Zone(5));
    EXPECT_EQ(PixelAt(71, 200), Zone(0));
    // Above Max In and below the lowest boundary the background stays.
    EXPECT_EQ(PixelAt(71, 30 - 25), Skin(239 + 71, 80 + 5));
    EXPECT_EQ(PixelAt(71, 230), Skin(239 + 71, 80 + 230));
    // The eight zone colours come from the bitmap's colour strips.
    EXPECT_EQ(Zone(0), Skin(633, 83));
    EXPECT_EQ(Zone(7), Skin(639, 116));
}

TEST_F(KavrelIOMapDrawingTest, AZoneAtItsRatioLimitIsCheckered) {
    ws().SetZoneRatio(2, 40.0f, 0, true);
    Flush();
    WritePng("iomap-checker.png");
    ASSERT_TRUE(ws().GetZoneRatioLimitFlags(2).second);
    const int w = map().GetCurveWidth();
    for (int c : {3, 6, 20, 30, 40}) {
        const int lower = map().GetBoundaryCurve(2)[std::size_t(c)];
        const int upper = map().GetBoundaryCurve(3)[std::size_t(c)];
        const double q = (upper - lower) / 4.0;
        if (lower - upper < 16)
            continue;
        // Columns 0..12 start with the zone colour, 13..24 with the second colour, and so on.
        const bool swapped = ((c - 1) / (w / 11)) % 2 == 1;
        const std::uint32_t a = Zone(swapped ? 6 : 2), b = Zone(swapped ? 2 : 6);
        SCOPED_TRACE(c);
        EXPECT_EQ(PixelAt(c + 11, int(upper - 0.5 * q)), a);
        EXPECT_EQ(PixelAt(c + 11, int(upper - 1.5 * q)), b);
        EXPECT_EQ(PixelAt(c + 11, int(upper - 2.5 * q)), a);
        EXPECT_EQ(PixelAt(c + 11, int(upper - 3.5 * q)), b);
    }
    // A zone within its range keeps the plain band.
    EXPECT_EQ(PixelAt(71, 150), Zone(1));
}

TEST_F(KavrelIOMapDrawingTest, TopLineIsDashedWhileTheTopZoneFollowsTheZoneBelow) {
    // Columns 0..6 lie under the top boundary's input handle.
    for (int c = 7; c < 120; ++c)
        ASSERT_EQ(PixelAt(c + 11, 8), kBlack) << c;
    ws().GetTopZoneRatioExtController()->SetValue(1);
    Flush();
    WritePng("iomap-dashed.png");
    for (int c = 7; c < 120; ++c) {
        const bool drawn = c % 16 >= 8 || c % 16 == 0;
        EXPECT_EQ(PixelAt(c + 11, 8) == kBlack, drawn) << c;
    }
}

TEST_F(KavrelIOMapDrawingTest, NormalViewShowsInputHandlesAndMaxOutOnly) {
    const int top = 4;
    for (int b = 0; b <= top; ++b)
        EXPECT_TRUE(ShowsHandle(KavrelIOMap::kInputHandle, b, {517, 41 - 10 * b}, {471, 1})) << b;
    EXPECT_TRUE(ShowsHandle(KavrelIOMap::kOutputHandle, top, {471, 31}, {471, 41}));
    EXPECT_FALSE(ShowsHandle(KavrelIOMap::kOutputHandle, 2, {545, 21}, {499, 1}));
    EXPECT_FALSE(ShowsHandle(KavrelIOMap::kMiddleHandle, 2, {535, 21}, {489, 1}));

    ws().GetIOMapAdvancedViewController()->SetValue(1);
    Flush();
    WritePng("iomap-advanced.png");
    for (int b = 0; b <= top; ++b) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(ShowsHandle(KavrelIOMap::kInputHandle, b, {517, 41 - 10 * b}, {471, 1}));
        EXPECT_TRUE(ShowsHandle(KavrelIOMap::kMiddleHandle, b, {535, 41 - 10 * b}, {489, 1}));
        EXPECT_TRUE(ShowsHandle(KavrelIOMap::kOutputHandle, b, {545, 41 - 10 * b}, {499, 1}));
    }
    ws().SetFirstActiveZone(2, true);
    Flush();
    EXPECT_FALSE(ShowsHandle(KavrelIOMap::kInputHandle, 1, {517, 31}, {471, 1}));
}

TEST_F(KavrelIOMapDrawingTest, HoveredAndLinkedHandlesShowTheirAffectedImages) {
    ws().GetIOMapAdvancedViewController()->SetValue(1);
    ws().GetIOMapHandleLinkUpController()->SetValue(1);
    Hover(8, 108); // boundary 2's input handle
    WritePng("iomap-hover-linked.png");
    ASSERT_TRUE(map().IsHovering());
    for (int b : {2, 3, 4})
        EXPECT_TRUE(ShowsHandle(KavrelIOMap::kInputHandle, b, {425, 41 - 10 * b}, {471, 1})) << b;
    for (int b : {0, 1})
        EXPECT_TRUE(ShowsHandle(KavrelIOMap::kInputHandle, b, {517, 41 - 10 * b}, {471, 1})) << b;
    // Only handles of the hovered kind (or all kinds, over a middle handle) are affected.
    EXPECT_TRUE(ShowsHandle(KavrelIOMap::kOutputHandle, 2, {545, 21}, {499, 1}));
    Hover(77, 108);
    EXPECT_TRUE(ShowsHandle(KavrelIOMap::kOutputHandle, 3, {453, 11}, {499, 1}));
    EXPECT_TRUE(ShowsHandle(KavrelIOMap::kMiddleHandle, 2, {443, 21}, {489, 1}));
    EXPECT_TRUE(ShowsHandle(KavrelIOMap::kOutputHandle, 1, {545, 31}, {499, 1}));
}

TEST_F(KavrelIOMapDrawingTest, HostHighlightsMarkTheCornersOfTheirHandles) {
    map().AddHilite('inz2', 1); // host zone 2 is boundary 2
    map().AddHilite('mxOu', 0);
    Flush();
    WritePng("iomap-hilite.png");
    const std::uint32_t blue = RGBColor{0x4747, 0x8989, 0xFEFE}.ToColorValue();
    const std::uint32_t red = RGBColor{0xFFFF, 0, 0}.ToColorValue();
    // Boundary 2's input handle is (0, 104)-(17, 113); its right corners one pixel outside.
    for (Point p : {Point{14, 103}, Point{17, 103}, Point{17, 106}, Point{14, 113}, Point{17, 113}, Point{17, 110}})
        EXPECT_EQ(PixelAt(p.x, p.y), blue) << p.x << "," << p.y;
    EXPECT_NE(PixelAt(17, 108), blue);
    // Max Out (137, 4)-(154, 13).
    for (Point p : {Point{136, 3}, Point{139, 3}, Point{136, 6}, Point{151, 3}, Point{136, 13}})
        EXPECT_EQ(PixelAt(p.x, p.y), red) << p.x << "," << p.y;
    map().RemoveHilite('inz2');
    Flush();
    EXPECT_NE(PixelAt(17, 103), blue);
    EXPECT_EQ(PixelAt(151, 3), red);
}

TEST_F(KavrelIOMapDrawingTest, AShownBoundaryPrintsItsLevels) {
    const int h = map().GetHeight(), w = map().GetWidth();
    EXPECT_EQ(WhitePixels(11, h - 22, 60, h - 8), 0);
    EXPECT_EQ(WhitePixels(w - 60, h - 22, w - 11, h - 8), 0);
    Hover(8, 108);
    WritePng("iomap-levels.png");
    EXPECT_GT(WhitePixels(11, h - 22, 60, h - 8), 10);
    EXPECT_GT(WhitePixels(w - 60, h - 22, w - 11, h - 8), 10);
    // Right-aligned: nothing in the last 11 columns.
    EXPECT_EQ(WhitePixels(w - 11, h - 22, w, h - 8), 0);
    Hover(50, 240); // nothing there
    EXPECT_EQ(WhitePixels(11, h - 22, 60, h - 8), 0);
}

TEST_F(KavrelIOMapDrawingTest, ScaleChangesRedrawAtTheNewRows) {
    ws().GetIOMapViewController()->SetValue(2);
    Flush();
    WritePng("iomap-scale2.png");
    EXPECT_EQ(PixelAt(71, 68), kBlack);  // -20 dB at 3 pixels per dB
    EXPECT_EQ(PixelAt(71, 128), kBlack); // -40 dB
    EXPECT_EQ(PixelAt(71, 60), Zone(2));
}
