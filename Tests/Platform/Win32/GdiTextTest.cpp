// Text in "Arial": the face fontconfig gives, its metrics at 7 and 8 points (96 dpi) worked out
// from the font file's own units, and text landing where its extent says.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Tests/Platform/Win32/Support/GdiCanvas.h"
#include "Tests/Platform/Win32/Support/WineGdi.h"

namespace {

HFONT ArialAtPoints(HDC dc, int points) {
    return CreateFont(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                      "Arial");
}

#if !defined(_WIN32)
// Font units of the face file, read without any scaling.
struct FaceUnits {
    int upem = 0;
    int winAscent = 0;
    int winDescent = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    explicit FaceUnits(const std::string& file) {
        FT_Init_FreeType(&library);
        FT_New_Face(library, file.c_str(), 0, &face);
        upem = face->units_per_EM;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    ~FaceUnits() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    int Advance(char c) {
        FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE);
        return static_cast<int>(face->glyph->advance.x);
    }
    static int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }
};

class GdiTextTest : public ::testing::TestWithParam<int> {};

TEST_P(GdiTextTest, ArialHasTheMetricsOfTheMetricCompatibleFace) {
    int points = GetParam();
    GdiCanvas canvas(8, 8);
    HFONT font = ArialAtPoints(canvas.dc, points);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    std::string file = TestingFontFile(canvas.dc);
    EXPECT_NE(file.find("LiberationSans-Regular"), std::string::npos) << file;

    FaceUnits units(file);
    int ppem = points == 8 ? 11 : 9; // 8 x 96 / 72 = 10.67 and 7 x 96 / 72 = 9.33, rounded
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    EXPECT_EQ(tm.tmAscent, FaceUnits::Round(units.winAscent * double(ppem) / units.upem));
    EXPECT_EQ(tm.tmDescent, FaceUnits::Round(units.winDescent * double(ppem) / units.upem));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, ppem);

    const std::string text = "Threshold -12.5 dB";
    int expected = 0;
    for (char c : text)
        expected += FaceUnits::Round(units.Advance(c) * double(ppem) / units.upem);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc, text.c_str(), static_cast<int>(text.size()), &size));
    EXPECT_EQ(size.cx, expected);
    EXPECT_EQ(size.cy, tm.tmHeight);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Points, GdiTextTest, ::testing::Values(7, 8));
#endif

// The bounding box of the non-white pixels.
RECT Ink(const GdiCanvas& canvas) {
    RECT ink{canvas.width, canvas.height, -1, -1};
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (GetPixel(canvas.dc, x, y) != RGB(255, 255, 255)) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    return ink;
}

TEST(GdiText, TextLandsWhereItsExtentSays) {
    GdiCanvas canvas(120, 40);
    HFONT font = ArialAtPoints(canvas.dc, 8);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    const char* text = "Hold Hg";
    SIZE size{};
    GetTextExtentPoint32(canvas.dc, text, 7, &size);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);

    TextOut(canvas.dc, 10, 5, text, 7);
    RECT ink = Ink(canvas);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12); // the H's left side bearing
    EXPECT_LE(ink.right, 10 + size.cx);
    // Windows smooths text by default, and the g's smoothed edge reaches into the last pixels of
    // its advance. Wine departs from that: it draws this text without anti-aliasing, so its ink
    // stops a pixel sooner.
    EXPECT_GE(ink.right, 10 + size.cx - (UnderWine() ? 3 : 2));
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + size.cy);
    EXPECT_GT(ink.bottom, 5 + tm.tmAscent); // the g descends below the baseline

    // Baseline alignment: the H's foot sits on the given row.
    GdiCanvas baseline(120, 40);
    SelectObject(baseline.dc, font);
    SetBkMode(baseline.dc, TRANSPARENT);
    SetTextAlign(baseline.dc, TA_LEFT | TA_BASELINE);
    TextOut(baseline.dc, 10, 20, "H", 1);
    RECT h = Ink(baseline);
    EXPECT_EQ(h.bottom, 20);
    EXPECT_LE(h.top, 20 - 7);

    // Opaque mode fills the whole cell with the background colour.
    GdiCanvas opaque(60, 20);
    SelectObject(opaque.dc, font);
    SetBkMode(opaque.dc, OPAQUE);
    SetBkColor(opaque.dc, RGB(0, 0, 255));
    TextOut(opaque.dc, 0, 0, text, 7);
    EXPECT_EQ(GetPixel(opaque.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(opaque.dc, size.cx - 1, size.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(opaque.dc, size.cx, 0), RGB(255, 255, 255));
    SelectObject(canvas.dc, old);
    SelectObject(baseline.dc, old);
    SelectObject(opaque.dc, old);
    DeleteObject(font);
}

TEST(GdiText, DrawTextBreaksBetweenWordsAndMeasuresWithCalcRect) {
    GdiCanvas canvas(200, 80);
    HFONT font = ArialAtPoints(canvas.dc, 8);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    SIZE twoWords{};
    GetTextExtentPoint32(canvas.dc, "Attack time", 11, &twoWords);

    const char* text = "Attack time of the zone";
    // Windows breaks a line where a word would extend past the rectangle's edge, so a word that
    // ends on the edge stays on its line, and the blank at the break belongs to no line. Wine
    // departs from that: it counts the blank after a line's last word into the line, which then
    // fits only with it and is measured with it.
    SIZE blank{};
    GetTextExtentPoint32(canvas.dc, " ", 1, &blank);
    const int exactFit = twoWords.cx + (UnderWine() ? blank.cx : 0);
    RECT r{0, 0, exactFit, 0};
    int height = DrawText(canvas.dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
    // "Attack time" / "of the zone" fit the width exactly once each.
    SIZE rest{};
    GetTextExtentPoint32(canvas.dc, "of the zone", 11, &rest);
    ASSERT_LE(rest.cx, twoWords.cx);
    EXPECT_EQ(height, 2 * tm.tmHeight);
    EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
    EXPECT_EQ(r.right, exactFit);

    // Line breaks in the text start new lines; with DT_SINGLELINE they do not.
    RECT lines{0, 0, 200, 0};
    EXPECT_EQ(DrawText(canvas.dc, "a\nb\r\nc", -1, &lines, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
    RECT single{0, 0, 200, 0};
    EXPECT_EQ(DrawText(canvas.dc, "a b c", -1, &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);

    // A word wider than the rectangle is cut short with an ellipsis.
    RECT narrow{0, 0, 30, 0};
    DrawText(canvas.dc, "Compression", -1, &narrow, DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(narrow.right, 30);
    EXPECT_EQ(narrow.bottom, tm.tmHeight);

    // Drawing puts the text inside the rectangle (top alignment) and draws nothing when empty.
    RECT box{20, 10, 20 + exactFit, 60};
    SetBkMode(canvas.dc, TRANSPARENT);
    DrawText(canvas.dc, text, -1, &box, DT_WORDBREAK);
    RECT ink = Ink(canvas);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + exactFit);
    EXPECT_GE(ink.top, 10);
    EXPECT_GT(ink.bottom, 10 + tm.tmHeight);
    EXPECT_LE(ink.bottom, 10 + 2 * tm.tmHeight);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

#if !defined(_WIN32)
TEST(GdiText, SampleTextPicture) {
    GdiCanvas canvas(260, 60);
    HFONT font7 = ArialAtPoints(canvas.dc, 7);
    HFONT font8 = ArialAtPoints(canvas.dc, 8);
    HGDIOBJ old = SelectObject(canvas.dc, font8);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextAlign(canvas.dc, TA_LEFT | TA_BASELINE);
    const char* line8 = "8 pt: Threshold -24.0 dB  Ratio 4.00:1";
    const char* line7 = "7 pt: Attack 12.5 ms  Release 250 ms  Key HP";
    TextOut(canvas.dc, 4, 18, line8, static_cast<int>(std::strlen(line8)));
    SelectObject(canvas.dc, font7);
    SetTextColor(canvas.dc, RGB(0, 0, 255));
    TextOut(canvas.dc, 4, 36, line7, static_cast<int>(std::strlen(line7)));
    std::string path = std::string(THRUMVANE_BINARY_DIR) + "/GdiTextSample.png";
    EXPECT_TRUE(TestingWritePng(canvas.dc, path));
    EXPECT_GT(canvas.Count(RGB(0, 0, 0)), 50);
    SelectObject(canvas.dc, old);
    DeleteObject(font7);
    DeleteObject(font8);
}

#endif

} // namespace
