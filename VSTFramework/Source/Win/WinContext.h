/*
 * Declares a drawing context that works without a window, and the region type that goes with it. A
 * subclass must set mDC before BeginDraw, which makes the fonts on its first call; after that the
 * origin, the colours and the pen position steer what the drawing calls do. Members that would
 * need a window, such as modifier keys, mouse capture, invalidation and dialogs, do nothing or
 * give a neutral answer here until a windowed subclass overrides them.
 */
#pragma once
// DrawContext on a GDI device context that a subclass supplies (an offscreen surface's memory
// DC, or the editor window's DC).
#include <cstdint>
#include <map>

#include "Platform/Win32/Win32.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"

class WinContext : public DrawContext {
public:
    // A GDI region, owned.
    class WinRegion : public DrawContext::Region {
    public:
        // Throws std::bad_alloc when the system refuses the region.
        WinRegion();
        ~WinRegion() override;
        // A copy would delete the same region handle a second time.
        WinRegion(const WinRegion&) = delete;
        WinRegion& operator=(const WinRegion&) = delete;

        void Reset() override;
        void SetRect(const Rect& rect) override;
        void Union(const Region& other) override;
        void Subtract(const Region& other) override;
        void Intersect(const Region& other) override;
        bool IsEmpty() const override;
        // Still owned by the region: valid until it is destroyed, and not to be deleted by the
        // caller.
        HRGN GetHandle() const { return mRegion; }

    private:
        static HRGN HandleOf(const Region& region);
        HRGN mRegion;
    };

    WinContext();
    ~WinContext() override;

    // The module whose bitmap resources DrawPicture and OGWorld load (kept by the module entry).
    static void SetModuleInstance(HINSTANCE instance);
    static HINSTANCE GetModuleInstance();

    void BeginDraw() override;
    void EndDraw() override {}
    // Applies to later calls only; a pen position already set is not shifted.
    void SetOrigin(const Point& origin) override { mOrigin = origin; }
    void GetMousePosition(Point& where) override { where = Point{0, 0}; }
    void ShowHoverHelp(std::int16_t) override {}
    void HideHoverHelp() override {}
    void SetForeColor(const RGBColor& colour) override;
    void SetBackColor(const RGBColor& colour) override;
    void MoveTo(const Point& p) override;
    void LineTo(const Point& p) override;
    void FillRect(const Rect& rect) override;
    void FillOval(const Rect& rect) override;
    void FrameOval(const Rect& rect) override;
    void FrameRect(const Rect& rect) override;
    void SetFont(int fontIndex, const RGBColor& colour) override;
    void DrawString(const char* text) override;
    void DrawTextInRect(const char* text, const Rect& rect) override;
    std::int32_t GetStringWidth(const char* text) override;
    void DrawPicture(std::uint16_t bitmapId, const Rect& rect) override;
    void ResetColors() override;
    void CopyBits(DrawContext& source, const Rect& sourceRect, const Point& destination, bool resetColours) override;
    void CopyBitsMasked(DrawContext& source, const Rect& sourceRect, DrawContext& mask, const Point& maskOrigin,
                        const Point& destination) override;
    void GetPixel(const Point& p, RGBColor& colour) override;
    void GetUpdateRect(Rect& rect) override { rect = Rect::Zero(); }
    bool IsControlDown() override { return false; }
    bool IsShiftDown() override { return false; }
    bool IsControlShiftDown() override { return false; }
    bool IsExtraModifierDown() override { return false; }
    void SetMouseCapturer(MouseCapturer*) override {}
    void ReleaseMouseCapturer() override {}
    void ValidateRect(const Rect&) override {}
    void InvalidateRect(const Rect&) override {}
    char* OpenSettingsFile(const std::string& extension, std::size_t& length) override;
    void SaveSettingsFile(const char*, std::size_t, const std::string&, const std::string&) override {}
    void OpenTextEditDialog(const Rect& area, const std::string& text, TextEditDialogUser* user) override;
    void SetClipRect(const Rect& rect) override;
    void LocalToDevice(Rect& device, const Rect& local) override;
    Region* CreateRegion() override;
    void SetClipRegion(const Region& region) override;

    // Inside the class this name hides the Windows function GetDC, so that one has to be called as
    // ::GetDC.
    HDC GetDC() const { return mDC; }
    // Pens and brushes made so far (one each per colour used).
    std::size_t GetCachedColourCount() const { return mPenBrushCache.size(); }

protected:
    struct PenAndBrush {
        HPEN pen;
        HBRUSH brush;
    };

    // The logical point minus the origin.
    POINT Device(const Point& p) const;
    // The rectangle moved by the origin (taken as signed 16 bits).
    RECT DeviceRect(const Rect& r) const;

    // Counts BeginDraw calls; while it is zero the fonts have not been made.
    std::int32_t mDrawPassCount = 0;
    // A subclass that releases it before ~WinContext runs must set it to null, since that
    // destructor still selects stock objects into it.
    HDC mDC = nullptr;
    // In device coordinates, unlike the points passed to MoveTo and LineTo.
    Point mPenPosition{0, 0};
    Point mOrigin{0, 0};
    HFONT mFont7 = nullptr;
    HFONT mFont8 = nullptr;
    // Keyed by the result of ToColorValue. Entries are added on demand and stay until the
    // destructor, so a new colour costs two GDI handles.
    std::map<std::uint32_t, PenAndBrush> mPenBrushCache;
};
