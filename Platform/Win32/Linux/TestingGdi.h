#pragma once
// Test and tool hooks of the GDI layer: read back what a device context or bitmap holds, write
// it as PNG, watch GDI objects and make their creation fail.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/GdiTestingHooks.h"
#include "Platform/Win32/Linux/Win32Gdi.h"

struct TestingPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colours; // COLORREF values (0x00BBGGRR), rows top to bottom
    COLORREF At(int x, int y) const { return colours[static_cast<std::size_t>(y) * width + x]; }
};

// The pixels of a device context's surface (memory DC: its selected bitmap), or of a bitmap.
// Empty when the handle is not one, or the DC has nothing to draw on.
TestingPixels TestingReadPixels(HDC dc);
TestingPixels TestingReadBitmap(HBITMAP bitmap);

// Writes the pixels as an 8-bit RGB PNG; false when the file cannot be written.
bool TestingWritePng(const TestingPixels& pixels, const std::string& path);
bool TestingWritePng(HDC dc, const std::string& path);

// The font file that text in the DC's current font is drawn with (empty when none).
std::string TestingFontFile(HDC dc);
