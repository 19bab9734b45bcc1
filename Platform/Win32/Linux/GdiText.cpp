// Fonts, text attributes, text output and measurement.
#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/Win32/Linux/GdiFontEngine.h"
#include "Platform/Win32/Linux/GdiRaster.h"
#include "Platform/Win32/Linux/GdiTextLayout.h"

namespace {

// Falls back to the stock font when none is selected. Callers take a GdiFontLock first and hold it
// for as long as they use the returned font.
GdiRealizedFont* FontOf(GdiDC& dc) {
    GdiFont* f = dc.font ? dc.font : GdiStockFont();
    return f ? GdiRealizeFont(f->log) : nullptr;
}

// A negative length means the text is zero-terminated and gets measured here; null text counts as
// empty.
std::size_t Length(LPCSTR text, int length) {
    if (!text)
        return 0;
    return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

} // namespace

// Adds up the glyph advances, with no kerning between pairs. The cast keeps bytes from 0x80 up
// from turning negative where char is signed.
int GdiTextWidth(GdiRealizedFont& font, const char* text, std::size_t length) {
    int width = 0;
    for (std::size_t i = 0; i < length; ++i)
        width += GdiGlyphOf(font, static_cast<unsigned char>(text[i])).advance;
    return width;
}

// Draws glyph by glyph with x as the pen position. Each coverage byte is the blend weight of the
// text colour at one pixel, and clip, when given, excludes its right and bottom edges.
void GdiDrawGlyphs(GdiDC& dc, GdiRealizedFont& font, int x, int baseline, const char* text, std::size_t length,
                   const INT* dx, const RECT* clip) {
    std::uint32_t pixel = GdiPixelFromColor(dc.textColour);
    for (std::size_t i = 0; i < length; ++i) {
        const GdiGlyph& g = GdiGlyphOf(font, static_cast<unsigned char>(text[i]));
        int gx = x + g.left;
        // g.top counts upwards from the baseline: with baseline 20 and top 12 the first glyph row
        // lands on y = 8.
        int gy = baseline - g.top;
        for (int row = 0; row < g.rows; ++row) {
            int py = gy + row;
            if (clip && (py < clip->top || py >= clip->bottom))
                continue;
            const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(row) * g.width;
            for (int col = 0; col < g.width; ++col) {
                int px = gx + col;
                if (clip && (px < clip->left || px >= clip->right))
                    continue;
                GdiBlend(dc, px, py, pixel, cov[col]);
            }
        }
        // Caller-supplied spacing replaces the font's advance entirely, so dx needs one entry per
        // character.
        x += dx ? dx[i] : g.advance;
    }
}

void GdiTextOutLine(GdiDC& dc, GdiRealizedFont& font, int x, int y, const char* text, std::size_t length, const INT* dx,
                    const RECT* clip, bool horizontalAlign) {
    const GdiFontMetrics& m = GdiMetricsOf(font);
    // The width is needed before anything is drawn, both for the alignment and for the background
    // cell. It follows dx when given, so that it matches the pen steps in GdiDrawGlyphs.
    int width = 0;
    if (dx)
        for (std::size_t i = 0; i < length; ++i)
            width += dx[i];
    else
        width = GdiTextWidth(font, text, length);
    UINT align = dc.textAlign;
    if (horizontalAlign) {
        // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first;
        // otherwise centred text would be treated as right-aligned. A width of 41 centred on x =
        // 100 starts at 80.
        if ((align & TA_CENTER) == TA_CENTER)
            x -= width / 2;
        else if (align & TA_RIGHT)
            x -= width;
    }
    // TA_BASELINE likewise contains the TA_BOTTOM bit and has to be tested first. With ascent 12,
    // descent 3 and y = 100 the baseline is 100 for TA_BASELINE, 97 for TA_BOTTOM and 112 for top
    // alignment.
    int baseline = (align & TA_BASELINE) == TA_BASELINE ? y : (align & TA_BOTTOM) ? y - m.descent : y + m.ascent;
    // The cell is filled before the glyphs are drawn, since it would cover them otherwise.
    if (dc.bkMode == OPAQUE) {
        RECT cell{x, baseline - m.ascent, x + width, baseline + m.descent};
        if (clip)
            cell = RECT{std::max(cell.left, clip->left), std::max(cell.top, clip->top),
                        std::min(cell.right, clip->right), std::min(cell.bottom, clip->bottom)};
        GdiFillBox(dc, cell, GdiPixelFromColor(dc.bkColour));
    }
    GdiDrawGlyphs(dc, font, x, baseline, text, length, dx, clip);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed structure, so a longer name is
    // cut and still ends in a zero.
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
    if (!font)
        return nullptr;
    // Works on a copy, so the terminator can be forced without writing to the caller's structure.
    LOGFONTA lf = *font;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(GdiAdd(std::make_unique<GdiFont>(lf)));
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return CLR_INVALID;
    COLORREF previous = d->textColour;
    // Only the 24 colour bits are kept, so a colour stored here can't be mistaken for CLR_INVALID
    // when it is returned later.
    d->textColour = colour & 0xFFFFFF;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    return d ? d->textColour : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return CLR_INVALID;
    COLORREF previous = d->bkColour;
    d->bkColour = colour & 0xFFFFFF;
    return previous;
}

COLORREF WINAPI GetBkColor(HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    return d ? d->bkColour : CLR_INVALID;
}

int WINAPI SetBkMode(HDC dc, int mode) {
    GdiDC* d = GdiGetDC(dc);
    // Zero is neither of the two modes, which lets it report failure; a bad mode leaves the DC
    // unchanged.
    if (!d || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = d->bkMode;
    d->bkMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    return d ? d->bkMode : 0;
}

UINT WINAPI SetTextAlign(HDC dc, UINT align) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return GDI_ERROR;
    UINT previous = d->textAlign;
    d->textAlign = align;
    return previous;
}

UINT WINAPI GetTextAlign(HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    return d ? d->textAlign : GDI_ERROR;
}

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return FALSE;
    // Taken before the font is looked up and held until return, so it spans both measuring and
    // drawing.
    GdiFontLock lock;
    GdiRealizedFont* font = FontOf(*d);
    if (!font)
        return FALSE;
    // Comes before the check for empty text, so a call with ETO_OPAQUE and no text still fills the
    // rectangle.
    if (rect && (options & ETO_OPAQUE))
        GdiFillBox(*d, *rect, GdiPixelFromColor(d->bkColour));
    if (!text || length == 0)
        return TRUE;
    // With TA_UPDATECP the DC's current position replaces the x and y arguments.
    if (d->textAlign & TA_UPDATECP) {
        x = d->position.x;
        y = d->position.y;
    }
    const RECT* clip = rect && (options & ETO_CLIPPED) ? rect : nullptr;
    GdiTextOutLine(*d, *font, x, y, text, length, dx, clip, true);
    if (d->textAlign & TA_UPDATECP)
        d->position.x = x + GdiTextWidth(*font, text, length);
    return TRUE;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    // ExtTextOutA takes an unsigned length, so -1 would turn into a huge count there.
    if (length < 0)
        return FALSE;
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size) {
    GdiDC* d = GdiGetDC(dc);
    // Null text is accepted with length 0 and gives width 0 with the font's full height.
    if (!d || !size || length < 0 || (!text && length > 0))
        return FALSE;
    GdiFontLock lock;
    GdiRealizedFont* font = FontOf(*d);
    if (!font)
        return FALSE;
    size->cx = GdiTextWidth(*font, text, static_cast<std::size_t>(length));
    size->cy = GdiMetricsOf(*font).height;
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    GdiDC* d = GdiGetDC(dc);
    if (!d || !metrics)
        return FALSE;
    GdiFontLock lock;
    GdiRealizedFont* font = FontOf(*d);
    if (!font)
        return FALSE;
    const GdiFontMetrics& m = GdiMetricsOf(*font);
    // Starts zeroed, so the fields not set below read as 0 for the caller.
    TEXTMETRICA tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageWidth;
    tm.tmMaxCharWidth = m.maxWidth;
    tm.tmWeight = m.weight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m.italic ? 1 : 0;
    // Low bit set: variable pitch; TrueType.
    tm.tmPitchAndFamily = FF_SWISS | 0x04 | 0x01;
    tm.tmCharSet = ANSI_CHARSET;
    *metrics = tm;
    return TRUE;
}

int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    GdiDC* d = GdiGetDC(dc);
    if (!d || !rect || !text)
        return 0;
    GdiFontLock lock;
    GdiRealizedFont* font = FontOf(*d);
    if (!font)
        return 0;
    // The rectangle is handed on by non-const reference, so the layout can write to the caller's
    // copy.
    std::string s(text, Length(text, length));
    return GdiDrawTextLayout(*d, *font, s, *rect, format);
}
