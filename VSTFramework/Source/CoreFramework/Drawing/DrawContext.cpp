/*
 * Tracks overlay rectangles in ascending z order and clips drawing so that it stays out from under
 * them. Each change to the list rebuilds one combined region, which ClipToRectOutsideOverlays
 * subtracts from the drawing bounds. The overlay rectangles are used as they are, in the same
 * space as the device rectangle.
 */
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"

#include <algorithm>
#include <memory>

DrawContext::~DrawContext() { delete mOverlayRegion; }

void DrawContext::AddOverlay(const void* id, const Rect& rect, std::int32_t z) {
    // An id already listed keeps its old rectangle and z.
    for (const OverlayEntry& e : mOverlays)
        if (e.id == id)
            return;
    // Equal z goes above what is there: adding 2 to 1, 2, 5 puts it between 2 and 5.
    auto at = std::find_if(mOverlays.begin(), mOverlays.end(), [z](const OverlayEntry& e) { return e.z > z; });
    mOverlays.insert(at, OverlayEntry{rect, z, id, false});
    RebuildOverlayRegion();
}

void DrawContext::RemoveOverlay(const void* id) {
    auto at = std::find_if(mOverlays.begin(), mOverlays.end(), [id](const OverlayEntry& e) { return e.id == id; });
    if (at != mOverlays.end())
        mOverlays.erase(at);
    RebuildOverlayRegion();
}

void DrawContext::SetOverlayDisabled(const void* id, bool disabled) {
    for (OverlayEntry& e : mOverlays)
        if (e.id == id) {
            e.disabled = disabled;
            RebuildOverlayRegion();
            return;
        }
}

void DrawContext::ClearOverlays() {
    mOverlays.clear();
    RebuildOverlayRegion();
}

void DrawContext::RebuildOverlayRegion() {
    if (mOverlays.empty()) {
        delete mOverlayRegion;
        mOverlayRegion = nullptr;
        return;
    }
    if (!mOverlayRegion)
        mOverlayRegion = CreateRegion();
    mOverlayRegion->Reset();
    // From the top down to the first disabled entry: an overlay drawing itself is cut only by
    // the overlays above it.
    std::unique_ptr<Region> scratch(CreateRegion());
    // With A, B, C and D from bottom to top and B disabled, only D and C are joined; A is left out
    // as well.
    for (auto e = mOverlays.rbegin(); e != mOverlays.rend() && !e->disabled; ++e) {
        scratch->SetRect(e->rect);
        mOverlayRegion->Union(*scratch);
    }
}

void DrawContext::ClipToRectOutsideOverlays(const Rect& rect) {
    // The region is also empty when the topmost overlay is disabled, and then the plain rectangle
    // is enough.
    if (!mOverlayRegion || mOverlayRegion->IsEmpty()) {
        SetClipRect(rect);
        return;
    }
    Rect device;
    LocalToDevice(device, rect);
    std::unique_ptr<Region> a(CreateRegion());
    std::unique_ptr<Region> b(CreateRegion());
    Rect bounds;
    GetBounds(bounds);
    b->SetRect(bounds);
    b->Subtract(*mOverlayRegion);
    a->SetRect(device);
    b->Intersect(*a);
    SetClipRegion(*b);
}
