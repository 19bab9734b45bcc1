/*
 * Paints the map in layers: the background, the zone bands, the boundary lines, the handles and
 * last the two level readouts. Draw first recomputes the boundary curves, and the band and line
 * painters then read only those stored rows, so they depend on running after it. The handles take
 * their positions straight from the workspace levels and their look from the drag, hover and link
 * state. At the end Draw stores the curve version it has shown, which is what the periodic check
 * compares against.
 */
#include <cstdio>

#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/SkinLayout.h"
#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteColour.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
// The dashed top line: drawn over 8 columns, then left out over 8.
constexpr std::int32_t kDash = 8;

// Where a handle's images lie on the editor bitmap.
struct HandleImages {
    Point source;
    Point affectedSource;
    Point mask;
};

HandleImages ImagesOf(std::int32_t kind, std::int32_t boundary, bool maxOut) {
    namespace Skin = Artwork::Skin;
    auto at = [](const Artwork::Box& b) { return Point{b.x, b.y}; };
    if (maxOut)
        return {at(Skin::kMaxOutHandle), at(Skin::kMaxOutHandleAffected), at(Skin::kMaxOutHandleMask)};
    // Each boundary has its own row of images. The affected variant lies kAffectedDx further along
    // the same row, while one mask per kind serves all boundaries.
    const std::int32_t row = Skin::kHandleRow0 + Skin::kHandleRowStep * boundary;
    auto handle = [row](std::int32_t x, const Artwork::Box& mask) {
        return HandleImages{{x, row}, {x + Skin::kAffectedDx, row}, Point{mask.x, mask.y}};
    };
    switch (kind) {
    case KavrelIOMap::kInputHandle:
        return handle(Skin::kInputHandleX, Skin::kInputHandleMask);
    case KavrelIOMap::kMiddleHandle:
        return handle(Skin::kMiddleHandleX, Skin::kMiddleHandleMask);
    default:
        return handle(Skin::kOutputHandleX, Skin::kOutputHandleMask);
    }
}

} // namespace

void KavrelIOMap::Draw(DrawContext& context, const Rect& area) {
    const std::int32_t w = GetWidth();
    const std::int32_t h = GetHeight();
    context.ResetColors();
    if (mPicture)
        context.CopyBits(*mPicture, Rect{kSkinX, kSkinY, kSkinX + w, kSkinY + h}, Point{0, 0}, true);
    // Curve rows can lie far outside the frame, so the bands and lines are confined to the area
    // between the 0 dB row and its mirror at the bottom.
    context.ClipToRectOutsideOverlays(Rect{0, kZeroDbRow, w, h - kZeroDbRow});
    ComputeBoundaryCurves();
    DrawZoneBands(context);
    DrawBoundaryLines(context);
    // Handles reach past the curve area: one at 0 dB starts on row 4, above the 0 dB row, and
    // would lose its upper part under the previous clip.
    context.ClipToRectOutsideOverlays(area);
    DrawHandles(context, kInputHandle);
    if (IsAdvancedView()) {
        DrawHandles(context, kMiddleHandle);
        DrawHandles(context, kOutputHandle);
    } else {
        // Outside the advanced view the only output handle is the top boundary's, drawn with the
        // Max Out images.
        DrawHandle(context, kOutputHandle, mWorkspace->GetTopBoundary());
    }
    DrawShownLevels(context);
    // Until this is stored, CheckCurveVersion keeps asking for a redraw.
    mDrawnVersion = mWorkspace->GetIOMapVersion();
}

void KavrelIOMap::DrawZoneBands(DrawContext& context) {
    for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next()) {
        const std::int32_t z = it.GetZone();
        // A band spans boundary z to z + 1, so the top boundary only closes the band below it and
        // starts none.
        if (z == mWorkspace->GetTopBoundary())
            break;
        const auto [atMinimum, atMaximum] = mWorkspace->GetZoneRatioLimitFlags(z);
        if (atMinimum || atMaximum)
            DrawCheckeredZone(context, z);
        else
            DrawPlainZone(context, z);
    }
}

// A zone whose ratio is at a limit: four rows of alternating colours, swapped every W / 11 columns.
void KavrelIOMap::DrawCheckeredZone(DrawContext& context, std::int32_t zone) {
    const auto& lower = mCurves[std::size_t(zone)];
    const auto& upper = mCurves[std::size_t(zone + 1)];
    RGBColor a = mColours[std::size_t(zone)];
    RGBColor b = mColours[std::size_t(zone + 4)];
    // Widths below 11 give 0 here, which the test before the modulo guards against.
    const std::int32_t swapEvery = mCurveWidth / 11;
    for (std::int32_t c = 0; c < mCurveWidth; ++c) {
        const std::int32_t x = c + kCurveLeft;
        const std::int32_t top = upper[std::size_t(c)];
        // A quarter of the band's height, negative because the lower boundary has the larger y.
        // With top 20 and lower 60, q is -10 and the four strokes end at 30, 40, 50 and 60.
        const float q = float(top - lower[std::size_t(c)]) / 4.0f;
        context.MoveTo(Point{x, top});
        for (std::int32_t row = 1; row <= 4; ++row) {
            context.SetForeColor(row % 2 == 1 ? a : b);
            context.LineTo(Point{x, static_cast<std::int32_t>(float(top) - float(row) * q)});
        }
        // The swap follows the drawing of its column, so it shows from the next one on. With 110
        // columns the first block covers columns 0 to 10 and the second 11 to 20.
        if (c > 0 && swapEvery > 0 && c % swapEvery == 0)
            std::swap(a, b);
    }
}

void KavrelIOMap::DrawPlainZone(DrawContext& context, std::int32_t zone) {
    const auto& lower = mCurves[std::size_t(zone)];
    const auto& upper = mCurves[std::size_t(zone + 1)];
    context.SetForeColor(mColours[std::size_t(zone)]);
    for (std::int32_t c = 0; c < mCurveWidth; ++c) {
        context.MoveTo(Point{c + kCurveLeft, lower[std::size_t(c)]});
        context.LineTo(Point{c + kCurveLeft, upper[std::size_t(c)]});
    }
    // The second colour traces a line halfway between the boundaries. It is a separate pass after
    // the fill because the fill's later columns could otherwise paint over it. With lower 60 and
    // upper 20 it runs at 40.
    context.SetForeColor(mColours[std::size_t(zone + 4)]);
    for (std::int32_t c = 0; c < mCurveWidth; ++c) {
        const std::int32_t y0 = lower[std::size_t(c)];
        const Point p{c + kCurveLeft, y0 + (upper[std::size_t(c)] - y0) / 2};
        if (c == 0)
            context.MoveTo(p);
        else
            context.LineTo(p);
    }
}

void KavrelIOMap::DrawBoundaryLines(DrawContext& context) {
    context.SetForeColor(kBlack);
    const std::int32_t top = mWorkspace->GetTopBoundary();
    const bool dashedTop = mWorkspace->GetTopZoneRatioExtController()->GetValue() != 0;
    for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next()) {
        const std::int32_t b = it.GetZone();
        const auto& rows = mCurves[std::size_t(b)];
        auto at = [&rows](std::int32_t c) { return Point{c + kCurveLeft, rows[std::size_t(c)]}; };
        // With no columns the rows are empty, and at(0) would read past their end.
        if (mCurveWidth <= 0)
            continue;
        context.MoveTo(at(0));
        if (b != top || !dashedTop) {
            for (std::int32_t c = 1; c < mCurveWidth; ++c)
                context.LineTo(at(c));
            continue;
        }
        // Column 0 is a single point; every multiple of 8 reached starts a gap of 8 columns.
        for (std::int32_t c = 0; c < mCurveWidth;) {
            // Traced from the start: a point at column 0, the pen moved to 8, a line through 16,
            // the pen moved to 24, a line through 32, and so on.
            context.LineTo(at(c));
            if (c % kDash != 0) {
                ++c;
                continue;
            }
            // The next dash would start beyond the last column, where there is no row to read.
            if (c + kDash >= mCurveWidth)
                break;
            context.MoveTo(at(c + kDash));
            // One past the new pen position, since the next LineTo already starts from there.
            c += kDash + 1;
        }
    }
}

void KavrelIOMap::DrawHandles(DrawContext& context, std::int32_t kind) {
    // The last hit boundary is left out here and drawn afterwards, so that its handle lies on top
    // where handles overlap. DrawHandle itself rejects it if it is inactive or out of range.
    for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next())
        if (it.GetZone() != mLastHit)
            DrawHandle(context, kind, it.GetZone());
    DrawHandle(context, kind, mLastHit);
}

bool KavrelIOMap::IsHandleAffected(std::int32_t kind, std::int32_t boundary) const {
    // Dragging or hovering a middle handle marks the input and output handles as well; otherwise
    // only handles of the same kind qualify.
    if (!(mDragging || mHovering) || !(mDragKind == kind || mDragKind == kMiddleHandle))
        return false;
    // Links spread the mark by boundary index. With input handle 2 held and only kLinkUp set,
    // input handles 2 and above are marked and 1 is not.
    return boundary == mDragBoundary || (boundary > mDragBoundary && (mLinks & kLinkUp)) ||
           (boundary < mDragBoundary && (mLinks & kLinkDown));
}

void KavrelIOMap::DrawHandle(DrawContext& context, std::int32_t kind, std::int32_t boundary) {
    if (boundary < 0 || !mWorkspace->IsBoundaryActive(boundary) || boundary > mWorkspace->GetTopBoundary())
        return;
    const Rect rect = GetHandleRect(kind, boundary);
    // A handle that would touch the frame's lower edge is left out whole rather than cut off.
    if (rect.bottom >= GetHeight())
        return;
    const bool maxOut = !IsAdvancedView() && kind == kOutputHandle && boundary == mWorkspace->GetTopBoundary();
    const HandleImages images = ImagesOf(kind, boundary, maxOut);
    const Point source = IsHandleAffected(kind, boundary) ? images.affectedSource : images.source;
    if (mPicture) {
        const Rect sourceRect{source.x, source.y, source.x + (rect.right - rect.left),
                              source.y + (rect.bottom - rect.top)};
        context.CopyBitsMasked(*mPicture, sourceRect, *mPicture, images.mask, Point{rect.left, rect.top});
    }
    std::uint32_t parameter = 0;
    // Adding to the constant raises its last character, so a host index of 2 gives 'inz3', one of
    // the ids the map registers for.
    if (kind == kInputHandle)
        parameter = 'inz1' + static_cast<std::uint32_t>(KavrelWorkspace::MapHostZoneIndex(boundary));
    else if (maxOut)
        parameter = 'mxOu';
    std::int32_t colourIndex = 0;
    // Middle handles, and output handles other than Max Out, keep parameter 0 and never get corner
    // marks.
    if (parameter != 0 && FindHilite(parameter, colourIndex))
        DrawCornerMarks(context, rect, colourIndex);
}

void KavrelIOMap::DrawCornerMarks(DrawContext& context, const Rect& rect, std::int32_t colourIndex) {
    const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    context.SetForeColor(ParameterHiliteColour(colourIndex));
    // Each corner is a path of three points lying one pixel outside the handle. The rect's right
    // and bottom are already just past its last pixels, so they are used without an offset.
    const Point corners[4][3] = {{{l + 2, t - 1}, {l - 1, t - 1}, {l - 1, t + 2}},
                                 {{r - 3, t - 1}, {r, t - 1}, {r, t + 2}},
                                 {{l - 1, b - 3}, {l - 1, b}, {l + 2, b}},
                                 {{r - 3, b}, {r, b}, {r, b - 3}}};
    for (const auto& corner : corners) {
        context.MoveTo(corner[0]);
        context.LineTo(corner[1]);
        context.LineTo(corner[2]);
    }
}

void KavrelIOMap::DrawShownLevels(DrawContext& context) {
    // A negative mShown means that no levels are to be shown.
    if (mShown < 0 || mShown > mWorkspace->GetTopBoundary())
        return;
    char text[17];
    // The font has to be set before GetStringWidth measures the second text.
    context.SetFont(1, kWhite);
    const std::int32_t baseline = GetHeight() - 12;
    std::snprintf(text, sizeof text, "%.1f", double(mWorkspace->GetZoneBoundary(mShown, false)));
    context.MoveTo(Point{kCurveLeft, baseline});
    context.DrawString(text);
    std::snprintf(text, sizeof text, "%.1f", double(mWorkspace->GetZoneBoundary(mShown, true)));
    // Right-aligned so that the output level ends as far from the right edge as the input level
    // starts from the left.
    context.MoveTo(Point{GetWidth() - context.GetStringWidth(text) - kCurveLeft, baseline});
    context.DrawString(text);
}
