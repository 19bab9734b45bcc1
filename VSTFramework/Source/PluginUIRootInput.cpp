// The mouse, hover tracking, the capture and the idle passes of the editor root.
#include <cstdlib>
#include <new>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/PluginUIRoot.h"

namespace {

constexpr const char* kNoMemory = "There is insufficient memory available.";
constexpr const char* kUnknownOccurred = "An unknown error occurred.";
constexpr const char* kCannotClick = "Cannot handle mouse click.";

} // namespace

void PluginUIRoot::SendLocal(Frame* frame, int kind, const Point& where) {
    frame->DispatchMouseEvent(kind, frame->WindowToLocal(where.x, where.y));
}

// With an overlay present the point is not looked at: hover goes to the overlay as well as
// presses, and the frames beneath get neither.
Frame* PluginUIRoot::FrameAt(const Point& where) {
    if (!mOverlayFrames.empty())
        return mOverlayFrames.front();
    return mRootFrame ? mRootFrame->FindFrameAt(where, true) : nullptr;
}

void PluginUIRoot::MouseDown(int x, int y) {
    if (!mOpen)
        return;
    try {
        const std::int32_t now = static_cast<std::int32_t>(GetTicks());
        // A capture still held at a new press means its release never came. The frame gets one
        // now, so that its drag ends before the next press is handled.
        if (mCaptureFrame) {
            mCaptureFrame->DispatchMouseEvent(Frame::kMouseRelease, Point{0, 0});
            mCaptureFrame = nullptr;
        }
        const std::uint32_t sinceLastDown =
            TicksSince(static_cast<std::uint32_t>(mLastDownTick), static_cast<std::uint32_t>(now));
        // After a press at tick 100 on (50, 50), one at tick 110 on (53, 50) is a double click: 10
        // is below 15 and 3 is within 4. Exactly 15 ticks, or 5 pixels on either axis, is not.
        // Each press becomes the new reference, so a quick third press counts as double too.
        mDoubleClick = sinceLastDown < std::uint32_t(kDoubleClickTicks) &&
                       std::abs(x - mLastDownPoint.x) <= kDoubleClickDistance &&
                       std::abs(y - mLastDownPoint.y) <= kDoubleClickDistance;
        mLastDownTick = now;
        mLastDownPoint = Point{x, y};
        const Point where{x, y};
        if (Frame* target = FrameAt(where)) {
            // Before the press, so that the target has had its enter event and the frame left
            // behind its leave event.
            UpdateHover(target, where);
            SendLocal(target, Frame::kMousePress, where);
        }
        // Only when handling the press set a capture does the window start to send the moves and
        // the release to the root.
        if (mCaptureFrame && mWindowContext)
            mWindowContext->SetMouseCapturer(this);
    } catch (const std::bad_alloc&) {
        ReportError(mCore, kCannotClick, kNoMemory, 0, 2);
    } catch (...) {
        ReportError(mCore, kUnknownOccurred, "", 0, 2);
    }
}

// Releases arrive through the capture.
void PluginUIRoot::MouseUp(int, int) {}

void PluginUIRoot::CaptureMouseMoved(const Point& where) {
    if (mCaptureFrame)
        SendLocal(mCaptureFrame, Frame::kMouseMove, where);
    // Keeps timers and messages running during a drag.
    Idle();
}

void PluginUIRoot::CaptureMouseUp(const Point& where) {
    if (!mCaptureFrame)
        return;
    Frame* frame = mCaptureFrame;
    // Sent while the capture is still set, so the frame can see that it holds it.
    SendLocal(frame, Frame::kMouseRelease, where);
    mCaptureFrame = nullptr;
}

void PluginUIRoot::CaptureIdle() { Idle(); }

void PluginUIRoot::SetCapture(Frame* frame) { mCaptureFrame = frame; }

void PluginUIRoot::ReleaseCapture() {
    if (!mCaptureFrame)
        return;
    if (mWindowContext)
        mWindowContext->ReleaseMouseCapturer();
    mCaptureFrame = nullptr;
}

Frame* PluginUIRoot::GetCapture() { return mCaptureFrame; }

void PluginUIRoot::OnCaptureStarted(Frame*) {}
void PluginUIRoot::OnCaptureEnded(Frame*) {}

void PluginUIRoot::ForgetHoverFrame(Frame* frame) {
    if (mHoverFrame == frame)
        mHoverFrame = nullptr;
}

void PluginUIRoot::UpdateHover(Frame* frame, const Point& where) {
    if (frame == mHoverFrame) {
        if (frame && ((frame->GetFlags() & Frame::kWantsHoverMoves) || frame == mCaptureFrame))
            SendLocal(frame, Frame::kMouseMove, where);
        return;
    }
    if (Frame* old = mHoverFrame) {
        // Cleared before the leave event, so that a handler leading back here does not send the
        // old frame a second one.
        mHoverFrame = nullptr;
        old->DispatchMouseEvent(Frame::kMouseLeave, Point{-1, -1});
    }
    mHoverFrame = frame;
    if (frame)
        SendLocal(frame, Frame::kMouseEnter, where);
}

void PluginUIRoot::TrackHover() {
    Point where{0, 0};
    GetMousePosition(where);
    // Nothing to do while the mouse rests; at the last press point MouseDown has already updated
    // the hover.
    if (where == mLastDownPoint || where == mLastHoverPoint)
        return;
    UpdateHover(FrameAt(where), where);
    mLastHoverPoint = where;
}

void PluginUIRoot::Idle() {
    // Timers first, so that messages they post go out in the same pass. Exceptions go to the
    // caller, whereas HostIdle reports them.
    GetTimerManager()->Tick();
    GetMessagingServer()->FlushQueue();
}

void PluginUIRoot::HostIdle() {
    if (!mOpen || !mPainted)
        return;
    try {
        mCore->SyncParametersToEditor();
        // During a drag the moves arrive through CaptureMouseMoved, so hover is left alone.
        if (!mCaptureFrame && mRootFrame && mRootFrame->IsActive())
            TrackHover();
        GetTimerManager()->Tick();
        GetMessagingServer()->FlushQueue();
    } catch (const std::bad_alloc&) {
        ReportError(mCore, kUnknownOccurred, kNoMemory, 0, 2);
    } catch (...) {
        ReportError(mCore, kUnknownOccurred, "", 0, 2);
    }
}
