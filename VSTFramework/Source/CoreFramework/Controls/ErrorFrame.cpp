/*
 * Builds a message box as a child of the editor's root frame, paints it, and deletes it after a
 * press. The press only starts a one-shot timer; Dismiss, run by that timer, does the deletion.
 */
#include "VSTFramework/Source/CoreFramework/Controls/ErrorFrame.h"

#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/PluginUIRoot.h"

namespace {

constexpr std::int32_t kDismissTimer = 0;
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kBlack{0, 0, 0};

} // namespace

// Runs while the base class arguments are evaluated, so a missing editor throws before any part of
// the frame is built.
Frame* ErrorFrame::RootFrameOf(PluginCore* core) {
    PluginUIRoot* root = core ? core->GetEditor() : nullptr;
    Frame* rootFrame = root && root->IsOpen() ? root->GetRootFrame() : nullptr;
    if (!rootFrame)
        throw AppFrame::BadParameter();
    return rootFrame;
}

// In a root of 600 by 400 the box starts at x = 300 - 130 = 170 and y = 200 - 75 = 125.
ErrorFrame::ErrorFrame(PluginCore* core, const char* title, const char* message, std::int32_t errorCode,
                       std::int32_t severity)
    : Frame(RootFrameOf(core), RootFrameOf(core)->GetWidth() / 2 - kWidth / 2, RootFrameOf(core)->GetHeight() / 2 - 75,
            kWidth, kHeight, kOverlayLevel2, 0),
      TimerClient<ErrorFrame>(core, this), mTitle(title ? title : "<unknown error>"), mMessage(message ? message : ""),
      mErrorCode(errorCode), mSeverity(severity) {}

void ErrorFrame::Draw(DrawContext& context, const Rect&) {
    context.SetForeColor(kWhite);
    context.FillRect(mBounds);
    // Any severity other than 1 gets the error picture.
    context.DrawPicture(mSeverity == 1 ? kInformationPicture : kErrorPicture, mBounds);
    const std::string text = mTitle + "\n\n" + mMessage;
    context.SetFont(1, kBlack);
    context.MoveTo(Point{42, 17});
    context.SetBackColor(kWhite);
    context.DrawTextInRect(text.c_str(), Rect{42, 17, 255, 87});
}

void ErrorFrame::MouseEvent(int kind, std::int32_t, std::int32_t) {
    // A second press before the timer's pass would only restart the same dismissal.
    if (kind == kMousePress && !IsTimerRunning(kDismissTimer))
        StartTimer(kTimerOneShot, 0, &ErrorFrame::Dismiss, kDismissTimer);
}

// The frame must have been created with new, and nothing may use it after this call.
void ErrorFrame::Dismiss() { delete this; }
