#pragma once
// Fonts realized through fontconfig and FreeType: the face fontconfig gives for a font's face
// name, weight and slant, at the pixel size its LOGFONT asks for (96 logical pixels per inch).
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/Win32Gdi.h"

struct GdiGlyph {
    int advance = 0; // pixels
    int left = 0;    // bitmap's left edge relative to the pen position
    int top = 0;     // bitmap's top edge above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage; // rows x width, 0..255
};

struct GdiFontMetrics {
    int ppem = 0; // em height in pixels
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
};

class GdiRealizedFont;

// Realized fonts live as long as the process; equal LOGFONTs share one. Null when no face can
// be found or loaded. Every use of a realized font holds GdiFontLock.
GdiRealizedFont* GdiRealizeFont(const LOGFONTA& log);

class GdiFontLock {
public:
    GdiFontLock();
    ~GdiFontLock();
    GdiFontLock(const GdiFontLock&) = delete;
    GdiFontLock& operator=(const GdiFontLock&) = delete;
};

const GdiFontMetrics& GdiMetricsOf(const GdiRealizedFont& font);
// The glyph of a character of the ANSI (Windows-1252) code page.
const GdiGlyph& GdiGlyphOf(GdiRealizedFont& font, unsigned char c);
// The file fontconfig chose (for diagnostics and tests).
const std::string& GdiFontFileOf(const GdiRealizedFont& font);
