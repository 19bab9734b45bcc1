/*
 * Paints the about screen and hands the editor back on a press. Draw works from back to front:
 * black over the whole frame, the picture, then the text if there is one. MouseEvent returns the
 * remembered content frame to the root, and does nothing without a root.
 */
#include "VSTFramework/Source/CoreFramework/Controls/AboutFrame.h"

#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/PluginUIRoot.h"

// The size is read once, here. The parent supplies it only when there is no content frame.
AboutFrame::AboutFrame(Frame* parent, Frame* contentFrame, PluginUIRoot* root, std::uint16_t pictureId,
                       const Point& pictureSize, const char* versionText, const Point& textPosition)
    : Frame(parent, 0, 0, contentFrame ? contentFrame->GetWidth() : parent->GetWidth(),
            contentFrame ? contentFrame->GetHeight() : parent->GetHeight(), 0, 0),
      mContentFrame(contentFrame), mAboutRoot(root), mPictureId(pictureId), mPictureSize(pictureSize),
      mVersionText(versionText), mTextPosition(textPosition) {}

void AboutFrame::Draw(DrawContext& context, const Rect&) {
    const RGBColor black{0, 0, 0};
    context.SetForeColor(black);
    context.FillRect(mBounds);
    // Half the spare space goes on each side: a 300 wide picture in a 400 wide frame starts at x =
    // 50.
    const std::int32_t x = ToInt16(mWidth - mPictureSize.x) / 2;
    const std::int32_t y = ToInt16(mHeight - mPictureSize.y) / 2;
    context.DrawPicture(mPictureId, Rect::Make(x, y, x + mPictureSize.x, y + mPictureSize.y));
    if (!mVersionText)
        return;
    context.SetFont(1, black);
    Point at = mTextPosition;
    // The width is measured in the font set just above. In a 400 wide frame, a 60 wide text starts
    // at x = 340.
    if (at == Point{0, 0})
        at = Point{mWidth - context.GetStringWidth(mVersionText), 10};
    context.MoveTo(at);
    context.DrawString(mVersionText);
}

void AboutFrame::MouseEvent(int kind, std::int32_t, std::int32_t) {
    if (kind == kMousePress && mAboutRoot)
        mAboutRoot->SetContentFrame(mContentFrame);
}
