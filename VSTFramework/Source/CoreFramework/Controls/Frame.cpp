// Construction, destruction, geometry, layout, visibility and the mouse. Drawing is in
// FrameDrawing.cpp.
#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"

#include <algorithm>

#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/CoreFramework/Drawing/FrameOverlay.h"
#include "VSTFramework/Source/PluginUIRoot.h"

Frame::Frame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::uint32_t flags, std::uint32_t tag)
    : mFlags(flags), mRoot(parent->mRoot), mX(x), mY(y), mWidth(width), mHeight(height), mTag(tag), mParent(parent) {
    mX += ToInt16(parent->mChildOffset.x);
    mY += ToInt16(parent->mChildOffset.y);
    Construct();
}

Frame::Frame(PluginUIRoot* root, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::uint32_t flags, std::uint32_t tag)
    : mFlags(flags), mRoot(root), mX(x), mY(y), mWidth(width), mHeight(height), mTag(tag), mParent(nullptr) {
    Construct();
}

// Shared by both constructors. Virtual calls made from here reach Frame's own versions, so a
// derived class's OnActiveChanged or UpdateWindowRect does not run during construction.
void Frame::Construct() {
    mContext = mRoot->GetWindowContext();
    // Must come before the buffer is requested, so that a frame which lost the flag asks for none.
    if (mRoot->DisablesOffscreenDrawing() && !(mFlags & kAlwaysBuffered))
        mFlags &= ~static_cast<std::uint32_t>(kBuffered);
    mBounds = Rect{0, 0, mWidth, mHeight};
    if (mFlags & kBuffered)
        mRoot->EnsureOffscreen(this);
    try {
        mVisible = mEnabled = true;
        SetActive(mParent ? mParent->mActive : mRoot->GetUIFlag());
        if (mParent)
            ComputeMargins();
        UpdateWindowRect();
        mMsgClassId = mRoot->GetMessagingServer()->CreateMsgClass(static_cast<std::int32_t>(mTag));
        if (mParent)
            mParent->mChildren.push_back(this);
        if (IsVisible())
            mRoot->Invalidate(this);
        // Shown means visible along with every ancestor; the parent's mShown already sums up those
        // above it.
        mShown = mVisible && (!mParent || mParent->mShown);
        ComputeVisibleRect();
        if (IsOverlayFrame() && mShown) {
            if (mContext)
                mContext->AddOverlay(this, mWindowRect, OverlayLevel());
            mRoot->AddOverlayFrame(this);
        }
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the registrations have to
        // be taken back by hand.
        UndoConstruction();
        throw;
    }
}

// May run after any step of Construct's try block: erasing an absent sibling does nothing, and a
// null class id skips the last step.
void Frame::UndoConstruction() noexcept {
    RemoveOverlayArea();
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    mRoot->RemoveInvalid(this);
    if (mMsgClassId) {
        try {
            mRoot->GetMessagingServer()->DestroyMsgClass(mMsgClassId);
        } catch (...) {
        }
    }
}

// The order matters. Subscribers hear of the destruction while the message class still exists, but
// the derived parts are already gone, so they may use the pointer only as a plain Frame. The root
// must outlive its frames.
Frame::~Frame() {
    MessagingServer* server = nullptr;
    try {
        server = mRoot->GetMessagingServer();
        server->Deliver(mMsgClassId, kMsgDestroyed, 0, reinterpret_cast<MsgWord>(this));
    } catch (...) {
        // A subscriber's failure must not keep the frame alive.
    }
    RemoveOverlayArea();
    if (mRoot->GetCapture() == this) {
        mRoot->OnCaptureEnded(this);
        mRoot->ReleaseCapture();
    }
    mRoot->ForgetHoverFrame(this);
    // Each child's destructor erases itself from mChildren, so the loop takes the front until none
    // is left instead of iterating.
    while (!mChildren.empty())
        delete mChildren.front();
    if (server) {
        try {
            server->DestroyMsgClass(mMsgClassId);
        } catch (...) {
        }
    }
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (mVisible)
            mRoot->Invalidate(mParent);
    }
    // Drops this frame from the redraw queue, so that the root keeps no pointer to it there.
    mRoot->RemoveInvalid(this);
    delete mOverlay;
}

std::int32_t Frame::OverlayLevel() const {
    return ((mFlags & kOverlayLevel1) ? 1 : 0) + ((mFlags & kOverlayLevel2) ? 2 : 0);
}

// Called from the destructor, so failures are swallowed, and the root forgets the frame even when
// the context's call throws.
void Frame::RemoveOverlayArea() noexcept {
    if (!IsOverlayFrame())
        return;
    try {
        if (mContext)
            mContext->RemoveOverlay(this);
    } catch (...) {
    }
    mRoot->RemoveOverlayFrame(this);
}

MsgClassId Frame::GetMsgClassId() { return mMsgClassId; }

// Climbs from the given frame to the root. A frame contains itself; null gives false.
bool Frame::Contains(const Frame* frame) const {
    for (; frame; frame = frame->mParent)
        if (frame == this)
            return true;
    return false;
}

template <typename F>
void Frame::ForEachDescendant(F&& f) {
    for (Frame* child : mChildren) {
        f(child);
        child->ForEachDescendant(f);
    }
}

// ---- geometry ----

void Frame::ComputeMargins() {
    mMargins.left = mX;
    mMargins.top = mY;
    mMargins.right = mParent->mWidth - mX - mWidth;
    mMargins.bottom = mParent->mHeight - mY - mHeight;
}

const Rect* Frame::UpdateWindowRect() {
    const Point origin = LocalToWindow(0, 0);
    mWindowRect = mBounds;
    mWindowRect.Offset(origin.x, origin.y);
    return &mWindowRect;
}

// Clips the frame by every ancestor and stores the rest in local coordinates. At x -10 and width
// 50 in a parent 30 wide, local columns 10 to 39 remain.
void Frame::ComputeVisibleRect() {
    Rect visible = LocalToWindow(mBounds);
    for (const Frame* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
        visible = IntersectRects(visible, ancestor->LocalToWindow(ancestor->mBounds));
    mVisibleRect = visible.IsEmpty() ? Rect::Zero() : WindowToLocal(visible);
}

// Adds up the positions as 32-bit values along the parent chain, the root frame's own included,
// and narrows only the sum.
Point Frame::LocalToWindow(std::int32_t x, std::int32_t y) const {
    for (const Frame* f = this; f; f = f->mParent) {
        x += f->mX;
        y += f->mY;
    }
    return Point{ToInt16(x), ToInt16(y)};
}

Point Frame::WindowToLocal(std::int32_t x, std::int32_t y) const {
    for (const Frame* f = this; f; f = f->mParent) {
        x -= f->mX;
        y -= f->mY;
    }
    return Point{ToInt16(x), ToInt16(y)};
}

Rect Frame::LocalToWindow(const Rect& local) const {
    const Point origin = LocalToWindow(0, 0);
    Rect r = local;
    r.Offset(origin.x, origin.y);
    return r;
}

Rect Frame::WindowToLocal(const Rect& window) const {
    const Point origin = LocalToWindow(0, 0);
    Rect r = window;
    r.OffsetNegated(origin);
    return r;
}

void Frame::SetPosition(std::int32_t x, std::int32_t y) {
    OnWillMove();
    ForEachDescendant([](Frame* f) { f->OnWillMove(); });
    // Queued here while the old rectangle still stands, and again below once the new one is set.
    mRoot->Invalidate(this);
    mX = x;
    mY = y;
    if (mParent)
        ComputeMargins();
    UpdateWindowRect();
    // Window and visible rectangles are cached in every frame and depend on all ancestors, so the
    // whole subtree has to be recomputed.
    ForEachDescendant([](Frame* f) { f->UpdateWindowRect(); });
    ComputeVisibleRect();
    ForEachDescendant([](Frame* f) { f->ComputeVisibleRect(); });
    mRoot->Invalidate(this);
    OnMoved();
    ForEachDescendant([](Frame* f) { f->OnMoved(); });
}

// The children's margins still describe the old size when LayoutChildren runs, and that is what
// lets anchored children keep their distances. Do not recompute them before that call.
void Frame::SetSize(std::int32_t width, std::int32_t height, bool redraw) {
    if (redraw)
        mRoot->Invalidate(this);
    mWidth = width;
    mHeight = height;
    mBounds = Rect{0, 0, width, height};
    UpdateWindowRect();
    ForEachDescendant([](Frame* f) { f->UpdateWindowRect(); });
    if (mParent)
        ComputeMargins();
    if (mFlags & kBuffered)
        mRoot->EnsureOffscreen(this);
    if (redraw)
        mRoot->Invalidate(this);
    ComputeVisibleRect();
    ForEachDescendant([](Frame* f) { f->ComputeVisibleRect(); });
    LayoutChildren(redraw);
    OnResized();
}

void Frame::SetBounds(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool redraw) {
    SetPosition(x, y);
    SetSize(width, height, redraw);
}

void Frame::LayoutChildren(bool redraw) {
    // A copy: a child's hooks may add frames.
    const std::vector<Frame*> children = mChildren;
    for (Frame* child : children) {
        const std::uint32_t anchors = child->mFlags & kAnchorMask;
        if (!anchors)
            continue;
        const Margins& m = child->mMargins;
        std::int32_t x = child->mX, y = child->mY, width = child->mWidth, height = child->mHeight;
        if (anchors & kAnchorLeft)
            x = m.left;
        if (anchors & kAnchorTop)
            y = m.top;
        // Say the parent grows from 200 to 300 and a child has x 20, width 50 and right margin
        // 130. The edge is 170: anchored right only, the child moves to x 120 and keeps width 50;
        // anchored on both sides, it stays at x 20 and widens to 150.
        if (anchors & kAnchorRight) {
            const std::int32_t edge = ToInt16(mWidth - m.right);
            if (!(anchors & kAnchorLeft))
                x = edge - width;
            width = edge - x;
        }
        if (anchors & kAnchorBottom) {
            const std::int32_t edge = ToInt16(mHeight - m.bottom);
            if (!(anchors & kAnchorTop))
                y = edge - height;
            height = edge - y;
        }
        child->SetBounds(x, y, width, height, redraw);
    }
}

// ---- states ----

void Frame::UpdateShown() {
    // Reads the parent's mShown, so the parent must be updated first. The overlay area is touched
    // only when the state really changes.
    const bool shown = mVisible && (!mParent || mParent->mShown);
    if (shown != mShown) {
        mShown = shown;
        UpdateOverlay();
    }
}

void Frame::SetVisible(bool visible, bool withoutRedraw) {
    mVisible = visible;
    if (mHoverHelpOn && mHovered && mContext) {
        if (visible)
            mContext->ShowHoverHelp(mHoverHelpId);
        else
            mContext->HideHoverHelp();
    }
    if (!withoutRedraw)
        mRoot->Invalidate(this);
    // Descendants keep their own mVisible; only their derived mShown follows, so showing the frame
    // again restores the earlier picture.
    UpdateShown();
    ForEachDescendant([](Frame* f) { f->UpdateShown(); });
}

void Frame::UpdateOverlay() {
    if (!IsOverlayFrame())
        return;
    if (mShown) {
        if (mContext)
            mContext->AddOverlay(this, mWindowRect, OverlayLevel());
        mRoot->AddOverlayFrame(this);
    } else {
        RemoveOverlayArea();
    }
}

bool Frame::IsVisible() { return mVisible; }

// Unlike visibility, this overwrites the state of the whole subtree: enabling a parent also
// enables a child that had been disabled on its own.
void Frame::SetEnabled(bool enabled) {
    mEnabled = enabled;
    for (Frame* child : mChildren)
        child->SetEnabled(enabled);
    Redraw(nullptr, true);
}

std::uint32_t Frame::GetTag() { return mTag; }

// The id is stored even if nothing can be shown yet; a later enter event then shows it.
void Frame::SetHoverHelp(std::int16_t helpId, bool showNow) {
    mHoverHelpId = helpId;
    mHoverHelpOn = true;
    if (mActive && (mHovered || showNow) && mContext)
        mContext->ShowHoverHelp(helpId);
}

void Frame::ClearHoverHelp() {
    if (mHovered && mHoverHelpOn && mContext)
        mContext->HideHoverHelp();
    mHoverHelpOn = false;
}

// The frame's own hook runs before its children change state.
void Frame::SetActive(bool active) {
    mActive = active;
    OnActiveChanged(active);
    if (mFlags & kRedrawOnActivate)
        mRoot->Invalidate(this);
    for (Frame* child : mChildren)
        child->SetActive(active);
}

void Frame::Draw(DrawContext&, const Rect&) {}
void Frame::MouseEvent(int, std::int32_t, std::int32_t) {}
void Frame::OnActiveChanged(bool) {}
void Frame::OnResized() {}
void Frame::OnWillMove() {}
void Frame::OnMoved() {}
void Frame::OnAfterBlit() {}

// ---- mouse ----

Frame* Frame::FindFrameAt(const Point& where, bool onlyVisible) {
    // The left column and the top row count as outside.
    if (!(mWindowRect.left < where.x && where.x < mWindowRect.right && mWindowRect.top < where.y &&
          where.y < mWindowRect.bottom))
        return nullptr;
    if (onlyVisible && !IsVisible())
        return nullptr;
    // Children are tried in the order they were added, and the first hit wins over later siblings
    // and over this frame. The recursion passes true, so onlyVisible false admits a hidden
    // starting frame but still no hidden children.
    for (Frame* child : mChildren) {
        if (onlyVisible && !child->IsVisible())
            continue;
        if (Frame* hit = child->FindFrameAt(where, true))
            return hit;
    }
    return this;
}

void Frame::DispatchMouseEvent(int kind, const Point& where) {
    // Hover state is tracked before the enabled check, so it stays right for disabled frames too.
    if (kind == kMouseEnter) {
        mHovered = true;
        if (mEnabled && mActive && mHoverHelpOn && mVisible && mContext)
            mContext->ShowHoverHelp(mHoverHelpId);
    } else if (kind == kMouseLeave) {
        mHovered = false;
        if (mHoverHelpOn && mVisible && mContext)
            mContext->HideHoverHelp();
    }
    // Subscribers get a pointer to this local copy, valid only during the delivery.
    Point local = where;
    if (mEnabled) {
        // The handler must not delete the frame, because its root and message class are used right
        // after. ErrorFrame defers its deletion to a timer for this reason.
        MouseEvent(kind, local.x, local.y);
        mRoot->GetMessagingServer()->Deliver(mMsgClassId, static_cast<MsgCode>(kind), 0,
                                             reinterpret_cast<MsgWord>(&local));
    } else if (kind == kMousePress) {
        mRoot->GetMessagingServer()->Deliver(mMsgClassId, kMsgDisabledPress, 0, reinterpret_cast<MsgWord>(&local));
    }
}

void Frame::Invalidate() { mRoot->Invalidate(this); }

void Frame::CaptureMouse() {
    mRoot->OnCaptureStarted(this);
    mRoot->SetCapture(this);
}

// Does nothing unless this frame holds the capture, so it cannot end another frame's drag.
void Frame::ReleaseMouse() {
    if (mRoot->GetCapture() != this)
        return;
    mRoot->OnCaptureEnded(this);
    mRoot->ReleaseCapture();
}

// While attached, the overlay belongs to the frame, whose destructor deletes it. The old one is
// cleared before the first redraw so that it is no longer painted; passing null just detaches it.
FrameOverlay* Frame::SetOverlay(FrameOverlay* overlay) {
    FrameOverlay* previous = mOverlay;
    if (previous) {
        mOverlay = nullptr;
        Redraw(nullptr, true);
    }
    if (overlay) {
        mOverlay = overlay;
        Redraw(nullptr, true);
    }
    return previous;
}

// Ownership passes to the caller, and the redraw already runs without the overlay.
FrameOverlay* Frame::DetachOverlay() {
    FrameOverlay* previous = mOverlay;
    mOverlay = nullptr;
    if (previous)
        Redraw(nullptr, true);
    return previous;
}
