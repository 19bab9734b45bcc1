// How a frame draws: straight into the window at its window position, or into the top-left corner
// of the root's back buffer and then copied to the window; children after their parent.
#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"

#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/CoreFramework/Drawing/FrameOverlay.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/OGWorld.h"

void Frame::Redraw(const Rect* area, bool areaIsLocal) {
    if (!mRoot->IsDrawing()) {
        mRoot->Invalidate(this);
        return;
    }
    if (!mVisible || !mShown || !mContext || mVisibleRect.IsEmpty())
        return;
    Rect local = area ? (areaIsLocal ? *area : WindowToLocal(*area)) : mBounds;
    local = IntersectRects(local, mVisibleRect);
    if (local.IsEmpty())
        return;
    if ((mFlags & kDrawnByParent) && !mInParentPass && mParent) {
        Rect inParent = local;
        inParent.Offset(mX, mY);
        mParent->Redraw(&inParent, true);
        return;
    }
    BeginFrameDraw(local);
    try {
        Draw(*mContext, local);
        if (mOverlay)
            mOverlay->Draw(*this, *mContext, local);
    } catch (...) {
        // The window context must not stay on the back buffer or with this overlay let through.
        EndFrameDraw(local);
        throw;
    }
    EndFrameDraw(local);

    const Rect window = LocalToWindow(local);
    // A copy: drawing may not change the tree, but a child's failure must leave the flag clear.
    const std::vector<Frame*> children = mChildren;
    for (Frame* child : children) {
        const Rect part = IntersectRects(window, child->mWindowRect);
        if (part.IsEmpty())
            continue;
        child->mInParentPass = true;
        try {
            child->Redraw(&part, false);
        } catch (...) {
            child->mInParentPass = false;
            throw;
        }
        child->mInParentPass = false;
    }
}

void Frame::BeginFrameDraw(const Rect& area) {
    DrawContext* window = mRoot->GetWindowContext();
    mContext = window;
    if (!window)
        return;
    if (IsOverlayFrame())
        window->SetOverlayDisabled(this, true);
    OGWorld* offscreen = mRoot->GetOffscreen();
    if ((mFlags & kBuffered) && offscreen) {
        mContext = offscreen;
        offscreen->SetOrigin(Point{0, 0});
        Rect all;
        offscreen->GetBounds(all);
        offscreen->ClipToRectOutsideOverlays(all);
        offscreen->BeginDraw();
        return;
    }
    window->BeginDraw();
    window->SetOrigin(Point{-ToInt16(mWindowRect.left), -ToInt16(mWindowRect.top)});
    window->ClipToRectOutsideOverlays(area);
}

void Frame::EndFrameDraw(const Rect& area) {
    OGWorld* offscreen = mRoot->GetOffscreen();
    DrawContext* window = mRoot->GetWindowContext();
    if ((mFlags & kBuffered) && offscreen && window) {
        offscreen->EndDraw();
        mContext = window;
        window->ResetColors();
        window->SetOrigin(Point{-ToInt16(mWindowRect.left), -ToInt16(mWindowRect.top)});
        window->ClipToRectOutsideOverlays(area);
        window->CopyBits(*offscreen, area, Point{area.left, area.top}, true);
        OnAfterBlit();
    }
    if (IsOverlayFrame() && window)
        window->SetOverlayDisabled(this, false);
    if (mContext) {
        mContext->SetOrigin(Point{0, 0});
        mContext->EndDraw();
    }
}
