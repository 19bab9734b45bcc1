#pragma once
// The objects behind GDI handles. Handles are keys into one table, so a stale or foreign handle
// is refused instead of being followed.
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Win32/Linux/GdiRegionData.h"
#include "Platform/Win32/Linux/GdiSurface.h"
#include "Platform/Win32/Linux/Win32Gdi.h"

struct GdiObject {
    explicit GdiObject(DWORD type) : type(type) {}
    virtual ~GdiObject() = default;
    DWORD type; // OBJ_PEN, OBJ_BRUSH ...
    bool stock = false;
    int selections = 0;         // device contexts that have it selected
    bool deletePending = false; // deleted while selected: freed at the last deselection
};

struct GdiPen : GdiObject {
    GdiPen(int style, COLORREF colour) : GdiObject(OBJ_PEN), style(style), colour(colour) {}
    int style;
    COLORREF colour;
};

struct GdiBrush : GdiObject {
    GdiBrush(bool hollow, COLORREF colour) : GdiObject(OBJ_BRUSH), hollow(hollow), colour(colour) {}
    bool hollow;
    COLORREF colour;
};

struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(OBJ_BITMAP) {}
    std::shared_ptr<GdiSurface> surface;
    bool dibSection = false;
};

struct GdiRegion : GdiObject {
    GdiRegion() : GdiObject(OBJ_REGION) {}
    GdiRegionData data;
};

struct GdiFont : GdiObject {
    explicit GdiFont(const LOGFONTA& log) : GdiObject(OBJ_FONT), log(log) {}
    LOGFONTA log;
};

struct GdiDC : GdiObject {
    explicit GdiDC(DWORD type) : GdiObject(type) {}
    HWND window = nullptr;               // window DC: its window
    std::shared_ptr<GdiSurface> surface; // null: draws nothing (the screen stand-in)
    GdiBitmap* bitmap = nullptr;         // memory DC: the selected bitmap
    GdiPen* pen = nullptr;
    GdiBrush* brush = nullptr;
    GdiFont* font = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    bool hasClip = false;
    GdiRegionData clip; // device coordinates

    // The clip rectangles limited to the surface (recomputed when either changes).
    const std::vector<RECT>& Visible();
    void InvalidateVisible() { mVisibleValid = false; }

private:
    std::vector<RECT> mVisible;
    bool mVisibleValid = false;
    int mVisibleWidth = -1;
    int mVisibleHeight = -1;
};

// The table of live objects.
HGDIOBJ GdiAdd(std::unique_ptr<GdiObject> object); // null when a creation is refused
GdiObject* GdiLookup(HGDIOBJ handle);
HGDIOBJ GdiHandleOf(const GdiObject* object);
void GdiErase(GdiObject* object);
std::size_t GdiLiveObjectCount(); // stock objects not counted

template <typename T>
T* GdiGet(HGDIOBJ handle, DWORD type) {
    GdiObject* o = GdiLookup(handle);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}

GdiDC* GdiGetDC(HDC dc);
GdiFont* GdiStockFont();

// Selection bookkeeping: takes `next` (may be null) in place of `previous`.
void GdiSwapSelection(GdiObject* previous, GdiObject* next);
