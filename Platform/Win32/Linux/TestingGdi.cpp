/*
 * Copies GDI surfaces into plain COLORREF arrays and writes such arrays as PNG files through
 * libpng. Device contexts and bitmaps share one copying path, and a handle without a surface gives
 * an empty result, which the PNG writer rejects before opening a file.
 */
#include "Platform/Win32/Linux/TestingGdi.h"

#include <png.h>

#include <cstdio>

#include "Platform/Win32/Linux/GdiFontEngine.h"
#include "Platform/Win32/Linux/GdiObjects.h"

namespace {

TestingPixels FromSurface(const GdiSurface* s) {
    TestingPixels out;
    if (!s)
        return out;
    out.width = s->width;
    out.height = s->height;
    out.colours.reserve(static_cast<std::size_t>(s->width) * s->height);
    // Going through Row gives top-to-bottom order for bottom-up surfaces too, whose stride is
    // negative.
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            out.colours.push_back(GdiColorFromPixel(s->Row(y)[x]));
    return out;
}

} // namespace

TestingPixels TestingReadPixels(HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    return FromSurface(d ? d->surface.get() : nullptr);
}

TestingPixels TestingReadBitmap(HBITMAP bitmap) {
    GdiBitmap* b = GdiGet<GdiBitmap>(bitmap, OBJ_BITMAP);
    return FromSurface(b ? b->surface.get() : nullptr);
}

bool TestingWritePng(const TestingPixels& pixels, const std::string& path) {
    if (pixels.width <= 0 || pixels.height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<std::size_t>(pixels.width) * 3);
    bool ok = png && info;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero and leads
    // to the else branch. The row buffer is created before it, so the jump skips no destructor.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                COLORREF c = pixels.At(x, y);
                row[3 * x] = GetRValue(c);
                row[3 * x + 1] = GetGValue(c);
                row[3 * x + 2] = GetBValue(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    // Reached on success and on failure alike, including when only one of the two structures was
    // created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first in the expression so that the file is closed even when ok is false; a
    // failed final flush counts as a failed write.
    return std::fclose(file) == 0 && ok;
}

bool TestingWritePng(HDC dc, const std::string& path) { return TestingWritePng(TestingReadPixels(dc), path); }

std::string TestingFontFile(HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    // A null or unknown DC also ends up with the stock font, not with an empty answer.
    GdiFont* f = d && d->font ? d->font : GdiStockFont();
    GdiFontLock lock;
    GdiRealizedFont* font = f ? GdiRealizeFont(f->log) : nullptr;
    return font ? GdiFontFileOf(*font) : std::string();
}
