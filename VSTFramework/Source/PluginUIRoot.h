#pragma once
// The host-independent root of one open editor of one plug-in instance. A host binding derives
// from it and supplies the window context, pictures and offscreen surfaces; the root owns the
// frame tree, the window context, the back buffer and the shared pictures, and is the single entry
// through which paint, mouse, activation and idle events reach the frames.
//
// ReportError is the one error reporter of the framework: an error frame inside the open editor
// of the core, otherwise the message box.
//
// Everything runs on the host's UI thread; nothing here locks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/CoreFramework/Drawing/Point.h"
#include "VSTFramework/Source/CoreFramework/Drawing/Rect.h"
#include "VSTFramework/Source/ParameterHiliteRecord.h"
#include "VSTFramework/Source/PluginServicesClient.h"

class Frame;
class FrameOverlay;
class QRBPluginMetaClass;
class OGWorld;
class PluginCore;
class TextEditDialogUser;

class PluginUIRoot : public DrawContext::MouseCapturer, public PluginServicesClient {
public:
    // Opened by the bindings around every call into the root. While one is open, frames draw at
    // once; otherwise they are queued and drawn when the next flushing scope opens.
    class DrawingScope {
    public:
        DrawingScope(PluginUIRoot* root, bool flushInvalid);
        ~DrawingScope();
        DrawingScope(const DrawingScope&) = delete;
        DrawingScope& operator=(const DrawingScope&) = delete;

    private:
        PluginUIRoot* mRoot;
    };
    // Drops the parameter registrations of destroyed frames.
    class HiliteFrameRemovalAgent;

    // Presses within this many ticks and pixels of the last one are double clicks.
    static constexpr std::int32_t kDoubleClickTicks = 15;
    static constexpr std::int32_t kDoubleClickDistance = 4;
    static constexpr std::uint32_t kRootFrameTag = 'mstr';

    // Severity 0 warning, 1 information, 2 error; errorCode 0 means none. Throws nothing.
    static void ReportError(PluginCore* core, const char* title, const char* text, long errorCode,
                            int severity) noexcept;

    // Closed until Open.
    PluginUIRoot(PluginCore* core, const Rect& bounds);
    PluginUIRoot(const PluginUIRoot&) = delete;
    PluginUIRoot& operator=(const PluginUIRoot&) = delete;

    // MouseCapturer: the window sends these while the root holds its capture (window points).
    void CaptureMouseMoved(const Point& where) override;
    void CaptureMouseUp(const Point& where) override;
    void CaptureIdle() override;

    virtual Frame* GetRootFrame();
    virtual bool GetUIFlag();
    virtual bool IsOpen();
    virtual bool IsDoubleClick();
    virtual void GetMousePosition(Point& where);
    virtual Rect GetBounds();
    virtual void GetWindowOrigin(Point& origin);
    virtual void SetContentFrame(Frame* frame);
    virtual Frame* GetContentFrame();
    virtual void ShowAboutFrame();
    // Window coordinates.
    virtual void MouseDown(int x, int y);
    virtual void MouseUp(int x, int y);
    // Due timers, then the queued messages.
    virtual void Idle();
    virtual void SetCapture(Frame* frame);
    virtual void ReleaseCapture();
    virtual Frame* GetCapture();
    // The window context owns the entry; the user is reached through a proxy.
    virtual void OpenTextEditDialog(const Rect& area, const std::string& text, TextEditDialogUser* user);
    // True makes buffered frames draw straight into the window unless they are always buffered.
    virtual bool DisablesOffscreenDrawing() = 0;
    // A new surface holding the bitmap resource.
    virtual OGWorld* CreatePicture(int resourceId) = 0;
    // A new surface of the rectangle's size.
    virtual OGWorld* CreateOffscreen(const Rect& rect) = 0;
    // area in window coordinates; null: everything.
    virtual void Paint(const Rect* area);
    // The host's idle: parameter sync, hover, timers, messages; nothing before the first Paint.
    virtual void HostIdle();
    virtual void OnCaptureStarted(Frame* frame);
    virtual void OnCaptureEnded(Frame* frame);
    virtual ~PluginUIRoot();
    virtual bool Open();
    virtual void Close();
    virtual void Activate(bool active);
    // The platform window context of this editor; the root owns it.
    virtual DrawContext* CreateWindowContext() = 0;
    // The corner marks of an ordinary frame's host highlight.
    virtual FrameOverlay* CreateDefaultHighlighter(std::int32_t index, std::int32_t colourIndex, std::int32_t style);

    PluginCore* GetCore() const { return mCore; }
    DrawContext* GetWindowContext() const { return mWindowContext; }
    OGWorld* GetOffscreen() const { return mOffscreen; }
    Frame* GetAboutFrame() const { return mAboutFrame; }
    Frame* GetHoverFrame() const { return mHoverFrame; }
    bool HasPainted() const { return mPainted; }

    // Ctrl (the right mouse button counts as Ctrl) and Shift each read false while both are held.
    bool IsControlDown();
    bool IsShiftDown();
    bool IsControlShiftDown();
    bool IsExtraModifierDown();

    // Queues a frame for redraw unless it or an ancestor already is; its queued descendants go.
    void Invalidate(Frame* frame);
    void RemoveInvalid(Frame* frame);
    const std::vector<Frame*>& GetInvalidFrames() const { return mInvalidFrames; }
    bool IsDrawing() const { return mDrawingScopeDepth > 0; }

    // The back buffer grows to hold the buffered frame; it never shrinks.
    void EnsureOffscreen(Frame* frame);

    // The first overlay frame takes every press.
    void AddOverlayFrame(Frame* frame);
    void RemoveOverlayFrame(Frame* frame);
    const std::vector<Frame*>& GetOverlayFrames() const { return mOverlayFrames; }

    // One shared surface per bitmap id, deleted at its last release.
    OGWorld* AcquirePicture(int resourceId);
    void ReleasePicture(OGWorld* picture);

    // Host highlights and touch: the frames that show a parameter (four-character id). An id
    // the meta class does not know changes nothing; kAllParameters unregisters them all.
    static constexpr std::uint32_t kAllParameters = 0xFFFFFFFFu;
    void RegisterParameterFrame(Frame* frame, std::uint32_t id, std::int32_t style, bool flag);
    void UnregisterParameterFrame(Frame* frame, std::uint32_t id);
    void SetParameterHilite(std::int32_t index, bool highlighted, std::int32_t colourIndex);
    // The parameter indices registered for a frame (empty when none).
    const std::vector<std::int32_t>& GetFrameParameters(Frame* frame) const;
    const std::vector<ParameterHiliteRecord>& GetHiliteRecords() const { return mHiliteRecords; }

    void ForgetHoverFrame(Frame* frame);
    void UpdateHover(Frame* frame, const Point& where);
    void TrackHover();

protected:
    PluginCore* mCore;
    Rect mBounds;
    Frame* mHoverFrame = nullptr;
    std::int32_t mLastDownTick = 0;
    Point mLastDownPoint{0, 0};
    Point mLastHoverPoint{-1, -1};
    bool mDoubleClick = false;
    Frame* mRootFrame = nullptr;
    bool mUIFlag = false;
    bool mOpen = false;
    DrawContext* mWindowContext = nullptr;
    Frame* mCaptureFrame = nullptr;
    Frame* mContentFrame = nullptr;
    Frame* mAboutFrame = nullptr;
    OGWorld* mOffscreen = nullptr;
    std::int32_t mDrawingScopeDepth = 0;
    std::vector<Frame*> mInvalidFrames;
    std::vector<Frame*> mOverlayFrames;
    struct CachedPicture {
        OGWorld* picture;
        std::int32_t useCount;
    };
    std::map<int, CachedPicture> mPictureCache;
    bool mPainted = false;
    HiliteFrameRemovalAgent* mHighlightAgent = nullptr;
    std::vector<ParameterHiliteRecord> mHiliteRecords;
    std::map<Frame*, std::vector<std::int32_t>> mFrameParameters;

private:
    void BuildEditor();
    void TearDown() noexcept;
    // The target of a press or of hover tracking at a window point.
    Frame* FrameAt(const Point& where);
    // Sends a frame an event at a window point, converted to its local coordinates.
    static void SendLocal(Frame* frame, int kind, const Point& where);
    // One cleared record per parameter record of the module.
    void ResetHiliteRecords(QRBPluginMetaClass* metaClass);
    // A destroyed frame: its registrations go, its display is not touched.
    void ForgetParameterFrame(Frame* frame);
    void RemoveRegistrations(Frame* frame, std::int32_t index);
    // Shows or takes away one parameter's highlight on a frame.
    void ShowHilite(Frame* frame, std::uint32_t id, bool highlighted, std::int32_t colourIndex);
    // Corner marks, or none, for what the frame's parameters show now.
    void UpdateFrameMarks(Frame* frame);
};
