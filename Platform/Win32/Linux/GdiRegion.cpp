// Region objects and the clip region of a device context.
#include "Platform/Win32/Linux/GdiObjects.h"

namespace {
// Yields null when the lookup fails, so callers test the result before using it.
GdiRegion* Rgn(HRGN region) { return GdiGet<GdiRegion>(region, OBJ_REGION); }
} // namespace

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_unique<GdiRegion>();
    // The region data orders the edges itself, so corners may be given in either order.
    region->data.SetRect(RECT{left, top, right, bottom});
    return static_cast<HRGN>(GdiAdd(std::move(region)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    GdiRegion* r = Rgn(region);
    if (!r)
        return FALSE;
    r->data.SetRect(RECT{left, top, right, bottom});
    return TRUE;
}

int WINAPI CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    GdiRegion* d = Rgn(dest);
    GdiRegion* a = Rgn(source1);
    // RGN_COPY has no second source, so source2 is not looked up and may be null; reusing a lets
    // the null test below pass.
    GdiRegion* b = mode == RGN_COPY ? a : Rgn(source2);
    if (!d || !a || !b)
        return ERROR;
    // dest may also be one of the sources, because Combine finishes its result before replacing
    // the output list.
    if (!GdiRegionData::Combine(d->data, a->data, b->data, mode))
        return ERROR;
    return d->data.Type();
}

int WINAPI GetRgnBox(HRGN region, LPRECT rect) {
    GdiRegion* r = Rgn(region);
    if (!r || !rect)
        return ERROR;
    *rect = r->data.Bounds();
    return r->data.Type();
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y) {
    GdiRegion* r = Rgn(region);
    return r && r->data.Contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
    GdiRegion* ra = Rgn(a);
    GdiRegion* rb = Rgn(b);
    if (!ra || !rb)
        return ERROR;
    return ra->data == rb->data ? TRUE : FALSE;
}

int WINAPI OffsetRgn(HRGN region, int dx, int dy) {
    GdiRegion* r = Rgn(region);
    if (!r)
        return ERROR;
    r->data.Offset(dx, dy);
    return r->data.Type();
}

int WINAPI SelectClipRgn(HDC dc, HRGN region) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return ERROR;
    // A null handle removes the clip altogether. An empty region is different: it leaves hasClip
    // set with a clip that contains no pixels.
    if (!region) {
        d->hasClip = false;
        d->clip.Clear();
        d->InvalidateVisible();
        return SIMPLEREGION;
    }
    GdiRegion* r = Rgn(region);
    if (!r)
        return ERROR;
    d->hasClip = true;
    d->clip = r->data; // the DC keeps its own copy
    // The visible rectangles depend on the clip, so they are invalidated after it has changed.
    d->InvalidateVisible();
    return r->data.Type();
}

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    GdiDC* d = GdiGetDC(dc);
    if (!d)
        return ERROR;
    GdiRegionData box(RECT{left, top, right, bottom});
    // Without a clip there is nothing to intersect with, so the box itself becomes the clip; later
    // calls can only narrow it.
    if (d->hasClip)
        GdiRegionData::Combine(d->clip, d->clip, box, RGN_AND);
    else
        d->clip = box;
    d->hasClip = true;
    d->InvalidateVisible();
    return d->clip.Type();
}

int WINAPI GetClipBox(HDC dc, LPRECT rect) {
    GdiDC* d = GdiGetDC(dc);
    if (!d || !rect)
        return ERROR;
    // Joining the visible rectangles with RGN_OR brings them into banded form, so the returned
    // type describes the area and not how it was cut up. Pieces {0,0,5,10} and {5,0,10,10} merge
    // into one rectangle and report SIMPLEREGION.
    GdiRegionData visible;
    for (const RECT& r : d->Visible()) {
        GdiRegionData part(r);
        GdiRegionData::Combine(visible, visible, part, RGN_OR);
    }
    *rect = visible.Bounds();
    return visible.Type();
}
