/*
 * Serialises a canvas in two forms: a bitmap resource in memory, and a PNG file written through
 * libpng. Both read the canvas pixel by pixel but differ in layout: the resource takes rows from
 * the bottom in blue, green, red order with padding, the PNG takes them from the top in red,
 * green, blue without it. Failures are reported as exceptions.
 */
#include "Resources/Generator/BitmapEncoder.h"

#include <cstdio>
#include <stdexcept>

#include <png.h>

namespace Artwork {

namespace {

// Writes the low byte first whatever the byte order of the building machine, so 24 becomes 18 00
// in hex. Higher bits are dropped.
void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, unsigned long value) {
    Put16(out, static_cast<unsigned>(value & 0xFFFF));
    Put16(out, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

} // namespace

std::vector<unsigned char> BitmapEncoder::ResourcePayload(const Canvas& canvas, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw std::invalid_argument("bitmaps are 24 or 32 bits");
    const int bytesPerPixel = bitsPerPixel / 8;
    // Rounds the row up to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, and (15 + 3) &
    // ~3 gives 16. At 32 bits the rounding changes nothing.
    const unsigned long stride = (static_cast<unsigned long>(canvas.Width()) * bytesPerPixel + 3) & ~3UL;
    const unsigned long imageSize = stride * canvas.Height();
    std::vector<unsigned char> out;
    out.reserve(40 + imageSize);
    // The fields from here to the second zero after the resolution make up exactly these 40 bytes;
    // their order and widths are the format.
    Put32(out, 40); // biSize
    Put32(out, static_cast<unsigned long>(canvas.Width()));
    Put32(out, static_cast<unsigned long>(canvas.Height())); // positive: bottom-up rows
    Put16(out, 1);                                           // biPlanes
    Put16(out, static_cast<unsigned>(bitsPerPixel));
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    // The field counts pixels per metre: 96 / 0.0254 is 3779.5, rounded up.
    Put32(out, 3780); // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, 0); // no colour table
    Put32(out, 0);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour c = canvas.Get(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            if (bytesPerPixel == 4)
                out.push_back(0);
        }
        // Fills the row with zeros up to the stride; without this, each later row would start too
        // early and the picture would slant.
        out.resize(rowStart + stride, 0);
    }
    return out;
}

void BitmapEncoder::WritePng(const Canvas& canvas, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    // Built before setjmp, because a libpng error jumps back without running destructors; declared
    // here, the buffer is freed normally when the throw leaves the function.
    std::vector<png_byte> row(static_cast<std::size_t>(canvas.Width()) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no error handler given, libpng reports a failure in any later call by jumping back to
    // this setjmp, which then returns nonzero and enters the branch. The null tests come first
    // because png_jmpbuf needs a valid structure.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()), static_cast<png_uint_32>(canvas.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour c = canvas.Get(x, y);
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot finish " + path);
}

} // namespace Artwork
