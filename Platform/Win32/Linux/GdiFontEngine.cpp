/*
 * Turns a LOGFONT into a sized font with metrics and renders its glyphs on demand. GdiRealizeFont
 * looks in a cache first; on a miss fontconfig picks a file, FreeType opens it, and the metrics
 * are worked out before the pixel size is set. GdiGlyphOf then renders each character once and
 * keeps the result. One process-wide engine holds the caches and a mutex. Fonts from the same file
 * share a FreeType face, so a caller must hold GdiFontLock while it uses a font.
 */
#include "Platform/Win32/Linux/GdiFontEngine.h"
#include "Platform/Win32/KeptToProcessEnd.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

// One face at one size. The face is shared with other fonts, while size belongs to this one and
// must be activated before a glyph is loaded. An empty slot in glyphs means not rendered yet,
// which differs from a glyph without pixels.
class GdiRealizedFont {
public:
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    std::string file;
    GdiFontMetrics metrics;
    std::optional<GdiGlyph> glyphs[256];
};

namespace {

// Windows-1252 characters 0x80..0x9F.
const std::uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x2026, 0x2020, 0x2021, 0x02C6,
                                       0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090,
                                       0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                       0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80..0x9F go through the table. Other bytes are their own code points, as Latin-1 is the
// start of Unicode: 0xE9 is U+00E9.
std::uint32_t Unicode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c; }

using Key = std::tuple<std::string, LONG, LONG, LONG, bool>;

struct Engine {
    // Recursive because GdiRealizeFont locks it too, and may be called by a thread that already
    // holds GdiFontLock.
    std::recursive_mutex mutex;
    FT_Library library = nullptr;
    // A configuration of our own, so the host's fontconfig state is left alone.
    FcConfig* config = nullptr;
    // Entries are never removed, and unique_ptr keeps each font at a fixed address, so the raw
    // pointers handed out stay valid as the map grows.
    std::map<Key, std::unique_ptr<GdiRealizedFont>> fonts;
    // Keyed by file and face index, since one file can hold several faces.
    std::map<std::pair<std::string, int>, FT_Face> faces;

    Engine() {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
        config = FcInitLoadConfigAndFonts();
    }
};

Engine& TheEngine() {
    static Engine* engine = KeptToProcessEnd(new Engine); // faces stay loaded to process end
    return *engine;
}

// Converts font units to pixels, rounding to nearest unless up is set. With 2048 units per em,
// 1854 units at 13 pixels give (24102 + 1024) / 2048 = 12. The 64-bit product avoids overflow.
int Scale(long units, int ppem, int upem, bool up) {
    long long v = static_cast<long long>(units) * ppem;
    return static_cast<int>(up ? (v + upem - 1) / upem : (v + upem / 2) / upem);
}

std::optional<std::pair<std::string, int>> MatchFile(FcConfig* config, const LOGFONTA& log) {
    // One byte longer than the field, so a name that fills lfFaceName without a terminator still
    // ends in a zero.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, log.lfFaceName, LF_FACESIZE);
    const char* family = name;
    // Without a name, the family bits choose the face; the mask drops the pitch bits below them.
    if (!family[0])
        family = (log.lfPitchAndFamily & 0xF0) == FF_ROMAN    ? "Times New Roman"
                 : (log.lfPitchAndFamily & 0xF0) == FF_MODERN ? "Courier New"
                                                              : "Arial";
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    int weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
    // fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, log.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: they add the configured aliases and fill in
    // the defaults that matching relies on. The result is the nearest font, so its family may
    // differ from the one asked for.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0;
    std::optional<std::pair<std::string, int>> out;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The string belongs to match, so it is copied before match is destroyed.
        out.emplace(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return out;
}

void ComputeMetrics(GdiRealizedFont& f, const LOGFONTA& log) {
    FT_Face face = f.face;
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    long winAscent = face->ascender;
    // FreeType gives the descender as a negative number; the code below wants a positive depth.
    long winDescent = -face->descender;
    long avgWidth = 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // If both Windows values are zero, the face's own ascender and descender stay in use.
        if (os2->usWinAscent || os2->usWinDescent) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        avgWidth = os2->xAvgCharWidth;
    }
    // Extra line spacing is what the hhea line height has beyond the Windows cell. With gap 67,
    // ascender 1854, descender -434 and a cell of 2288 that is 67 units. A negative result becomes
    // 0 below.
    long lineGap = 0;
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
        lineGap = hhea->Line_Gap + hhea->Ascender - hhea->Descender - (winAscent + winDescent);

    // A negative height is the em height; a positive one the cell height (ascent + descent).
    int ppem = log.lfHeight < 0   ? -log.lfHeight
               : log.lfHeight > 0 ? Scale(log.lfHeight, upem, static_cast<int>(winAscent + winDescent), false)
                                  : 16;
    // A small positive cell height can round to nothing: height 1 with a 5000-unit cell and 2048
    // units per em gives (2048 + 2500) / 5000 = 0.
    if (ppem < 1)
        ppem = 1;
    GdiFontMetrics& m = f.metrics;
    m.ppem = ppem;
    m.ascent = Scale(winAscent, ppem, upem, false);
    m.descent = Scale(winDescent, ppem, upem, false);
    // The sum of the rounded parts, so that ascent and descent add up to height exactly.
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - ppem;
    m.externalLeading = lineGap > 0 ? Scale(lineGap, ppem, upem, false) : 0;
    m.averageWidth = Scale(avgWidth, ppem, upem, false);
    m.maxWidth = Scale(face->max_advance_width, ppem, upem, false);
    m.weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
    m.italic = log.lfItalic != 0;
}

} // namespace

GdiFontLock::GdiFontLock() { TheEngine().mutex.lock(); }
GdiFontLock::~GdiFontLock() { TheEngine().mutex.unlock(); }

GdiRealizedFont* GdiRealizeFont(const LOGFONTA& log) {
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    if (!e.library || !e.config)
        return nullptr;
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, log.lfFaceName, LF_FACESIZE);
    // Holds every LOGFONT field that MatchFile and ComputeMetrics read. A field they start to use
    // must be added here, or different fonts would share one entry.
    Key key{name, log.lfHeight, log.lfWeight, log.lfPitchAndFamily, log.lfItalic != 0};
    auto it = e.fonts.find(key);
    if (it != e.fonts.end())
        return it->second.get();

    std::optional<std::pair<std::string, int>> file = MatchFile(e.config, log);
    if (!file)
        return nullptr;
    // operator[] inserts a null face for a new file. If loading fails, the entry is removed again,
    // so a later call can retry.
    FT_Face& face = e.faces[*file];
    if (!face && FT_New_Face(e.library, file->first.c_str(), file->second, &face) != 0) {
        face = nullptr;
        e.faces.erase(*file);
        return nullptr;
    }
    auto font = std::make_unique<GdiRealizedFont>();
    font->face = face;
    font->file = file->first;
    if (FT_New_Size(face, &font->size) != 0)
        return nullptr;
    ComputeMetrics(*font, log);
    // FT_Set_Pixel_Sizes changes the face's active size. Without this step it would resize another
    // font that shares the face.
    FT_Activate_Size(font->size);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->metrics.ppem));
    GdiRealizedFont* raw = font.get();
    e.fonts[key] = std::move(font);
    return raw;
}

const GdiFontMetrics& GdiMetricsOf(const GdiRealizedFont& font) { return font.metrics; }

const std::string& GdiFontFileOf(const GdiRealizedFont& font) { return font.file; }

const GdiGlyph& GdiGlyphOf(GdiRealizedFont& font, unsigned char c) {
    std::optional<GdiGlyph>& slot = font.glyphs[c];
    if (slot)
        return *slot;
    // Filled before loading, so a character that fails to load is remembered as an empty glyph
    // with no advance and is not tried again.
    slot.emplace();
    GdiGlyph& g = *slot;
    // Another font may have used the shared face since the last call.
    FT_Activate_Size(font.size);
    if (FT_Load_Char(font.face, Unicode(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return g;
    FT_GlyphSlot glyph = font.face->glyph;
    // Whole-pixel advances from the face's own widths, so that the text's extent is the sum of
    // the advances of the metric-compatible face.
    g.advance = static_cast<int>((glyph->linearHoriAdvance + 0x8000) >> 16);
    const FT_Bitmap& bm = glyph->bitmap;
    // Other bitmap formats do not hold one coverage byte per pixel; such a glyph keeps its advance
    // but draws nothing.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
        return g;
    g.left = glyph->bitmap_left;
    g.top = glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    // The next load overwrites the face's glyph slot, so the pixels are copied. Going row by row
    // drops any padding that pitch includes.
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    for (int y = 0; y < g.rows; ++y)
        std::memcpy(g.coverage.data() + static_cast<std::size_t>(y) * g.width, bm.buffer + y * bm.pitch,
                    static_cast<std::size_t>(g.width));
    return g;
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps parts of its parsed configuration where the leak checker cannot see them;
// every binary that draws text would otherwise report them at exit.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
