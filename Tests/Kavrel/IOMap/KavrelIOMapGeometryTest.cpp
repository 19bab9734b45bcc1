// Where the transfer-map editor puts levels, curves and handles, and what a point hits.
#include <cmath>

#include "Tests/Kavrel/Support/IOMapEditorFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new IOMapMetaClass; }

namespace {

// The degree-4 Bezier of the control points (a, a, m, e, e), written out.
double Bezier(double a, double e, double t) {
    const double m = (a + e) / 2.0, s = 1.0 - t;
    return a * (s * s * s * s + 4.0 * t * s * s * s) + m * 6.0 * t * t * s * s +
           e * (4.0 * t * t * t * s + t * t * t * t);
}

int Row(double dB, int k) { return static_cast<int>(std::trunc(-dB * k + 0.01)) + 8; }

} // namespace

using KavrelIOMapGeometryTest = IOMapEditorTest;

TEST_F(KavrelIOMapGeometryTest, LevelsMapToRowsAtEachScale) {
    struct Case {
        int scale, pixelsPerDb, rowOfMinus20;
    };
    for (const Case c : {Case{0, 10, 208}, Case{1, 5, 108}, Case{2, 3, 68}}) {
        SCOPED_TRACE(c.scale);
        ws().GetIOMapViewController()->SetValue(c.scale);
        EXPECT_EQ(map().GetPixelsPerDb(), c.pixelsPerDb);
        EXPECT_EQ(map().DbToY(-20.0f), c.rowOfMinus20);
        EXPECT_EQ(map().DbToY(0.0f), 8);
        EXPECT_FLOAT_EQ(map().YToDb(c.rowOfMinus20), -20.0f);
        EXPECT_FLOAT_EQ(map().YToDb(8), 0.0f);
    }
    // Truncated toward zero: -0.33 dB at 3 pixels per dB is 0.99 + 0.01 pixels down.
    EXPECT_EQ(map().DbToY(-0.33f), 8 + 1);
    EXPECT_EQ(map().DbToY(-0.32f), 8 + 0);
    EXPECT_EQ(map().DbToY(1.0f), 8 - 2);
}

TEST_F(KavrelIOMapGeometryTest, HandleRectanglesSitOnTheirLevels) {
    // Scale 1; boundary 2 at -20 dB in and out: row 108.
    EXPECT_EQ(map().GetCurveWidth(), 132);
    const Rect in = map().GetHandleRect(KavrelIOMap::kInputHandle, 2);
    EXPECT_EQ((std::vector<int>{in.left, in.top, in.right, in.bottom}), (std::vector<int>{0, 104, 17, 113}));
    const Rect out = map().GetHandleRect(KavrelIOMap::kOutputHandle, 2);
    EXPECT_EQ((std::vector<int>{out.left, out.top, out.right, out.bottom}), (std::vector<int>{137, 104, 154, 113}));
    ws().SetZoneBoundary(3, true, -16.0f, true);
    // Middle of -10 in and -16 out: -13 dB, row 73; centred on column 73 + 4.
    const Rect mid = map().GetHandleRect(KavrelIOMap::kMiddleHandle, 3);
    EXPECT_EQ((std::vector<int>{mid.left, mid.top, mid.right, mid.bottom}), (std::vector<int>{73, 69, 82, 78}));
    EXPECT_FLOAT_EQ(map().GetHandleValue(3, KavrelIOMap::kMiddleHandle), -13.0f);
    EXPECT_FLOAT_EQ(map().GetHandleValue(3, KavrelIOMap::kZoneBand), 0.0f);
}

TEST_F(KavrelIOMapGeometryTest, CurveIsStraightWithinThreePixelsElseABezier) {
    const int k = 5;
    const int w = map().GetCurveWidth();
    // Up to 0.6 dB apart (three pixels at scale 1): a straight line.
    const float nearEnds[5] = {-20.0f, -20.0f, -19.75f, -19.5f, -19.5f};
    for (int c : {0, 33, 66, 100})
        EXPECT_NEAR(map().EvaluateBoundaryCurve(nearEnds, 4, c, k), -20.0 + 0.5 * c / w, 1e-5) << c;
    const float farEnds[5] = {-20.0f, -20.0f, -19.65f, -19.3f, -19.3f};
    for (int c : {10, 33, 66, 120})
        EXPECT_NEAR(map().EvaluateBoundaryCurve(farEnds, 4, c, k), Bezier(-20.0, -19.3, double(c) / w), 1e-5) << c;
}

TEST_F(KavrelIOMapGeometryTest, BoundaryRowsFollowTheCurveOfEachActiveBoundary) {
    ws().SetZoneBoundary(3, true, -22.0f, true);
    ws().SetZoneBoundary(1, false, -35.0f, true);
    for (int scale : {0, 1, 2}) {
        ws().GetIOMapViewController()->SetValue(scale);
        const int k = map().GetPixelsPerDb();
        map().ComputeBoundaryCurves();
        const int w = map().GetCurveWidth();
        for (int b = 0; b < 5; ++b) {
            const double a = ws().GetZoneBoundary(b, false), e = ws().GetZoneBoundary(b, true);
            const auto& rows = map().GetBoundaryCurve(b);
            for (int c = 0; c < w; ++c) {
                double v = Bezier(a, e, double(c) / w);
                if (std::fabs(a - e) <= 3.0 / k)
                    v = a + (e - a) * c / w;
                const int expected = c < 5 ? Row(a, k) : c >= w - 5 ? Row(e, k) : Row(v, k);
                ASSERT_NEAR(rows[std::size_t(c)], expected, c < 5 || c >= w - 5 ? 0 : 1)
                    << "scale " << scale << " boundary " << b << " column " << c;
            }
        }
    }
}

TEST_F(KavrelIOMapGeometryTest, HitsAreOpenRectanglesThenBands) {
    struct Case {
        int x, y;
        bool found;
        int boundary, kind;
    };
    // Unity map at scale 1: boundaries on rows 208, 158, 108, 58 and 8.
    const Case cases[] = {
        {8, 108, true, 2, KavrelIOMap::kInputHandle},
        {145, 8, true, 4, KavrelIOMap::kOutputHandle}, // the Max Out handle
        {145, 108, false, -1, 0},                      // no output handles in the normal view
        {8, 104, false, -1, 0},                        // on the top edge
        {0, 108, false, -1, 0},                        // on the left edge
        {16, 112, true, 2, KavrelIOMap::kInputHandle}, // just inside the far corner
        {50, 130, true, 1, KavrelIOMap::kZoneBand},    // between boundaries 1 and 2
        {50, 108, true, 2, KavrelIOMap::kZoneBand},    // on a line: the zone above it
        {50, 5, true, 4, KavrelIOMap::kZoneBand},      // above Max In
        {50, 230, false, -1, 0},                       // below the lowest boundary
        {10, 130, false, -1, 0},                       // left of the curve columns
    };
    for (const Case& c : cases) {
        const KavrelIOMap::Hit hit = map().HitTest(c.x, c.y);
        EXPECT_EQ(hit.found, c.found) << c.x << "," << c.y;
        if (c.found) {
            EXPECT_EQ(hit.boundary, c.boundary) << c.x << "," << c.y;
            EXPECT_EQ(hit.kind, c.kind) << c.x << "," << c.y;
        }
    }
}

TEST_F(KavrelIOMapGeometryTest, AdvancedViewHitsEveryHandleKind) {
    ws().GetIOMapAdvancedViewController()->SetValue(1);
    EXPECT_EQ(map().HitTest(145, 108).kind, KavrelIOMap::kOutputHandle);
    EXPECT_EQ(map().HitTest(145, 108).boundary, 2);
    EXPECT_EQ(map().HitTest(77, 58).kind, KavrelIOMap::kMiddleHandle);
    EXPECT_EQ(map().HitTest(77, 58).boundary, 3);
    EXPECT_EQ(map().HitTest(8, 208).kind, KavrelIOMap::kInputHandle);
}

TEST_F(KavrelIOMapGeometryTest, OverlappingHandlesGoToTheBoundaryHitLast) {
    ws().SetZoneThreshold(2, -11.0f, true, false); // row 63, five rows under boundary 3's row 58
    Flush();
    ASSERT_EQ(map().DbToY(ws().GetZoneBoundary(2, false)), 63);
    EXPECT_EQ(map().HitTest(8, 61).boundary, 2); // from the first active boundary upward
    Hover(8, 56);
    ASSERT_EQ(map().GetLastHitBoundary(), 3);
    EXPECT_EQ(map().HitTest(8, 61).boundary, 3);
}

TEST_F(KavrelIOMapGeometryTest, InactiveBoundariesAreNeitherHitNorHovered) {
    Hover(8, 208);
    ASSERT_EQ(map().GetLastHitBoundary(), 0);
    ws().SetFirstActiveZone(2, true);
    EXPECT_FALSE(map().HitTest(8, 208).found);
    EXPECT_FALSE(map().HitTest(8, 158).found);
    EXPECT_EQ(map().HitTest(50, 180).found, false); // below the first active boundary
    Hover(8, 158);
    EXPECT_FALSE(map().IsHovering());
    EXPECT_EQ(map().GetShownBoundary(), -1);
}
