/*
 * Gives tests a white bitmap in a memory device context and reads it back pixel by pixel, as rows
 * of characters or as a count of one colour. GdiPenAndBrush lends its pen and brush to a given
 * context for as long as it lives. Both classes put the former objects back before deleting their
 * own, since GDI objects must not be deleted while selected. A GdiPenAndBrush on a canvas must
 * therefore end before that canvas does.
 */
#pragma once
// A small memory bitmap to draw on in tests, with its pixels shown as text:
// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'y' yellow, '?' anything else.
#include <string>
#include <vector>

#include "Platform/Win32/Win32.h"

class GdiCanvas {
public:
    GdiCanvas(int width, int height) : width(width), height(height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made to match the screen, not the new memory context, which starts with a monochrome
        // bitmap and would yield another.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~GdiCanvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would delete the same handles a second time.
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    // Only exact colours match, so a smoothed edge pixel such as (254, 254, 254) becomes '?'.
    static char Symbol(COLORREF c) {
        switch (c) {
        case RGB(255, 255, 255):
            return '.';
        case RGB(0, 0, 0):
            return '#';
        case RGB(255, 0, 0):
            return 'r';
        case RGB(0, 255, 0):
            return 'g';
        case RGB(0, 0, 255):
            return 'b';
        case RGB(255, 255, 0):
            return 'y';
        default:
            return '?';
        }
    }

    // Rows run from the top, so pixel (x, y) is Art()[y][x].
    std::vector<std::string> Art() const {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x)
                row += Symbol(GetPixel(dc, x, y));
            rows.push_back(row);
        }
        return rows;
    }

    int Count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += GetPixel(dc, x, y) == c ? 1 : 0;
        return n;
    }

    int width;
    int height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

// Selects a pen and brush for the scope of a test step and deletes them after.
class GdiPenAndBrush {
public:
    GdiPenAndBrush(HDC dc, COLORREF pen, COLORREF brush) : dc(dc) {
        mPen = CreatePen(PS_SOLID, 0, pen);
        mBrush = CreateSolidBrush(brush);
        oldPen = SelectObject(dc, mPen);
        oldBrush = SelectObject(dc, mBrush);
    }
    ~GdiPenAndBrush() {
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(mPen);
        DeleteObject(mBrush);
    }
    GdiPenAndBrush(const GdiPenAndBrush&) = delete;
    GdiPenAndBrush& operator=(const GdiPenAndBrush&) = delete;

private:
    HDC dc;
    HPEN mPen;
    HBRUSH mBrush;
    HGDIOBJ oldPen;
    HGDIOBJ oldBrush;
};
