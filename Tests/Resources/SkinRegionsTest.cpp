// Every region of the editor skin that the editor reads holds what the editor expects there:
// state images where it steps between states, masks of black and white, colour samples it
// draws with, and backgrounds that its read-out texts stay legible on. The regions are listed
// in Resources/Generator/SkinRegions.csv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Resources/Generator/SkinRegionList.h"
#include "Tests/Resources/Support/EmbeddedBitmap.h"

using Artwork::SkinRegion;
using ResourceTesting::EmbeddedBitmap;
using ResourceTesting::MeanLuminance;
using ResourceTesting::Pixel;

namespace {

// Outside takes the window to be rows 60 to 478 and the columns left of 632, an area of 632 by 419
// pixels; the width and the bottom are exclusive bounds.
constexpr int kWindowTop = 60;
constexpr int kWindowWidth = 632;
constexpr int kWindowBottom = 479;

// The bitmap and the region list are loaded once for the whole suite and shared by its tests, so a
// test must only read them.
class SkinRegions : public testing::Test {
protected:
    static void SetUpTestSuite() {
        skin = new EmbeddedBitmap(5555);
        regions = new std::vector<SkinRegion>(
            Artwork::LoadSkinRegions(std::string(THRUMVANE_SOURCE_DIR) + "/Resources/Generator/SkinRegions.csv"));
    }
    static void TearDownTestSuite() {
        delete skin;
        delete regions;
    }

    // Returns the first region of that name, as a reference into the shared list. An unknown name
    // throws, so a region missing from the list fails the test instead of letting it look at some
    // other pixel.
    static const SkinRegion& Named(const std::string& name) {
        for (const SkinRegion& r : *regions)
            if (r.name == name)
                return r;
        throw std::runtime_error("no region " + name);
    }
    // Reads only the region's top left pixel, whatever the region's size.
    static Pixel Sample(const std::string& name) {
        const SkinRegion& r = Named(name);
        return skin->At(r.x, r.y);
    }
    // Compares two blocks of w by h pixels exactly, stopping at the first difference. At checks no
    // bounds, so both blocks must lie inside the bitmap.
    static bool SameBlock(int x0, int y0, int x1, int y1, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!(skin->At(x0 + x, y0 + y) == skin->At(x1 + x, y1 + y)))
                    return false;
        return true;
    }
    // True when every pixel equals the top left one, so it detects a flat area of any shape. A
    // region of a single pixel always counts as flat.
    static bool SameColumn(const SkinRegion& r) {
        const Pixel first = skin->At(r.x, r.y);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (!(skin->At(x, y) == first))
                    return false;
        return true;
    }
    // The edges are half-open: a region at y 40 with height 20 ends at 60 and is outside, while
    // height 21 reaches into the window. A region that straddles an edge counts as inside.
    static bool Outside(const SkinRegion& r) {
        return r.y + r.h <= kWindowTop || r.y >= kWindowBottom || r.x >= kWindowWidth;
    }

    static EmbeddedBitmap* skin;
    static std::vector<SkinRegion>* regions;
};

EmbeddedBitmap* SkinRegions::skin = nullptr;
std::vector<SkinRegion>* SkinRegions::regions = nullptr;

// Sum of the three channel differences, from 0 for equal colours to 765 between black and white.
// For example (200, 0, 0) and (100, 50, 0) are 150 apart. The thresholds in the tests below are in
// this unit.
double Distance(const Pixel& a, const Pixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

} // namespace

TEST_F(SkinRegions, TheListIsCompleteAndEveryRegionLiesInsideTheBitmap) {
    // The loops over the list pass trivially when it is empty, so a list that loads short has to
    // fail here.
    ASSERT_GE(regions->size(), 200u);
    std::map<std::string, int> names;
    for (const SkinRegion& r : *regions) {
        SCOPED_TRACE(r.name);
        // The count starts at 0, so the first sighting gives 1 and a repeat gives 2. Names must be
        // unique because Named stops at the first match.
        EXPECT_EQ(++names[r.name], 1) << "listed twice";
        EXPECT_GT(r.w, 0);
        EXPECT_GT(r.h, 0);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // The sums are exclusive edges, so a region may end exactly at the bitmap's width or
        // height.
        EXPECT_LE(r.x + r.w, skin->Width());
        EXPECT_LE(r.y + r.h, skin->Height());
    }
}

// The rule text of each region selects one branch below. A failed ASSERT leaves the whole test, so
// the regions after it go unchecked in that run.
TEST_F(SkinRegions, EveryRegionHoldsWhatItsRuleSays) {
    for (const SkinRegion& r : *regions) {
        SCOPED_TRACE(r.name + " (" + r.rule + ")");
        if (r.rule == "drawn") {
            EXPECT_FALSE(SameColumn(r)) << "a state image must not be a flat area";
        } else if (r.rule.rfind("differs:", 0) == 0 || r.rule.rfind("same:", 0) == 0) {
            // Compared with the region of the same size at X,Y.
            const bool same = r.rule[0] == 's';
            int x = 0, y = 0;
            // Parsing starts at the first colon, which the format consumes: "differs:10:20" is
            // read from ":10:20" and gives x 10 and y 20.
            ASSERT_EQ(std::sscanf(r.rule.c_str() + r.rule.find(':'), ":%d:%d", &x, &y), 2);
            ASSERT_LE(x + r.w, skin->Width());
            ASSERT_LE(y + r.h, skin->Height());
            // One comparison serves both rules: "same" needs every pixel equal, while "differs" is
            // met by a single unequal pixel.
            EXPECT_EQ(SameBlock(r.x, r.y, x, y, r.w, r.h), same)
                << (same ? "controls that share a state image must look alike" : "the state shows no change");
            // Two flat blocks could pass either comparison, so the region must also hold a picture
            // of its own.
            EXPECT_FALSE(SameColumn(r));
        } else if (r.rule == "mask") {
            int black = 0, white = 0, other = 0;
            for (int y = r.y; y < r.y + r.h; ++y) {
                for (int x = r.x; x < r.x + r.w; ++x) {
                    const Pixel p = skin->At(x, y);
                    // Each comparison adds 0 or 1, so every pixel lands in exactly one of the
                    // three counts.
                    black += p == Pixel{0, 0, 0};
                    white += p == Pixel{255, 255, 255};
                    other += !(p == Pixel{0, 0, 0}) && !(p == Pixel{255, 255, 255});
                }
            }
            // The masked copy combines bits: anything but pure black or white mixes colours.
            EXPECT_EQ(other, 0);
            // Both colours must occur, since a mask of one colour would have no shape.
            EXPECT_GT(black, 0);
            EXPECT_GT(white, 0);
        } else if (r.rule == "colour") {
            EXPECT_EQ(r.w * r.h, 1);
            EXPECT_GT(skin->At(r.x, r.y).Luminance(), 40.0) << "sampled colours are drawn on black";
        } else if (r.rule == "light") {
            // The mean is tested, not each pixel, so a textured background may hold a few darker
            // spots.
            EXPECT_GE(MeanLuminance(*skin, r.x, r.y, r.w, r.h), 150.0) << "black text needs a light background";
        } else if (r.rule == "dark") {
            EXPECT_LE(MeanLuminance(*skin, r.x, r.y, r.w, r.h), 60.0) << "white text needs a dark background";
        } else if (r.rule == "ramp") {
            // The loop below reads column r.x alone, so a wider region would be checked only in
            // part.
            ASSERT_EQ(r.w, 1);
            // Luminance is never below 0, so starting at -1 lets the first row pass.
            double previous = -1;
            for (int y = r.y; y < r.y + r.h; ++y) {
                const double l = skin->At(r.x, y).Luminance();
                // A row may be up to 0.5 darker than the one above: 39.6 after 40 passes, but 39.0
                // after 39.6 fails. Such small drops could add up, which is why the total rise is
                // checked after the loop.
                EXPECT_GE(l, previous - 0.5) << "row " << y;
                previous = l;
            }
            EXPECT_GE(skin->At(r.x, r.y + r.h - 1).Luminance() - skin->At(r.x, r.y).Luminance(), 60.0);
        } else {
            // A misspelt rule ends up here and fails, so it cannot leave its region unchecked.
            EXPECT_EQ(r.rule, "none") << "unknown rule";
        }
    }
}

TEST_F(SkinRegions, ImagesOutsideTheWindowNeverOverlapOneAnother) {
    // Controls that share an image name the same rectangle; any other overlap would make one
    // control show another's picture. A zone slider's thumb is the last columns of its fill
    // strip by design.
    std::vector<const SkinRegion*> outside;
    // The pointers refer into the shared list and stay valid because no test changes it.
    for (const SkinRegion& r : *regions)
        if (r.rule != "none" && Outside(r))
            outside.push_back(&r);
    for (std::size_t i = 0; i < outside.size(); ++i) {
        // Each pair is visited once, with a before b in list order. The exemption below therefore
        // applies only when a fill strip is listed ahead of its thumb.
        for (std::size_t j = i + 1; j < outside.size(); ++j) {
            const SkinRegion& a = *outside[i];
            const SkinRegion& b = *outside[j];
            const bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
            // The part before the first dot, or the whole name if it has none. Fill and thumb are
            // exempt only when this part is the same for both.
            const std::string zone = a.name.substr(0, a.name.find('.'));
            if (a.name == zone + ".fill" && b.name == zone + ".thumb")
                continue;
            // Rectangles that merely touch do not overlap: with a at x 0 and width 10 and b at x
            // 10, the second comparison is 0 + 10 > 10, which is false.
            const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_TRUE(same || !overlap) << a.name << " overlaps " << b.name;
        }
    }
}

TEST_F(SkinRegions, MeterColoursStandOutFromTheMetersAndFromEachOther) {
    const Pixel off = Sample("meter.colour.off");
    const Pixel audition = Sample("meter.colour.audition");
    const Pixel reduction = Sample("meter.colour.reduction");
    const Pixel boost = Sample("meter.colour.boost");
    // Switching key audition recolours the meters: the two looks must be told apart.
    EXPECT_GT(Distance(off, audition), 120);
    EXPECT_GT(Distance(reduction, boost), 120);
    // Lamps: unlit is dark, full strength is bright and red.
    const SkinRegion& lamp = Named("meter.lamp.column");
    const Pixel unlit = skin->At(lamp.x, lamp.y);
    // The column is read by row offset: 0 is the unlit lamp and 100 the fully lit one.
    const Pixel lit = skin->At(lamp.x, lamp.y + 100);
    EXPECT_LT(unlit.Luminance(), 50);
    EXPECT_GT(lit.r, 200);
    EXPECT_GT(lit.r, lit.g + 100);
    // The histogram's faded colour sits next to the meters' black background.
    const SkinRegion& palette = Named("meter.histogram.palette");
    // The palette runs from its faded end in the first row to its bright end in the last, at
    // offset h - 1.
    EXPECT_LT(skin->At(palette.x, palette.y).Luminance(), 20);
    EXPECT_GT(skin->At(palette.x, palette.y + palette.h - 1).Luminance(), 150);
}

TEST_F(SkinRegions, ZoneColoursAreDistinctAndVisibleAgainstTheBlackBoundaries) {
    std::vector<Pixel> colours;
    for (int z = 0; z < 4; ++z) {
        const Pixel band = Sample("map.zone" + std::to_string(z) + ".colour");
        const Pixel second = Sample("map.zone" + std::to_string(z) + ".second");
        // A zone's own two colours must be 40 apart, more than the 30 asked of other pairs,
        // because one is drawn on the other.
        EXPECT_GT(Distance(band, second), 40) << "zone " << z << ": middle line on its band";
        colours.push_back(band);
        colours.push_back(second);
    }
    // Eight colours give 28 pairs. In a failure message an even index is a band and an odd one a
    // second colour, so 5 is the second colour of zone 2.
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_GT(Distance(colours[i], colours[j]), 30) << i << " and " << j;
}

TEST_F(SkinRegions, KeyFilterPlotColoursStandOutFromThePlot) {
    const SkinRegion& plot = Named("key.plot");
    // The outermost pixel on each side is left out, so a border does not shift the mean.
    const double background = MeanLuminance(*skin, plot.x + 1, plot.y + 1, plot.w - 2, plot.h - 2);
    std::vector<Pixel> inks = {Sample("key.plot.curve"), Sample("key.plot.marker0"), Sample("key.plot.marker1"),
                               Sample("key.plot.marker2")};
    for (const Pixel& p : inks)
        EXPECT_GT(p.Luminance(), background + 60);
    // The guide needs only half the contrast of the inks and takes no part in the pairwise
    // comparison.
    EXPECT_GT(Sample("key.plot.guide").Luminance(), background + 30);
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_GT(Distance(inks[i], inks[j]), 100) << i << " and " << j;
}

TEST(Pictures, AboutAndErrorPicturesLeaveTheirTextLegible) {
    // The about frame writes the version in black at the top right, baseline 10.
    const EmbeddedBitmap about(2200);
    EXPECT_GE(MeanLuminance(about, 592, 0, 40, 12), 150.0);
    // The error frame writes title and message in black into (37, 29) .. (250, 99).
    const EmbeddedBitmap information(8000);
    const EmbeddedBitmap warning(8001);
    // The size follows from the corners of the text area: 250 - 37 = 213 wide and 99 - 29 = 70
    // high.
    for (const EmbeddedBitmap* picture : {&information, &warning})
        EXPECT_GE(MeanLuminance(*picture, 37, 29, 213, 70), 200.0);
    // The flag is part of both loop conditions, so the first differing pixel ends the search.
    bool differ = false;
    for (int y = 0; y < 100 && !differ; ++y)
        for (int x = 0; x < 260 && !differ; ++x)
            differ = !(information.At(x, y) == warning.At(x, y));
    EXPECT_TRUE(differ) << "information and warnings look alike";
}
