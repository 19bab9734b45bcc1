#pragma once
// The editor's abstract drawing surface: origin and clipping, colours, lines, rectangles, ovals,
// text in two fonts, bitmap resources, block copies, pixel reads, invalidation, mouse capture,
// modifier keys, hover help, the settings-file dialogs and in-place text entry. It keeps the
// overlay areas that every ordinary frame's clip leaves out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Drawing/Point.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"
#include "VSTFramework/Source/CoreFramework/Drawing/Rect.h"

class TextEditDialogUser;

class DrawContext {
public:
    // A set of pixels in device coordinates; made only by a context's CreateRegion.
    class Region {
    public:
        virtual ~Region() = default;
        // Becomes the one-pixel rectangle (0, 0)-(1, 1), as a new region starts.
        virtual void Reset() = 0;
        virtual void SetRect(const Rect& rect) = 0;
        virtual void Union(const Region& other) = 0;
        virtual void Subtract(const Region& other) = 0;
        virtual void Intersect(const Region& other) = 0;
        virtual bool IsEmpty() const = 0;
    };

    // Receives the mouse while it is set on the window context (points in window coordinates).
    class MouseCapturer {
    public:
        virtual void CaptureMouseMoved(const Point& where) = 0;
        virtual void CaptureMouseUp(const Point& where) = 0;
        virtual void CaptureIdle() = 0;

    protected:
        ~MouseCapturer() = default;
    };

    struct OverlayEntry {
        Rect rect; // device coordinates
        std::int32_t z;
        const void* id;
        bool disabled;
    };

    DrawContext() = default;
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;
    virtual ~DrawContext();

    virtual void GetBounds(Rect& bounds) = 0;
    virtual void BeginDraw() = 0;
    virtual void EndDraw() = 0;
    virtual void SetOrigin(const Point& origin) = 0;
    virtual void GetMousePosition(Point& where) = 0;
    virtual void ShowHoverHelp(std::int16_t helpId) = 0;
    virtual void HideHoverHelp() = 0;
    virtual void SetForeColor(const RGBColor& colour) = 0;
    virtual void SetBackColor(const RGBColor& colour) = 0;
    virtual void MoveTo(const Point& p) = 0;
    // Both end pixels drawn; the pen moves to p.
    virtual void LineTo(const Point& p) = 0;
    virtual void FillRect(const Rect& rect) = 0;
    virtual void FillOval(const Rect& rect) = 0;
    virtual void FrameOval(const Rect& rect) = 0;
    // The outline of the rectangle inset by one pixel on every side.
    virtual void FrameRect(const Rect& rect) = 0;
    // 0: the 8-point font, 1: the 7-point font, other indices keep the font; then SetForeColor.
    virtual void SetFont(int fontIndex, const RGBColor& colour) = 0;
    // Text with its baseline at the pen position.
    virtual void DrawString(const char* text) = 0;
    virtual void DrawTextInRect(const char* text, const Rect& rect) = 0;
    virtual std::int32_t GetStringWidth(const char* text) = 0;
    virtual void DrawPicture(std::uint16_t bitmapId, const Rect& rect) = 0;
    virtual void ResetColors() = 0;
    virtual void CopyBits(DrawContext& source, const Rect& sourceRect, const Point& destination, bool resetColours) = 0;
    // Where the mask is black the source replaces the destination; where it is white the
    // destination stays.
    virtual void CopyBitsMasked(DrawContext& source, const Rect& sourceRect, DrawContext& mask, const Point& maskOrigin,
                                const Point& destination) = 0;
    virtual void GetPixel(const Point& p, RGBColor& colour) = 0;
    virtual void GetUpdateRect(Rect& rect) = 0;
    virtual bool IsControlDown() = 0;
    virtual bool IsShiftDown() = 0;
    virtual bool IsControlShiftDown() = 0;
    virtual bool IsExtraModifierDown() = 0;
    virtual void SetMouseCapturer(MouseCapturer* capturer) = 0;
    virtual void ReleaseMouseCapturer() = 0;
    virtual void ValidateRect(const Rect& rect) = 0;
    virtual void InvalidateRect(const Rect& rect) = 0;

    virtual void AddOverlay(const void* id, const Rect& rect, std::int32_t z);
    virtual void RemoveOverlay(const void* id);
    virtual void SetOverlayDisabled(const void* id, bool disabled);
    virtual void ClearOverlays();

    // The whole file chosen in the open dialog as a buffer the caller deletes with delete[],
    // or null.
    virtual char* OpenSettingsFile(const std::string& extension, std::size_t& length) = 0;
    virtual void SaveSettingsFile(const char* data, std::size_t length, const std::string& defaultName,
                                  const std::string& extension) = 0;
    // Takes ownership of user.
    virtual void OpenTextEditDialog(const Rect& area, const std::string& text, TextEditDialogUser* user) = 0;
    virtual void SetClipRect(const Rect& rect) = 0;
    // The rectangle minus the origin.
    virtual void LocalToDevice(Rect& device, const Rect& local) = 0;
    // A new region owned by the caller; throws std::bad_alloc when none can be made.
    virtual Region* CreateRegion() = 0;
    // Device coordinates; the context copies the region.
    virtual void SetClipRegion(const Region& region) = 0;
    // A settings-file dialog still open ends as cancelled, its caller running on to its end, before
    // the editor that waits on it is taken down. Nothing where dialogs end before control returns.
    virtual void EndSettingsFileDialogs() {}

    // The clip frames draw with: rect (logical) minus every active overlay area, within the bounds.
    void ClipToRectOutsideOverlays(const Rect& rect);

    const std::vector<OverlayEntry>& GetOverlays() const { return mOverlays; }
    const Region* GetOverlayRegion() const { return mOverlayRegion; }

private:
    void RebuildOverlayRegion();

    std::vector<OverlayEntry> mOverlays; // ascending z; equal z in the order added
    Region* mOverlayRegion = nullptr;    // null while there are no overlays
};
