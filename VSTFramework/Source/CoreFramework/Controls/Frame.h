#pragma once
// The base of everything drawn in the editor: a rectangle placed relative to its parent that owns
// its children, with visibility, enabled and active states, hover help, an optional decoration,
// its own message class (mouse events and its destruction are announced there) and the drawing
// protocol that goes straight into the window or through the root's back buffer.
//
// Messages on the frame's class (a = 0): 0 press, 1 release, 2 enter, 3 leave, 4 move or drag
// (b = pointer to the frame-local Point), 5 press on a disabled frame (b = pointer to the Point),
// 6 destroyed (b = the frame).
#include <cstdint>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/CoreFramework/Drawing/Point.h"
#include "VSTFramework/Source/CoreFramework/Drawing/Rect.h"

class DrawContext;
class FrameOverlay;
class PluginUIRoot;

class Frame {
public:
    enum Flags : std::uint32_t {
        // Layout anchors: keep that margin to the parent's edge when the parent is resized.
        kAnchorLeft = 0x1,
        kAnchorTop = 0x2,
        kAnchorRight = 0x4,
        kAnchorBottom = 0x8,
        kAnchorMask = 0xF,
        // Move events while the mouse hovers without a capture.
        kWantsHoverMoves = 0x10,
        // SetActive queues a redraw.
        kRedrawOnActivate = 0x20,
        // A direct redraw asks the parent to redraw that area.
        kDrawnByParent = 0x80,
        // Drawn into the root's back buffer, then copied to the window.
        kBuffered = 0x100,
        // Stays buffered even when the root disables offscreen drawing.
        kAlwaysBuffered = 0x200,
        // Overlay frame: its window rectangle is an overlay area of level 1, 2 (or 3 for both).
        kOverlayLevel1 = 0x1000,
        kOverlayLevel2 = 0x2000,
        kOverlayMask = 0x3000
    };

    enum MouseEventKind : int { kMousePress = 0, kMouseRelease = 1, kMouseEnter = 2, kMouseLeave = 3, kMouseMove = 4 };
    static constexpr MsgCode kMsgDisabledPress = 5;
    static constexpr MsgCode kMsgDestroyed = kMsgFrameDestroyed;

    struct Margins {
        std::int32_t left, top, right, bottom;
    };

    Frame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t flags,
          std::uint32_t tag);
    // A frame without parent: the root frame.
    Frame(PluginUIRoot* root, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
          std::uint32_t flags, std::uint32_t tag);
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    virtual ~Frame();
    virtual MsgClassId GetMsgClassId();
    // area in window coordinates unless areaIsLocal; null: the whole frame. Outside a drawing
    // scope the frame is only queued with the root.
    virtual void Redraw(const Rect* area, bool areaIsLocal);
    virtual void SetPosition(std::int32_t x, std::int32_t y);
    virtual void SetSize(std::int32_t width, std::int32_t height, bool redraw);
    virtual void SetBounds(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool redraw);
    virtual void SetVisible(bool visible, bool withoutRedraw);
    virtual void UpdateOverlay();
    virtual bool IsVisible();
    virtual void SetEnabled(bool enabled);
    virtual std::uint32_t GetTag();
    virtual void SetHoverHelp(std::int16_t helpId, bool showNow);
    virtual void ClearHoverHelp();
    // Local coordinates.
    virtual void Draw(DrawContext& context, const Rect& area);
    virtual void MouseEvent(int kind, std::int32_t x, std::int32_t y);
    virtual void OnActiveChanged(bool active);
    virtual void OnResized();
    virtual void OnWillMove();
    virtual void OnMoved();
    virtual void LayoutChildren(bool redraw);
    virtual void SetActive(bool active);
    // where in window coordinates.
    virtual Frame* FindFrameAt(const Point& where, bool onlyVisible);
    // where in local coordinates.
    virtual void DispatchMouseEvent(int kind, const Point& where);
    virtual void BeginFrameDraw(const Rect& area);
    virtual void EndFrameDraw(const Rect& area);
    virtual void OnAfterBlit();
    virtual const Rect* UpdateWindowRect();

    Point LocalToWindow(std::int32_t x, std::int32_t y) const;
    Point WindowToLocal(std::int32_t x, std::int32_t y) const;
    Rect LocalToWindow(const Rect& local) const;
    Rect WindowToLocal(const Rect& window) const;

    void Invalidate();
    void CaptureMouse();
    void ReleaseMouse();
    // Returns the previous decoration, which the caller then owns.
    FrameOverlay* SetOverlay(FrameOverlay* overlay);
    FrameOverlay* DetachOverlay();
    FrameOverlay* GetOverlay() const { return mOverlay; }
    void SetChildOffset(const Point& offset) { mChildOffset = offset; }

    std::uint32_t GetFlags() const { return mFlags; }
    PluginUIRoot* GetRoot() const { return mRoot; }
    Frame* GetParent() const { return mParent; }
    const Rect& GetWindowRect() const { return mWindowRect; }
    const Rect& GetLocalBounds() const { return mBounds; }
    const Rect& GetVisibleRect() const { return mVisibleRect; }
    Point GetPosition() const { return Point{mX, mY}; }
    Point GetSize() const { return Point{mWidth, mHeight}; }
    std::int32_t GetWidth() const { return mWidth; }
    std::int32_t GetHeight() const { return mHeight; }
    const Margins& GetMargins() const { return mMargins; }
    bool IsActive() const { return mActive; }
    bool IsEnabled() const { return mEnabled; }
    bool IsShown() const { return mShown; }
    bool IsHovered() const { return mHovered; }
    bool HasHoverHelp() const { return mHoverHelpOn; }
    std::int16_t GetHoverHelpId() const { return mHoverHelpId; }
    DrawContext* GetContext() const { return mContext; }
    const std::vector<Frame*>& GetChildren() const { return mChildren; }
    bool IsOverlayFrame() const { return (mFlags & kOverlayMask) != 0; }
    // Whether frame is this frame or lies below it.
    bool Contains(const Frame* frame) const;

protected:
    std::uint32_t mFlags;
    bool mInParentPass = false;
    std::vector<Frame*> mChildren;
    Point mChildOffset{0, 0};
    MsgClassId mMsgClassId = nullptr;
    PluginUIRoot* mRoot;
    Rect mWindowRect{0, 0, 0, 0};
    std::int32_t mX;
    std::int32_t mY;
    std::int32_t mWidth;
    std::int32_t mHeight;
    Rect mBounds{0, 0, 0, 0};
    Rect mVisibleRect{0, 0, 0, 0};
    Margins mMargins{0, 0, 0, 0};
    std::uint32_t mTag;
    bool mHovered = false;
    bool mActive = false;
    bool mEnabled = true;
    bool mVisible = true;
    bool mShown = false;
    std::int16_t mHoverHelpId = 0;
    bool mHoverHelpOn = false;
    DrawContext* mContext = nullptr;
    FrameOverlay* mOverlay = nullptr;
    Frame* mParent;

private:
    void Construct();
    // Takes back what a construction that failed half-way had registered.
    void UndoConstruction() noexcept;
    void ComputeMargins();
    void ComputeVisibleRect();
    void UpdateShown();
    std::int32_t OverlayLevel() const;
    void RemoveOverlayArea() noexcept;
    template <typename F>
    void ForEachDescendant(F&& f);
};
