/*
 * Copies a frame-sized piece of the picture to the frame's top left corner, then has the base
 * class draw the text over it.
 */
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"

#include "VSTFramework/Source/Win/OGWorld.h"

StaticTextPMFrame::StaticTextPMFrame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height, std::int32_t sourceX, std::int32_t sourceY, OGWorld* picture,
                                     std::uint32_t flags, std::uint32_t tag)
    : TextFrame(parent, x, y, width, height, flags | kBuffered, tag), mPicture(picture), mSourceX(sourceX),
      mSourceY(sourceY) {}

void StaticTextPMFrame::Draw(DrawContext& context, const Rect& area) {
    if (mPicture) {
        context.ResetColors();
        // A 40 by 12 frame with source (100, 20) copies (100, 20)-(140, 32).
        context.CopyBits(*mPicture, Rect{mSourceX, mSourceY, mSourceX + GetWidth(), mSourceY + GetHeight()},
                         Point{0, 0}, true);
    }
    // Comes last, since the copy would cover the text.
    TextFrame::Draw(context, area);
}
