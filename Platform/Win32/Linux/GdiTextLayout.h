#pragma once
// Text output shared by TextOut, ExtTextOut and DrawText.
#include <cstddef>
#include <string>

#include "Platform/Win32/Linux/GdiFontEngine.h"
#include "Platform/Win32/Linux/GdiObjects.h"

int GdiTextWidth(GdiRealizedFont& font, const char* text, std::size_t length);

// One line of text at (x, y) placed by the DC's text alignment (horizontally only when asked),
// over an opaque background cell when the DC's background mode is OPAQUE; clip may be null.
void GdiTextOutLine(GdiDC& dc, GdiRealizedFont& font, int x, int y, const char* text, std::size_t length, const INT* dx,
                    const RECT* clip, bool horizontalAlign);

// DrawText's layout and output: lines broken at line breaks and, with DT_WORDBREAK, between
// words; each line drawn at its top left with the DC's vertical text alignment in force.
int GdiDrawTextLayout(GdiDC& dc, GdiRealizedFont& font, const std::string& text, RECT& rect, UINT format);
