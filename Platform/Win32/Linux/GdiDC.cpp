// Device contexts, stock objects, selection and deletion of GDI objects.
#include <cstring>
#include <new>

#include "Platform/Win32/Linux/GdiObjects.h"
#include "Platform/Win32/Linux/GdiWindowDC.h"

namespace {

constexpr int kStockCount = 20;

// Handles of the stock objects, indexed by the constants GetStockObject takes. A slot that
// TheStock does not fill stays null, and GetStockObject hands that null on. defaultBitmap has no
// index; it is what a new memory DC starts with.
struct Stock {
    HGDIOBJ objects[kStockCount] = {};
    HGDIOBJ defaultBitmap = nullptr;
};

// A negative height is an em size, so -13 asks for a 13-pixel em, not a 13-pixel cell.
LOGFONTA StockLogFont(LONG height, LONG weight) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// The flag is set before ownership passes to the table. DeleteObject reads it and leaves such an
// object in place.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> o) {
    o->stock = true;
    return GdiAdd(std::move(o));
}

// Built on first use and then kept, so the handles stay the same for the whole run. A
// function-local static is initialised once even if two threads arrive together.
const Stock& TheStock() {
    static const Stock stock = [] {
        Stock s;
        // Same order as the stock brush constants, because the loop uses one index for both: i = 2
        // puts 0x808080 in GRAY_BRUSH.
        const COLORREF greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        for (int i = 0; i <= BLACK_BRUSH; ++i)
            s.objects[i] = AddStock(std::make_unique<GdiBrush>(false, greys[i]));
        s.objects[NULL_BRUSH] = AddStock(std::make_unique<GdiBrush>(true, 0));
        s.objects[WHITE_PEN] = AddStock(std::make_unique<GdiPen>(PS_SOLID, 0xFFFFFF));
        s.objects[BLACK_PEN] = AddStock(std::make_unique<GdiPen>(PS_SOLID, 0x000000));
        s.objects[NULL_PEN] = AddStock(std::make_unique<GdiPen>(PS_NULL, 0));
        s.objects[SYSTEM_FONT] = AddStock(std::make_unique<GdiFont>(StockLogFont(-13, FW_BOLD)));
        s.objects[DEFAULT_GUI_FONT] = AddStock(std::make_unique<GdiFont>(StockLogFont(-11, FW_NORMAL)));
        auto bitmap = std::make_unique<GdiBitmap>();
        bitmap->surface = GdiSurface::Make(1, 1);
        s.defaultBitmap = AddStock(std::move(bitmap));
        return s;
    }();
    return stock;
}

// Both stay null until GdiSetWindowDCProvider sets them; until then GetDC on a window gives null
// and ReleaseDC on one gives 0.
HDC (*gGetWindowDC)(HWND) = nullptr;
int (*gReleaseWindowDC)(HWND, HDC) = nullptr;

// Registers a DC holding the default pen, brush and font. Window, surface and bitmap are left null
// for the caller to fill in. On refusal both the result and the handle are null.
GdiDC* NewDC(DWORD type, HDC& handle) {
    const Stock& s = TheStock();
    auto dc = std::make_unique<GdiDC>(type);
    GdiDC* raw = dc.get();
    handle = static_cast<HDC>(GdiAdd(std::move(dc)));
    // The table owns the object by now, so raw may be used only once the handle shows that it was
    // accepted.
    if (!handle)
        return nullptr;
    raw->pen = static_cast<GdiPen*>(GdiLookup(s.objects[BLACK_PEN]));
    raw->brush = static_cast<GdiBrush*>(GdiLookup(s.objects[WHITE_BRUSH]));
    raw->font = static_cast<GdiFont*>(GdiLookup(s.objects[SYSTEM_FONT]));
    // The defaults are counted like any other selection, because FreeDC gives back whatever is
    // selected at the end.
    GdiSwapSelection(nullptr, raw->pen);
    GdiSwapSelection(nullptr, raw->brush);
    GdiSwapSelection(nullptr, raw->font);
    return raw;
}

// Selections are given back before the DC is erased; otherwise their counts would never fall, and
// an object whose deletion waits on this DC would never be freed. bitmap is null here unless this
// is a memory DC.
void FreeDC(GdiDC* dc) {
    GdiSwapSelection(dc->pen, nullptr);
    GdiSwapSelection(dc->brush, nullptr);
    GdiSwapSelection(dc->font, nullptr);
    GdiSwapSelection(dc->bitmap, nullptr);
    GdiErase(dc);
}

// A device context standing in for the screen: the right format, but nothing to draw on.
HDC NewScreenDC() {
    HDC handle = nullptr;
    NewDC(OBJ_DC, handle);
    return handle;
}

} // namespace

std::shared_ptr<GdiSurface> GdiSurface::Make(int width, int height) {
    try {
        auto s = std::make_shared<GdiSurface>();
        s->width = width;
        s->height = height;
        // Widened before multiplying, since the product can pass the range of int: 50000 x 50000
        // is 2,500,000,000 pixels.
        s->storage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        // Points into storage, which must not be resized from here on. stride counts pixels, not
        // bytes.
        s->pixels = s->storage.data();
        s->stride = width;
        return s;
    } catch (const std::bad_alloc&) {
        return nullptr; // the calls that make bitmaps report it as a null handle
    }
}

GdiFont* GdiStockFont() { return static_cast<GdiFont*>(GdiLookup(TheStock().objects[SYSTEM_FONT])); }

HGDIOBJ WINAPI GetStockObject(int index) {
    if (index < 0 || index >= kStockCount)
        return nullptr;
    return TheStock().objects[index];
}

// The source DC is only checked for being live; nothing is copied from it. Null is accepted, a
// stale handle is not.
HDC WINAPI CreateCompatibleDC(HDC dc) {
    if (dc && !GdiGetDC(dc))
        return nullptr;
    HDC handle = nullptr;
    GdiDC* mem = NewDC(OBJ_MEMDC, handle);
    if (!mem)
        return nullptr;
    mem->bitmap = static_cast<GdiBitmap*>(GdiLookup(TheStock().defaultBitmap));
    GdiSwapSelection(nullptr, mem->bitmap);
    // The DC draws on the selected bitmap's surface, so bitmap and surface have to change
    // together, as they do in SelectObject.
    mem->surface = mem->bitmap->surface;
    return handle;
}

BOOL WINAPI DeleteDC(HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    if (!d || d->window)
        return FALSE; // window DCs belong to their window
    FreeDC(d);
    return TRUE;
}

HDC GdiCreateWindowDC(HWND window, std::shared_ptr<GdiSurface> surface) {
    HDC handle = nullptr;
    GdiDC* d = NewDC(OBJ_DC, handle);
    if (!d)
        return nullptr;
    // A non-null window is what makes DeleteDC, and ReleaseDC with a null window, refuse this DC.
    // GdiDestroyWindowDC is the way to free it.
    d->window = window;
    d->surface = std::move(surface);
    return handle;
}

void GdiDestroyWindowDC(HDC dc) {
    if (GdiDC* d = GdiGetDC(dc))
        FreeDC(d);
}

void GdiSetWindowDCProvider(HDC (*getDC)(HWND), int (*releaseDC)(HWND, HDC)) {
    gGetWindowDC = getDC;
    gReleaseWindowDC = releaseDC;
}

// With a null window each call makes a new DC, which the caller must give back through ReleaseDC
// with a null window, or DeleteDC.
HDC WINAPI GetDC(HWND window) {
    if (!window)
        return NewScreenDC();
    return gGetWindowDC ? gGetWindowDC(window) : nullptr;
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return 0;
    if (!window) {
        // Only a DC from the null-window branch of GetDC passes: a window DC has its window set
        // and a memory DC has another type.
        if (d->window || d->type != OBJ_DC)
            return 0;
        FreeDC(d);
        return 1;
    }
    return gReleaseWindowDC ? gReleaseWindowDC(window, dc) : 0;
}

int WINAPI GetDeviceCaps(HDC dc, int index) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case HORZRES:
        // A DC with a surface reports that surface's size, so a new memory DC answers 1 until a
        // bitmap is selected. One without a surface reports a 1920 x 1080 screen.
        return d->surface ? d->surface->width : 1920;
    case VERTRES:
        return d->surface ? d->surface->height : 1080;
    default:
        return 0;
    }
}

// The points are left untouched, so logical and device coordinates are the same here. The result
// only tells whether the DC is live.
BOOL WINAPI LPtoDP(HDC dc, LPPOINT, int) { return GdiGetDC(dc) ? TRUE : FALSE; }

// Puts the object in the slot for its type and returns the handle it replaces, which callers use
// to restore the old selection. An unknown handle or unsupported type changes nothing and gives
// null.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    GdiDC* d = GdiGetDC(dc);
    GdiObject* o = GdiLookup(object);
    if (!d || !o)
        return nullptr;
    GdiObject* previous = nullptr;
    switch (o->type) {
    case OBJ_PEN:
        previous = d->pen;
        d->pen = static_cast<GdiPen*>(o);
        break;
    case OBJ_BRUSH:
        previous = d->brush;
        d->brush = static_cast<GdiBrush*>(o);
        break;
    case OBJ_FONT:
        previous = d->font;
        d->font = static_cast<GdiFont*>(o);
        break;
    case OBJ_BITMAP: {
        auto* b = static_cast<GdiBitmap*>(o);
        // A bitmap lives in one memory DC at a time, and never in a window or screen DC.
        if (d->type != OBJ_MEMDC || (b->selections > 0 && d->bitmap != b))
            return nullptr;
        previous = d->bitmap;
        d->bitmap = b;
        d->surface = b->surface;
        // The new surface may differ in size, so the cached visible rectangles no longer hold.
        d->InvalidateVisible();
        break;
    }
    case OBJ_REGION: {
        // A region yields the clip result code cast to a handle, not a previous object, and leaves
        // before the selection bookkeeping below.
        int type = SelectClipRgn(dc, static_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(type));
    }
    default:
        return nullptr;
    }
    // Read before the swap, because dropping the last selection can free an object that was marked
    // deletePending.
    HGDIOBJ previousHandle = GdiHandleOf(previous);
    GdiSwapSelection(previous, o);
    return previousHandle;
}

// Returns TRUE also when nothing is freed yet: a stock object is kept, and a selected pen, brush
// or font waits for its last deselection. A selected bitmap is refused, and DCs have to go through
// DeleteDC or ReleaseDC.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    GdiObject* o = GdiLookup(object);
    if (!o || o->type == OBJ_DC || o->type == OBJ_MEMDC)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selections > 0) {
        if (o->type == OBJ_BITMAP)
            return FALSE;
        o->deletePending = true;
        return TRUE;
    }
    GdiErase(o);
    return TRUE;
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return GdiHandleOf(d->pen);
    case OBJ_BRUSH:
        return GdiHandleOf(d->brush);
    case OBJ_FONT:
        return GdiHandleOf(d->font);
    case OBJ_BITMAP:
        return GdiHandleOf(d->bitmap);
    default:
        return nullptr;
    }
}

DWORD WINAPI GetObjectType(HGDIOBJ object) {
    GdiObject* o = GdiLookup(object);
    return o ? o->type : 0;
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing and the result
// is 0; there is no partial copy.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObject* o = GdiLookup(object);
    if (!o)
        return 0;
    if (o->type == OBJ_BITMAP) {
        if (!buffer)
            return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP)))
            return 0;
        auto* b = static_cast<GdiBitmap*>(o);
        BITMAP bm{};
        bm.bmWidth = b->surface->width;
        bm.bmHeight = b->surface->height;
        bm.bmWidthBytes = b->surface->width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        // Callers expect the lowest address of the pixel memory. With a negative stride the rows
        // run backwards through memory, so that is the last row, not pixels. A bitmap that is no
        // DIB section exposes no address.
        bm.bmBits = b->dibSection
                        ? (b->surface->stride < 0 ? b->surface->Row(b->surface->height - 1) : b->surface->pixels)
                        : nullptr;
        std::memcpy(buffer, &bm, sizeof bm);
        return sizeof(BITMAP);
    }
    if (o->type == OBJ_FONT) {
        if (!buffer)
            return sizeof(LOGFONTA);
        if (size < static_cast<int>(sizeof(LOGFONTA)))
            return 0;
        std::memcpy(buffer, &static_cast<GdiFont*>(o)->log, sizeof(LOGFONTA));
        return sizeof(LOGFONTA);
    }
    return 0;
}

// The width is ignored. The mask keeps the three colour bytes and drops the flag byte at the top.
HPEN WINAPI CreatePen(int style, int, COLORREF colour) {
    return static_cast<HPEN>(GdiAdd(std::make_unique<GdiPen>(style, colour & 0xFFFFFF)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    return static_cast<HBRUSH>(GdiAdd(std::make_unique<GdiBrush>(false, colour & 0xFFFFFF)));
}
