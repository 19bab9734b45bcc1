// The module embeds its four bitmaps with the sizes and depths the editor relies on, and the
// platform's LoadBitmap finds them.
#include <gtest/gtest.h>

#include "Platform/Win32/Win32.h"
#include "Tests/Resources/Support/EmbeddedBitmap.h"

using ResourceTesting::EmbeddedBitmap;

namespace {

struct Expected {
    unsigned id;
    int width;
    int height;
    int bits;
};

const Expected kBitmaps[] = {
    {2200, 632, 419, 32}, // about picture
    {5555, 720, 515, 24}, // editor skin
    {8000, 260, 100, 24}, // error frame, information
    {8001, 260, 100, 24}, // error frame, warnings and errors
};

} // namespace

TEST(EmbeddedBitmaps, EachIsAnUncompressedBottomUpBitmapOfItsSizeAndDepth) {
    for (const Expected& e : kBitmaps) {
        SCOPED_TRACE(e.id);
        const EmbeddedBitmap bitmap(e.id);
        const auto& h = bitmap.Header();
        EXPECT_EQ(h.headerSize, 40u);
        EXPECT_EQ(h.width, e.width);
        EXPECT_EQ(h.height, e.height); // positive: rows stored bottom-up
        EXPECT_EQ(h.planes, 1);
        EXPECT_EQ(h.bitCount, e.bits);
        EXPECT_EQ(h.compression, 0u);
        // Header, no colour table, rows padded to 4 bytes: nothing more, nothing less.
        EXPECT_EQ(h.payloadSize, 40 + bitmap.Stride() * static_cast<std::size_t>(e.height));
    }
}

TEST(EmbeddedBitmaps, LoadBitmapOfEachIdGivesItsSize) {
    RegisterThrumvaneResources();
    RegisterThrumvaneResources(); // a second registration changes nothing
    for (const Expected& e : kBitmaps) {
        SCOPED_TRACE(e.id);
        HBITMAP handle = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(e.id));
        ASSERT_NE(handle, nullptr);
        BITMAP info{};
        ASSERT_NE(GetObject(handle, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, e.width);
        EXPECT_EQ(info.bmHeight, e.height);
        DeleteObject(handle);
    }
    EXPECT_EQ(LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(5556)), nullptr);
}

TEST(EmbeddedBitmaps, PixelsReadThroughTheDrawingLayerMatchThePayload) {
    // The editor samples its colours with GetPixel on the loaded skin; orientation and channel
    // order must survive the trip.
    const EmbeddedBitmap skin(5555);
    HBITMAP handle = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(5555));
    ASSERT_NE(handle, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    const int points[][2] = {{641, 271}, {641, 282}, {642, 235}, {642, 244}, {633, 83}, {714, 477}, {0, 0}, {719, 514}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        const COLORREF c = GetPixel(dc, p[0], p[1]);
        const auto expected = skin.At(p[0], p[1]);
        EXPECT_EQ(static_cast<int>(GetRValue(c)), expected.r);
        EXPECT_EQ(static_cast<int>(GetGValue(c)), expected.g);
        EXPECT_EQ(static_cast<int>(GetBValue(c)), expected.b);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(handle);
}
