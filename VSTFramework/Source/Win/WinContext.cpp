#include "VSTFramework/Source/Win/WinContext.h"

#include <cstring>
#include <new>

#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"

namespace {

// Null until SetModuleInstance is called, which must happen before DrawPicture: with a null
// instance LoadBitmap looks among the system's own bitmaps.
HINSTANCE gModuleInstance = nullptr;

HFONT CreateArial(HDC dc, int points) {
    return CreateFont(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                      "Arial");
}

HDC DCOf(DrawContext& context) {
    auto* win = dynamic_cast<WinContext*>(&context);
    return win ? win->GetDC() : nullptr;
}

} // namespace

// ---- WinRegion ----

WinContext::WinRegion::WinRegion() : mRegion(CreateRectRgn(0, 0, 1, 1)) {
    if (!mRegion)
        throw std::bad_alloc();
}

WinContext::WinRegion::~WinRegion() { DeleteObject(mRegion); }

HRGN WinContext::WinRegion::HandleOf(const Region& region) { return static_cast<const WinRegion&>(region).mRegion; }

void WinContext::WinRegion::Reset() { SetRectRgn(mRegion, 0, 0, 1, 1); }

void WinContext::WinRegion::SetRect(const Rect& r) { SetRectRgn(mRegion, r.left, r.top, r.right, r.bottom); }

void WinContext::WinRegion::Union(const Region& other) { CombineRgn(mRegion, HandleOf(other), mRegion, RGN_OR); }

void WinContext::WinRegion::Subtract(const Region& other) { CombineRgn(mRegion, mRegion, HandleOf(other), RGN_DIFF); }

void WinContext::WinRegion::Intersect(const Region& other) { CombineRgn(mRegion, HandleOf(other), mRegion, RGN_AND); }

// GetRgnBox answers an error with a value other than NULLREGION, so a failed query counts as not
// empty.
bool WinContext::WinRegion::IsEmpty() const {
    RECT box;
    return GetRgnBox(mRegion, &box) == NULLREGION;
}

// ---- WinContext ----

WinContext::WinContext() {
    mPenBrushCache[0xFFFFFF] = {static_cast<HPEN>(GetStockObject(WHITE_PEN)),
                                static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))};
    mPenBrushCache[0x000000] = {static_cast<HPEN>(GetStockObject(BLACK_PEN)),
                                static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))};
}

WinContext::~WinContext() {
    // Objects should not be deleted while selected in a device context, so stock ones take their
    // place first. The device context itself is left to the subclass.
    if (mDC) {
        SelectObject(mDC, GetStockObject(BLACK_PEN));
        SelectObject(mDC, GetStockObject(NULL_BRUSH));
        SelectObject(mDC, GetStockObject(SYSTEM_FONT));
    }
    if (mFont7)
        DeleteObject(mFont7);
    if (mFont8)
        DeleteObject(mFont8);
    // The stock pens and brushes among them are not affected.
    for (auto& entry : mPenBrushCache) {
        DeleteObject(entry.second.pen);
        DeleteObject(entry.second.brush);
    }
    mPenBrushCache.clear();
}

void WinContext::SetModuleInstance(HINSTANCE instance) { gModuleInstance = instance; }

HINSTANCE WinContext::GetModuleInstance() { return gModuleInstance; }

POINT WinContext::Device(const Point& p) const { return POINT{p.x - mOrigin.x, p.y - mOrigin.y}; }

RECT WinContext::DeviceRect(const Rect& r) const {
    LONG ox = ToInt16(mOrigin.x);
    LONG oy = ToInt16(mOrigin.y);
    return RECT{r.left - ox, r.top - oy, r.right - ox, r.bottom - oy};
}

void WinContext::BeginDraw() {
    // The fonts depend on the resolution of mDC, which is still null in the constructor. Making
    // them in the first pass only keeps later passes from overwriting, and so leaking, the
    // handles.
    if (mDrawPassCount == 0) {
        mFont7 = CreateArial(mDC, 7);
        mFont8 = CreateArial(mDC, 8);
    }
    SetBkMode(mDC, TRANSPARENT);
    SetTextAlign(mDC, TA_LEFT | TA_BASELINE);
    ++mDrawPassCount;
}

void WinContext::SetForeColor(const RGBColor& colour) {
    std::uint32_t c = colour.ToColorValue();
    SetTextColor(mDC, c);
    auto it = mPenBrushCache.find(c);
    if (it == mPenBrushCache.end()) {
        HPEN pen = CreatePen(PS_SOLID, 0, c);
        HBRUSH brush = CreateSolidBrush(c);
        if (!pen || !brush) {
            // Drawing failures are ignored; nothing half-made is kept.
            if (pen)
                DeleteObject(pen);
            if (brush)
                DeleteObject(brush);
            return;
        }
        it = mPenBrushCache.emplace(c, PenAndBrush{pen, brush}).first;
    }
    SelectObject(mDC, it->second.pen);
    SelectObject(mDC, it->second.brush);
}

void WinContext::SetBackColor(const RGBColor& colour) { SetBkColor(mDC, colour.ToColorValue()); }

// mPenPosition holds the point after the origin was subtracted, so a later SetOrigin does not move
// it.
void WinContext::MoveTo(const Point& p) {
    POINT t = Device(p);
    MoveToEx(mDC, t.x, t.y, nullptr);
    mPenPosition = Point{t.x, t.y};
}

void WinContext::LineTo(const Point& p) {
    POINT t = Device(p);
    // The polyline leaves out its last point; ending one pixel to the right draws t itself.
    if (mPenPosition.x != t.x || mPenPosition.y != t.y) {
        // From (2, 3) to (5, 3) the points are (2, 3), (5, 3), (6, 3): pixels 2 to 5 are drawn and
        // 6 is left out.
        POINT points[] = {{mPenPosition.x, mPenPosition.y}, t, {t.x + 1, t.y}};
        Polyline(mDC, points, 3);
    } else {
        POINT points[] = {t, {t.x + 1, t.y}};
        Polyline(mDC, points, 2);
    }
    MoveToEx(mDC, t.x, t.y, nullptr);
    mPenPosition = Point{t.x, t.y};
}

// Rectangle outlines with the pen and fills with the brush; SetForeColor selects both in one
// colour, which gives a solid area. The right and bottom edges are excluded.
void WinContext::FillRect(const Rect& rect) {
    RECT r = DeviceRect(rect);
    Rectangle(mDC, r.left, r.top, r.right, r.bottom);
}

void WinContext::FillOval(const Rect& rect) {
    RECT r = DeviceRect(rect);
    Ellipse(mDC, r.left, r.top, r.right, r.bottom);
}

void WinContext::FrameOval(const Rect& rect) {
    RECT r = DeviceRect(rect);
    HGDIOBJ previous = SelectObject(mDC, GetStockObject(NULL_BRUSH));
    Ellipse(mDC, r.left, r.top, r.right, r.bottom);
    if (previous)
        SelectObject(mDC, previous);
}

void WinContext::FrameRect(const Rect& rect) {
    RECT r = DeviceRect(Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1});
    ::FrameRect(mDC, &r, static_cast<HBRUSH>(GetCurrentObject(mDC, OBJ_BRUSH)));
}

// Index 0 is the 8 point font and 1 the 7 point one; another index, or a font not made yet, leaves
// the current font and changes only the colour.
void WinContext::SetFont(int fontIndex, const RGBColor& colour) {
    if (fontIndex == 0 && mFont8)
        SelectObject(mDC, mFont8);
    else if (fontIndex == 1 && mFont7)
        SelectObject(mDC, mFont7);
    SetForeColor(colour);
}

void WinContext::DrawString(const char* text) {
    if (text)
        TextOut(mDC, mPenPosition.x, mPenPosition.y, text, static_cast<int>(std::strlen(text)));
}

void WinContext::DrawTextInRect(const char* text, const Rect& rect) {
    if (!text)
        return;
    RECT r = DeviceRect(rect);
    // Text is drawn baseline-aligned: the first baseline lands 12 pixels below the top.
    OffsetRect(&r, -5, 12);
    DrawText(mDC, text, -1, &r, DT_WORDBREAK | DT_NOCLIP | DT_WORD_ELLIPSIS);
}

std::int32_t WinContext::GetStringWidth(const char* text) {
    SIZE size{0, 0};
    if (text)
        GetTextExtentPoint32(mDC, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

void WinContext::DrawPicture(std::uint16_t bitmapId, const Rect& rect) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = LoadBitmap(gModuleInstance, MAKEINTRESOURCE(bitmapId));
    if (!memory || !bitmap) {
        if (memory)
            DeleteDC(memory);
        if (bitmap)
            DeleteObject(bitmap);
        throw AppFrame::ResAlloc();
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    RECT r = DeviceRect(rect);
    BitBlt(mDC, r.left, r.top, ToInt16(rect.Width()), ToInt16(rect.Height()), memory, 0, 0, SRCCOPY);
    // A bitmap should not be deleted while selected, so the memory context gets its old one back
    // first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void WinContext::ResetColors() {
    SetForeColor(RGBColor{0, 0, 0});
    SetBackColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
}

void WinContext::CopyBits(DrawContext& source, const Rect& sourceRect, const Point& destination, bool resetColours) {
    if (resetColours)
        ResetColors();
    POINT d = Device(destination);
    BitBlt(mDC, d.x, d.y, ToInt16(sourceRect.Width()), ToInt16(sourceRect.Height()), DCOf(source), sourceRect.left,
           sourceRect.top, SRCCOPY);
}

void WinContext::CopyBitsMasked(DrawContext& source, const Rect& sourceRect, DrawContext& mask, const Point& maskOrigin,
                                const Point& destination) {
    HDC sourceDC = DCOf(source);
    HDC maskDC = DCOf(mask);
    if (!sourceDC || !maskDC)
        return;
    POINT d = Device(destination);
    int w = ToInt16(sourceRect.Width());
    int h = ToInt16(sourceRect.Height());
    BitBlt(mDC, d.x, d.y, w, h, sourceDC, sourceRect.left, sourceRect.top, SRCINVERT);
    BitBlt(mDC, d.x, d.y, w, h, maskDC, maskOrigin.x, maskOrigin.y, SRCAND);
    BitBlt(mDC, d.x, d.y, w, h, sourceDC, sourceRect.left, sourceRect.top, SRCINVERT);
}

void WinContext::GetPixel(const Point& p, RGBColor& colour) {
    POINT d = Device(p);
    COLORREF c = ::GetPixel(mDC, d.x, d.y);
    colour = RGBColor{GetRValue(c), GetGValue(c), GetBValue(c)};
}

char* WinContext::OpenSettingsFile(const std::string&, std::size_t& length) {
    length = 0;
    return nullptr;
}

// Ownership of user came with the call; without a window there is no entry to open, so it is
// deleted at once.
void WinContext::OpenTextEditDialog(const Rect&, const std::string&, TextEditDialogUser* user) { delete user; }

void WinContext::SetClipRect(const Rect& rect) {
    RECT r = DeviceRect(rect);
    // Clip regions are in device units, so any mapping of the device context is applied first.
    LPtoDP(mDC, reinterpret_cast<POINT*>(&r), 2);
    HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (!region)
        return;
    SelectClipRgn(mDC, region);
    DeleteObject(region);
}

void WinContext::LocalToDevice(Rect& device, const Rect& local) {
    RECT r = DeviceRect(local);
    device = Rect{r.left, r.top, r.right, r.bottom};
}

DrawContext::Region* WinContext::CreateRegion() { return new WinRegion; }

// Neither the origin nor the mapping is applied here: the region must already be in device units.
void WinContext::SetClipRegion(const Region& region) {
    SelectClipRgn(mDC, static_cast<const WinRegion&>(region).GetHandle());
}
