/*
 * Finds a font file through fontconfig, opens it with FreeType and draws text glyph by glyph.
 * Measuring and drawing share Walk, so a measured width always follows the same kerning and
 * tracking as the drawn text. The methods are const but change the size and glyph slot of the one
 * shared face, so calls on the same object must not run at the same time.
 */
#include "Resources/Generator/FontFace.h"

#include <cmath>
#include <stdexcept>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace Artwork {

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

std::string MatchFontFile(const std::string& pattern, int& index) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query)
        throw std::runtime_error("bad font pattern " + pattern);
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        if (match)
            FcPatternDestroy(match);
        throw std::runtime_error("no font for " + pattern);
    }
    // The file name belongs to the match, so it is copied before the pattern is destroyed.
    std::string path(reinterpret_cast<const char*>(file));
    index = 0;
    // One font file can hold several faces; without an index in the match, the first one is used.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
    return path;
}

} // namespace

FontFace::FontFace(const std::string& pattern) : mImpl(new Impl) {
    int index = 0;
    const std::string path = MatchFontFile(pattern, index);
    if (FT_Init_FreeType(&mImpl->library) != 0 || FT_New_Face(mImpl->library, path.c_str(), index, &mImpl->face) != 0) {
        // The destructor does not run when a constructor throws, so everything acquired so far is
        // released here.
        if (mImpl->library)
            FT_Done_FreeType(mImpl->library);
        delete mImpl;
        throw std::runtime_error("cannot open font " + path);
    }
}

FontFace::~FontFace() {
    // The face goes first, because closing the library also frees the faces still open in it.
    FT_Done_Face(mImpl->face);
    FT_Done_FreeType(mImpl->library);
    delete mImpl;
}

void FontFace::SetSize(int pixelSize) const { FT_Set_Pixel_Sizes(mImpl->face, 0, static_cast<FT_UInt>(pixelSize)); }

int FontFace::Measure(const std::string& text, int pixelSize, double tracking) const {
    return static_cast<int>(std::lround(Walk(text, pixelSize, tracking, 0.0, nullptr)));
}

double FontFace::Walk(const std::string& text, int pixelSize, double tracking, double x,
                      const std::function<void(double)>& onGlyph) const {
    // Set on each walk, since the face keeps whatever size the previous call left.
    SetSize(pixelSize);
    double penX = x;
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each byte is looked up as one character code, so multi-byte UTF-8 letters do not work.
        // The cast keeps bytes above 127 from turning negative.
        const FT_UInt glyph = FT_Get_Char_Index(mImpl->face, static_cast<unsigned char>(text[i]));
        if (previous && FT_HAS_KERNING(mImpl->face)) {
            FT_Vector kern{};
            FT_Get_Kerning(mImpl->face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            // FreeType gives kerning and advances in 1/64 pixel, so 32 means half a pixel.
            penX += kern.x / 64.0;
        }
        previous = glyph;
        if (FT_Load_Glyph(mImpl->face, glyph, FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const double advance = mImpl->face->glyph->advance.x / 64.0;
        // The glyph stays loaded in the face's slot while the callback runs.
        if (onGlyph)
            onGlyph(penX);
        // No tracking follows the last letter: three advances of 10 with tracking 0.3 make 30.6.
        penX += advance + (i + 1 < text.size() ? tracking : 0.0);
    }
    return penX;
}

int FontFace::CapHeight(int pixelSize) const {
    SetSize(pixelSize);
    if (FT_Load_Char(mImpl->face, 'H', FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) != 0)
        return pixelSize * 3 / 4;
    // Rendering the H is what fills in bitmap_top, the number of rows above the baseline.
    return mImpl->face->glyph->bitmap_top;
}

void FontFace::Draw(Canvas& canvas, double x, int baseline, const std::string& text, int pixelSize, Colour colour,
                    double tracking) const {
    Walk(text, pixelSize, tracking, x, [&](double penX) {
        FT_GlyphSlot slot = mImpl->face->glyph;
        // Place the outline at the pen's fractional position, so letter spacing stays even.
        const double whole = std::floor(penX);
        // At penX = 10.25 the bitmap is placed from column 10 and the outline moves by 16/64. This
        // must happen before rendering.
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround((penX - whole) * 64)), 0);
        // Leaves only this callback: the letter is missing, but Walk still advances past it.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return;
        const int originX = static_cast<int>(whole) + slot->bitmap_left;
        const int originY = baseline - slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const unsigned char coverage = bitmap.buffer[row * bitmap.pitch + col];
                canvas.Blend(originX + static_cast<int>(col), originY + static_cast<int>(row), colour,
                             coverage / 255.0);
            }
        }
    });
}

void FontFace::DrawInBox(Canvas& canvas, const Box& box, const std::string& text, int pixelSize, Colour colour,
                         Align align, double tracking) const {
    const int width = Measure(text, pixelSize, tracking);
    const int cap = CapHeight(pixelSize);
    double x = box.x;
    if (align == Align::Centre)
        x = box.x + (box.w - width) / 2.0;
    else if (align == Align::Right)
        x = box.Right() - width;
    // With y = 10, h = 15 and a cap height of 8 the baseline is 22, so capitals fill rows 14 to
    // 21, with four rows free above and three below. Text wider than the box is not clipped.
    const int baseline = box.y + (box.h + cap + 1) / 2;
    Draw(canvas, std::floor(x), baseline, text, pixelSize, colour, tracking);
}

} // namespace Artwork
