/*
 * Copies the part of the picture that belongs to the area being redrawn, so a partial redraw
 * matches a full one.
 */
#include "VSTFramework/Source/CoreFramework/Controls/PixMapDrawFrame.h"

#include <algorithm>

#include "VSTFramework/Source/Win/OGWorld.h"

PixMapDrawFrame::PixMapDrawFrame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 std::int32_t sourceX, std::int32_t sourceY, OGWorld* picture, std::uint32_t flags,
                                 std::uint32_t tag)
    : Frame(parent, x, y, width, height, flags, tag), mPicture(picture), mSourceX(sourceX), mSourceY(sourceY) {}

// Picture and source point change together before the redraw. A null picture is allowed and makes
// Draw paint nothing.
void PixMapDrawFrame::SetPicture(OGWorld* picture, std::int32_t sourceX, std::int32_t sourceY, bool redraw) {
    mPicture = picture;
    mSourceX = sourceX;
    mSourceY = sourceY;
    if (redraw)
        Redraw(nullptr, true);
}

void PixMapDrawFrame::Draw(DrawContext& context, const Rect& area) {
    if (!mPicture)
        return;
    // Limits the area to the frame: in a frame 20 wide, -5..30 becomes 0..20.
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, GetWidth()),
                       std::min(area.bottom, GetHeight())};
    if (clipped.IsEmpty())
        return;
    Rect source = clipped;
    // Source and destination start from the same clipped corner. With mSourceX 100 and a clipped
    // left of 8, picture column 108 lands on frame column 8.
    source.Offset(mSourceX, ToInt16(mSourceY));
    context.ResetColors();
    context.CopyBits(*mPicture, source, Point{clipped.left, clipped.top}, true);
}
