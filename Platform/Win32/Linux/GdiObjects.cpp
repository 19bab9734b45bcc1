/*
 * Owns the GDI objects in one process-wide table and hands out numeric keys as handles. GdiAdd
 * takes ownership and GdiErase ends it, while GdiSwapSelection counts selections and carries out
 * deletions that had to wait. The mutex covers the table only, not the use of a pointer after
 * GdiLookup returns it.
 */
#include "Platform/Win32/Linux/GdiObjects.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "Platform/Win32/Linux/GdiTestingHooks.h"
#include "Platform/Win32/KeptToProcessEnd.h"

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
    // The reverse of objects; both maps must change together.
    std::unordered_map<const GdiObject*, std::uintptr_t> handles;
    // Grows with each added object and never goes back, so the handle of an erased object is not
    // given to a new one.
    std::uintptr_t next = 0x10000;
    int failCountdown = 0;
    std::size_t stockCount = 0;
};

Table& TheTable() {
    static Table* table = KeptToProcessEnd(new Table); // lives to process end: stock objects are never freed
    return *table;
}

} // namespace

HGDIOBJ GdiAdd(std::unique_ptr<GdiObject> object) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    // A countdown of 2 lets one creation through and refuses the next, then stays off at 0. The
    // refused object is destroyed on return.
    if (!object->stock && t.failCountdown > 0 && --t.failCountdown == 0)
        return nullptr;
    std::uintptr_t key = t.next;
    t.next += 0x10;
    if (object->stock)
        ++t.stockCount;
    // Must come before the move, which leaves object null.
    t.handles[object.get()] = key;
    t.objects[key] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(key);
}

GdiObject* GdiLookup(HGDIOBJ handle) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

HGDIOBJ GdiHandleOf(const GdiObject* object) {
    if (!object)
        return nullptr;
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.handles.find(object);
    return it == t.handles.end() ? nullptr : reinterpret_cast<HGDIOBJ>(it->second);
}

void GdiErase(GdiObject* object) {
    Table& t = TheTable();
    // Declared outside the locked block so that the destructor runs after the mutex is released.
    std::unique_ptr<GdiObject> doomed;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        auto h = t.handles.find(object);
        if (h == t.handles.end())
            return;
        auto it = t.objects.find(h->second);
        doomed = std::move(it->second);
        t.objects.erase(it);
        t.handles.erase(h);
    }
}

std::size_t GdiLiveObjectCount() {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.objects.size() - t.stockCount;
}

void Win32TestingRefuseGdiCreation(int nth) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.failCountdown = nth;
}

std::size_t Win32TestingGdiObjectCount() { return GdiLiveObjectCount(); }

GdiDC* GdiGetDC(HDC dc) {
    GdiObject* o = GdiLookup(dc);
    return o && (o->type == OBJ_DC || o->type == OBJ_MEMDC) ? static_cast<GdiDC*>(o) : nullptr;
}

void GdiSwapSelection(GdiObject* previous, GdiObject* next) {
    // Counting next first keeps an object alive when it replaces itself while its deletion is
    // pending.
    if (next)
        ++next->selections;
    if (previous && --previous->selections == 0 && previous->deletePending)
        GdiErase(previous);
}

const std::vector<RECT>& GdiDC::Visible() {
    int w = surface ? surface->width : 0;
    int h = surface ? surface->height : 0;
    // A changed surface size is noticed here, but a changed clip is not; that needs
    // InvalidateVisible.
    if (mVisibleValid && w == mVisibleWidth && h == mVisibleHeight)
        return mVisible;
    GdiRegionData all(RECT{0, 0, w, h});
    if (hasClip)
        GdiRegionData::Combine(all, all, clip, RGN_AND);
    mVisible = all.Rects();
    mVisibleValid = true;
    mVisibleWidth = w;
    mVisibleHeight = h;
    return mVisible;
}
