// Opening and closing the editor, the content and about frames, painting, activation, drawing
// scopes, the redraw queue, the back buffer and the shared pictures. The mouse and the idle passes
// are in PluginUIRootInput.cpp, the error reporter in PluginUIRootErrors.cpp.
#include "VSTFramework/Source/PluginUIRoot.h"

#include <algorithm>
#include <climits>
#include <new>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUserProxy.h"
#include "VSTFramework/Source/HiliteFrameRemovalAgent.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

constexpr const char* kCannotOpen = "Cannot open editor window.";
constexpr const char* kNoMemory = "There is insufficient memory available.";
constexpr const char* kUnknownHas = "An unknown error has occurred.";
constexpr const char* kUnknownOccurred = "An unknown error occurred.";
constexpr const char* kAnError = "An error occurred.";

} // namespace

// ---- drawing scope ----

PluginUIRoot::DrawingScope::DrawingScope(PluginUIRoot* root, bool flushInvalid) : mRoot(root) {
    // A depth, not a flag, so that nested scopes keep IsDrawing true until the outermost one
    // closes.
    if (mRoot->mDrawingScopeDepth < INT32_MAX)
        ++mRoot->mDrawingScopeDepth;
    if (!flushInvalid)
        return;
    try {
        // Each frame leaves the queue before its Redraw, and the loop holds no iterator across
        // that call. A Redraw may therefore queue or remove frames, and a frame whose Redraw
        // throws is not tried again by the next scope.
        while (!mRoot->mInvalidFrames.empty()) {
            Frame* frame = mRoot->mInvalidFrames.front();
            mRoot->mInvalidFrames.erase(mRoot->mInvalidFrames.begin());
            frame->Redraw(nullptr, true);
        }
    } catch (...) {
        // No destructor runs for a scope that failed to open.
        if (mRoot->mDrawingScopeDepth > 0)
            --mRoot->mDrawingScopeDepth;
        throw;
    }
}

PluginUIRoot::DrawingScope::~DrawingScope() {
    if (mRoot->mDrawingScopeDepth > 0)
        --mRoot->mDrawingScopeDepth;
}

// ---- life ----

PluginUIRoot::PluginUIRoot(PluginCore* core, const Rect& bounds)
    : PluginServicesClient(core), mCore(core), mBounds(bounds) {}

PluginUIRoot::~PluginUIRoot() {
    // A binding that deletes an open editor without closing it must not leave the core holding it.
    if (mOpen)
        PluginUIRoot::Close();
    // After a Close this is null. It is still set when an Open failed, since TearDown keeps the
    // agent for the next try.
    delete mHighlightAgent;
    delete mWindowContext;
    delete mOffscreen;
    mPictureCache.clear();
}

// True also when the editor was already open, in which case nothing is rebuilt. A failure is
// reported here and never thrown to the caller.
bool PluginUIRoot::Open() {
    if (mOpen)
        return true;
    if (!mCore)
        return false;
    try {
        BuildEditor();
        return true;
    } catch (const std::bad_alloc&) {
        // mOpen is still false here, so ReportError puts no error frame into the half-built tree
        // and shows the message box instead.
        TearDown();
        ReportError(mCore, kCannotOpen, kNoMemory, 0, 2);
    } catch (...) {
        TearDown();
        ReportError(mCore, kCannotOpen, kUnknownHas, 0, 2);
    }
    return false;
}

void PluginUIRoot::BuildEditor() {
    if (!mHighlightAgent)
        mHighlightAgent = new HiliteFrameRemovalAgent(GetServices(), this);
    // The editor's controls are set up from the model: nothing of that goes to the host.
    InternalChangeGuard internal(*mCore);
    MetaClassHolder metaClass;
    // Must come before CreateEditor: RegisterParameterFrame ignores an index outside
    // mHiliteRecords, so controls that register while they are built would be lost against an
    // empty list. It also clears the highlights of the previous opening.
    ResetHiliteRecords(metaClass.GetMetaClass());
    mCore->SetEditor(this);
    mWindowContext = CreateWindowContext();
    Point origin{0, 0};
    GetWindowOrigin(origin);
    mRootFrame = new Frame(this, origin.x, origin.y, ToInt16(mBounds.right - mBounds.left),
                           ToInt16(mBounds.bottom - mBounds.top), 0, kRootFrameTag);
    // Hidden while CreateEditor fills the tree, then shown and activated once the content is in
    // place.
    mRootFrame->SetVisible(false, true);
    SetContentFrame(mCore->CreateEditor(this));
    mRootFrame->SetVisible(true, true);
    mRootFrame->SetActive(true);
    // Set only when everything above has succeeded. Until then Paint, Activate, MouseDown and
    // HostIdle return at once, and a throw leaves an object that Open can build again.
    mOpen = true;
    // The first paint draws everything.
    mInvalidFrames.clear();
}

// Works from any stage of BuildEditor, since what was not yet made is null. The member pointers
// are cleared before the tree is deleted, so a frame destructor that calls back finds no capture,
// hover, content or root frame. The window context and the core's link to the editor outlive the
// frames.
void PluginUIRoot::TearDown() noexcept {
    mCaptureFrame = mHoverFrame = mContentFrame = nullptr;
    Frame* rootFrame = mRootFrame;
    mRootFrame = nullptr;
    delete rootFrame;
    mAboutFrame = nullptr;
    // Cleared after the tree, so that entries added while frames were being destroyed go too.
    mInvalidFrames.clear();
    mOverlayFrames.clear();
    delete mWindowContext;
    mWindowContext = nullptr;
    if (mCore)
        mCore->SetEditor(nullptr);
}

void PluginUIRoot::Close() {
    if (!mOpen)
        return;
    // Ending the dialogs can lead back into Close, so mOpen is tested again before anything is
    // deleted.
    if (mWindowContext)
        mWindowContext->EndSettingsFileDialogs();
    if (!mOpen)
        return;
    // Cleared first, so that a nested Close or an event arriving during the teardown returns
    // early.
    mOpen = false;
    // Frame destructors catch what their subscribers throw; whatever else fails, the core
    // forgets the editor.
    TearDown();
    // The agent goes after the frames, because it drops their registrations as they are destroyed.
    // The back buffer is kept for a later Open and goes with the root.
    delete mHighlightAgent;
    mHighlightAgent = nullptr;
    mFrameParameters.clear();
}

// ---- content ----

void PluginUIRoot::SetContentFrame(Frame* frame) {
    // The old content is only hidden, not deleted, so it can be set again later. A null frame
    // leaves the editor without content.
    if (mContentFrame)
        mContentFrame->SetVisible(false, true);
    mContentFrame = frame;
    if (mContentFrame) {
        mContentFrame->SetVisible(true, true);
        mContentFrame->Redraw(nullptr, true);
    }
}

Frame* PluginUIRoot::GetContentFrame() { return mContentFrame; }

void PluginUIRoot::ShowAboutFrame() {
    // Made at the first request and then reused until TearDown. If the core makes none, the
    // present content stays and the next call asks again.
    if (!mAboutFrame && mCore)
        mAboutFrame = mCore->CreateAboutFrame(this, mContentFrame);
    if (mAboutFrame)
        SetContentFrame(mAboutFrame);
}

// ---- painting and activation ----

void PluginUIRoot::Paint(const Rect* area) {
    if (!mOpen)
        return;
    try {
        // Set before the redraw, so that HostIdle starts working even if this first paint fails.
        mPainted = true;
        mRootFrame->Redraw(area, true);
    } catch (const std::bad_alloc&) {
        ReportError(mCore, kCannotOpen, kNoMemory, 0, 2);
    } catch (...) {
        ReportError(mCore, kUnknownOccurred, "", 0, 2);
    }
}

void PluginUIRoot::Activate(bool active) {
    if (!mOpen)
        return;
    try {
        mRootFrame->SetActive(active);
        if (!active && mWindowContext)
            mWindowContext->HideHoverHelp();
        // Both activation and deactivation end a drag: without a capture frame CaptureMouseUp
        // returns early and CaptureMouseMoved only runs the idle work.
        mCaptureFrame = nullptr;
    } catch (const std::bad_alloc&) {
        ReportError(mCore, kAnError, kNoMemory, 0, 2);
    } catch (...) {
        ReportError(mCore, kUnknownHas, "", 0, 2);
    }
}

// ---- simple answers ----

Frame* PluginUIRoot::GetRootFrame() { return mRootFrame; }
bool PluginUIRoot::GetUIFlag() { return mUIFlag; }
bool PluginUIRoot::IsOpen() { return mOpen; }
bool PluginUIRoot::IsDoubleClick() { return mDoubleClick; }
Rect PluginUIRoot::GetBounds() { return mBounds; }
void PluginUIRoot::GetWindowOrigin(Point& origin) { origin = Point{0, 0}; }

void PluginUIRoot::GetMousePosition(Point& where) {
    if (mWindowContext)
        mWindowContext->GetMousePosition(where);
    else
        where = Point{0, 0};
}

// Without a window context, as before Open and after Close, these modifier queries read false.
bool PluginUIRoot::IsControlDown() { return mWindowContext && mWindowContext->IsControlDown(); }
bool PluginUIRoot::IsShiftDown() { return mWindowContext && mWindowContext->IsShiftDown(); }
bool PluginUIRoot::IsControlShiftDown() { return mWindowContext && mWindowContext->IsControlShiftDown(); }
bool PluginUIRoot::IsExtraModifierDown() { return mWindowContext && mWindowContext->IsExtraModifierDown(); }

void PluginUIRoot::OpenTextEditDialog(const Rect& area, const std::string& text, TextEditDialogUser* user) {
    if (!mWindowContext)
        return;
    mWindowContext->OpenTextEditDialog(area, text, new TextEditDialogUserProxy(user));
}

// ---- redraw queue and overlay frames ----

void PluginUIRoot::Invalidate(Frame* frame) {
    // Keeps the queue free of frames that lie inside one another, so nothing is drawn twice. With
    // a child queued, queuing its parent replaces the child; queuing the child again then changes
    // nothing.
    for (Frame* queued : mInvalidFrames)
        if (queued->Contains(frame))
            return;
    mInvalidFrames.erase(std::remove_if(mInvalidFrames.begin(), mInvalidFrames.end(),
                                        [frame](Frame* queued) { return frame->Contains(queued); }),
                         mInvalidFrames.end());
    mInvalidFrames.push_back(frame);
}

void PluginUIRoot::RemoveInvalid(Frame* frame) {
    mInvalidFrames.erase(std::remove(mInvalidFrames.begin(), mInvalidFrames.end(), frame), mInvalidFrames.end());
}

void PluginUIRoot::AddOverlayFrame(Frame* frame) {
    // A second add keeps the frame's first place. FrameAt takes the front, so the earliest added
    // frame still listed stays the target.
    if (std::find(mOverlayFrames.begin(), mOverlayFrames.end(), frame) == mOverlayFrames.end())
        mOverlayFrames.push_back(frame);
}

void PluginUIRoot::RemoveOverlayFrame(Frame* frame) {
    mOverlayFrames.erase(std::remove(mOverlayFrames.begin(), mOverlayFrames.end(), frame), mOverlayFrames.end());
}

// ---- back buffer and pictures ----

void PluginUIRoot::EnsureOffscreen(Frame* frame) {
    const std::int32_t width = frame->GetWidth();
    const std::int32_t height = frame->GetHeight();
    if (!mOffscreen) {
        mOffscreen = CreateOffscreen(Rect{0, 0, width, height});
        return;
    }
    Rect current;
    mOffscreen->GetBounds(current);
    if (current.Width() >= width && current.Height() >= height)
        return;
    // Width and height grow separately: a 300 by 200 buffer asked to hold a 200 by 250 frame
    // becomes 300 by 250.
    mOffscreen->Resize(Rect{current.left, current.top, current.left + std::max(current.Width(), width),
                            current.top + std::max(current.Height(), height)});
}

OGWorld* PluginUIRoot::AcquirePicture(int resourceId) {
    auto found = mPictureCache.find(resourceId);
    if (found == mPictureCache.end()) {
        // The entry is made before the surface, so a failing map insertion cannot leak one. If
        // CreatePicture throws, the entry is erased again, or the next caller would be handed its
        // null surface.
        found = mPictureCache.emplace(resourceId, CachedPicture{nullptr, 0}).first;
        try {
            found->second.picture = CreatePicture(resourceId);
        } catch (...) {
            mPictureCache.erase(found);
            throw;
        }
    }
    ++found->second.useCount;
    return found->second.picture;
}

void PluginUIRoot::ReleasePicture(OGWorld* picture) {
    // Callers hold only the surface, so it is searched by pointer; one that is not in the cache is
    // ignored. Two acquires of one id need two releases before the surface is deleted.
    for (auto entry = mPictureCache.begin(); entry != mPictureCache.end(); ++entry) {
        if (entry->second.picture != picture)
            continue;
        if (--entry->second.useCount <= 0) {
            delete entry->second.picture;
            mPictureCache.erase(entry);
        }
        return;
    }
}
