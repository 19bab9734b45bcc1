/*
 * Turns mouse events on the map into edits of the workspace's zone boundaries. A hit test picks a
 * handle or a band. A press on a handle records the starting levels, the links and the allowed
 * travel, each later move works out new levels from that record, and the release closes the drag.
 * Hovering fills the same boundary, kind and link fields as a press, so Drag may run only while
 * mDragging is set. Linked drags walk several boundaries in an order that depends on the direction
 * of travel.
 */
#include <algorithm>
#include <tuple>

#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/PluginUIRoot.h"

// --- Modes and links ---------------------------------------------------------------------------

bool KavrelIOMap::IsAdvancedView() const { return mWorkspace->GetIOMapAdvancedViewController()->GetValue() != 0; }

bool KavrelIOMap::IsLinkUpActive() const {
    return IsAdvancedView() &&
           (mWorkspace->GetIOMapHandleLinkUpController()->GetValue() != 0 || GetRoot()->IsShiftDown());
}

bool KavrelIOMap::IsLinkDownActive() const {
    return IsAdvancedView() &&
           (mWorkspace->GetIOMapHandleLinkDownController()->GetValue() != 0 || GetRoot()->IsControlDown());
}

bool KavrelIOMap::IsKeepFlagSet() const { return IsAdvancedView() && !GetRoot()->IsControlShiftDown(); }

// Reads the stored mLinks, not the keys held now. With boundary 2 dragged, kLinkUp adds 3 and
// above, kLinkDown adds 1 and 0, and boundary 2 itself is affected in every case.
bool KavrelIOMap::IsAffectedByDrag(std::int32_t boundary) const {
    return boundary == mDragBoundary || ((mLinks & kLinkUp) && boundary >= mDragBoundary) ||
           ((mLinks & kLinkDown) && boundary <= mDragBoundary);
}

std::int32_t KavrelIOMap::LinksFromModifiers() const {
    return (IsLinkUpActive() ? kLinkUp : 0) | (IsLinkDownActive() ? kLinkDown : 0);
}

// --- Hit testing -------------------------------------------------------------------------------

bool KavrelIOMap::HitsHandle(std::int32_t kind, std::int32_t boundary, std::int32_t x, std::int32_t y) const {
    const Rect r = GetHandleRect(kind, boundary);
    // The edges are outside: a handle from left 10 to right 16 is hit at x 11 to 15.
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

KavrelIOMap::Hit KavrelIOMap::HitTest(std::int32_t x, std::int32_t y) {
    const std::int32_t top = mWorkspace->GetTopBoundary();
    // The handle hit last is tried first, so that where handles overlap the pointer stays with the
    // same one. The stored index can outlive its boundary, hence the check that it is still active
    // and not above the top.
    const bool lastHitActive = mWorkspace->IsBoundaryActive(mLastHit) && mLastHit <= top;
    if (!IsAdvancedView()) {
        if (lastHitActive && HitsHandle(kInputHandle, mLastHit, x, y))
            return {true, mLastHit, kInputHandle};
        // The simple view offers the input handles and one output handle, that of the top
        // boundary.
        if (HitsHandle(kOutputHandle, top, x, y))
            return {true, top, kOutputHandle};
        for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next())
            if (it.GetZone() != mLastHit && HitsHandle(kInputHandle, it.GetZone(), x, y))
                return {true, it.GetZone(), kInputHandle};
    } else {
        // The order decides between overlapping handles of one boundary: input, then middle, then
        // output.
        static constexpr std::int32_t kKinds[] = {kInputHandle, kMiddleHandle, kOutputHandle};
        if (lastHitActive)
            for (std::int32_t kind : kKinds)
                if (HitsHandle(kind, mLastHit, x, y))
                    return {true, mLastHit, kind};
        for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next())
            if (it.GetZone() != mLastHit)
                for (std::int32_t kind : kKinds)
                    if (HitsHandle(kind, it.GetZone(), x, y))
                        return {true, it.GetZone(), kind};
    }
    // Bands come last, so a handle lying over a band wins. Hover accepts a band, while Press
    // ignores it.
    return HitTestBands(x, y);
}

KavrelIOMap::Hit KavrelIOMap::HitTestBands(std::int32_t x, std::int32_t y) {
    const std::int32_t c = x - kCurveLeft;
    if (c < 0 || c >= mCurveWidth)
        return {false, -1, kZoneBand};
    // The rows of the curve as it is now, even when a host change has not been drawn yet.
    ComputeBoundaryCurves();
    const std::int32_t top = mWorkspace->GetTopBoundary();
    for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next()) {
        const std::int32_t b = it.GetZone();
        const std::int32_t lower = mCurves[std::size_t(b)][std::size_t(c)];
        if (b == top) {
            // y grows downwards. The top band has no curve above it, so it takes everything from
            // its own curve upwards.
            if (y <= lower)
                return {true, top, kZoneBand};
        } else if (mCurves[std::size_t(b + 1)][std::size_t(c)] < y && y <= lower) {
            return {true, b, kZoneBand};
        }
    }
    return {false, -1, kZoneBand};
}

// --- Mouse -------------------------------------------------------------------------------------

void KavrelIOMap::MouseEvent(int kind, std::int32_t x, std::int32_t y) {
    switch (kind) {
    case kMousePress:
        Press(x, y);
        break;
    case kMouseRelease:
        Release();
        break;
    case kMouseLeave:
        // A drag goes on when the pointer leaves, because the press has captured the mouse and
        // later moves must still reach Drag.
        if (!mDragging)
            mHovering = false;
        mShown = -1;
        Redraw(nullptr, true);
        break;
    case kMouseMove:
        if (mDragging)
            Drag(y);
        else
            Hover(x, y);
        break;
    default:
        break;
    }
}

void KavrelIOMap::Press(std::int32_t x, std::int32_t y) {
    // Ends a drag whose release never arrived, so that each BeginHandleDrag is matched by an
    // EndHandleDrag before the next one starts.
    Release();
    mDragging = false;
    mHovering = false;
    const Hit hit = HitTest(x, y);
    if (!hit.found || hit.kind == kZoneBand)
        return;
    const bool advanced = IsAdvancedView();
    if (!advanced && hit.kind != kInputHandle && hit.boundary != mWorkspace->GetTopBoundary())
        return;
    mLastHit = mDragBoundary = mShown = hit.boundary;
    mDragKind = hit.kind;
    mDragging = true;
    mHovering = false;
    mLinks = advanced ? LinksFromModifiers() : 0;
    mKeep = advanced && IsKeepFlagSet();
    // Both levels of each zone are recorded, not only those of the dragged one, because linked
    // zones move too. Adding the offset to these levels, not to the current ones, keeps rounding
    // and clamping from piling up over many moves.
    for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next()) {
        mStartIn[std::size_t(it.GetZone())] = mWorkspace->GetZoneBoundary(it.GetZone(), false);
        mStartOut[std::size_t(it.GetZone())] = mWorkspace->GetZoneBoundary(it.GetZone(), true);
    }
    mStartRatio = mWorkspace->GetZoneRatio(mDragBoundary);
    mStartValue = GetHandleValue(mDragBoundary, mDragKind);
    if (mDragKind == kMiddleHandle) {
        const std::int32_t mode = mLinks == (kLinkUp | kLinkDown) ? 2
                                  : mLinks == kLinkUp             ? 1
                                  : mLinks == kLinkDown           ? -1
                                                                  : 0;
        const auto [minimum, maximum] = mWorkspace->GetBoundaryShiftRange(mDragBoundary, mode);
        // The travel of a middle handle is measured on the input level. From -30 dB with a range
        // of -50 to -20 dB, the upper delta is 10 and the lower one -20.
        mDeltaUpper = maximum - mStartIn[std::size_t(mDragBoundary)];
        mDeltaLower = minimum - mStartIn[std::size_t(mDragBoundary)];
    } else {
        // The pair comes back as upper, then lower, the same order as in the tie.
        std::tie(mDeltaUpper, mDeltaLower) = GetDragDeltaRange(mDragBoundary, mDragKind == kOutputHandle);
    }
    mLastLinkedDelta = 0.0f;
    Redraw(nullptr, true);
    if (mWorkspace->IsAutoOutGainOn())
        RegisterOutputGainTouch();
    // Release ends the drag on this stored workspace, so begin and end reach the same one even if
    // mWorkspace changes in between.
    mDragWorkspace = mWorkspace;
    mWorkspace->BeginHandleDrag();
    CaptureMouse();
}

// Needs mLinks and the starting levels already set, so Press calls it after recording them.
std::pair<float, float> KavrelIOMap::GetDragDeltaRange(std::int32_t boundary, bool output) const {
    const std::int32_t mode = mLinks == (kLinkUp | kLinkDown) ? 2
                              : mLinks == kLinkUp             ? 1
                              : mLinks == kLinkDown           ? -1
                                                              : 0;
    const auto [minimum, maximum] = mWorkspace->GetBoundaryRange(boundary, output, mode);
    const float start = (output ? mStartOut : mStartIn)[std::size_t(boundary)];
    return {maximum - start, minimum - start};
}

void KavrelIOMap::Hover(std::int32_t x, std::int32_t y) {
    const Hit hit = HitTest(x, y);
    if (!hit.found) {
        const bool wasShown = mShown != -1;
        mShown = -1;
        mHovering = mDragging = false;
        // Moves over empty ground redraw once, when the highlight goes away, and not again.
        if (wasShown)
            Redraw(nullptr, true);
        return;
    }
    mHovering = true;
    mDragging = false;
    mLastHit = mDragBoundary = mShown = hit.boundary;
    mDragKind = hit.kind;
    // Taken from the keys at each move, so IsAffectedByDrag tells which boundaries a press here
    // would take along.
    mLinks = LinksFromModifiers();
    Redraw(nullptr, true);
}

void KavrelIOMap::Drag(std::int32_t y) {
    IOMapChangeGuard guard(*mWorkspace);
    const float v = std::clamp(YToDb(y), kPointerFloorDb, 0.0f);
    const float e = v - mStartValue;
    // e is the pointer's raw offset from the start and d the same offset held within the travel
    // found by Press. With a start of -30 dB, a pointer at -12 dB and an upper delta of 10, e is
    // 18 and d is 10.
    const float d = std::max(std::min(e, mDeltaUpper), mDeltaLower);
    if (mDragKind < kInputHandle || mDragKind > kOutputHandle)
        return;
    // The host can switch the view during a drag; the links and keep flag stay those of the press.
    const bool advanced = IsAdvancedView();
    const std::size_t b = std::size_t(mDragBoundary);
    if (!advanced && mDragKind == kOutputHandle) {
        mWorkspace->SetMaxOut(v, true);
        return;
    }
    if (mLinks != 0) {
        DragLinked(advanced, v, e, d);
        return;
    }
    if (mDragKind == kMiddleHandle) {
        // The output moves by the input offset divided by the ratio at the press: 6 dB at ratio 3
        // moves the output by 2 dB.
        MoveHandle(mDragBoundary, kInputHandle, mStartIn[b] + d);
        MoveHandle(mDragBoundary, kOutputHandle, mStartOut[b] + d / mStartRatio);
    } else if (!advanced) {
        mWorkspace->SetZoneThreshold(mDragBoundary, v, false, mKeep);
    } else {
        MoveHandle(mDragBoundary, mDragKind, mStartValue + d);
    }
}

void KavrelIOMap::DragLinked(bool advanced, float v, float e, float d) {
    IOMapChangeGuard guard(*mWorkspace);
    const bool bothLinks = mLinks == (kLinkUp | kLinkDown);
    // Going up, the highest boundary moves first to make room for the next. With boundaries at -40
    // and -30 dB and an offset of 15, the lower one would land on -25, past its neighbour, had
    // that not already moved to -15. Going down, the order is reversed.
    bool fromTop = d >= mLastLinkedDelta;
    if (!advanced && mDragKind == kInputHandle && !bothLinks)
        fromTop = v < mWorkspace->GetZoneBoundary(mDragBoundary, false);
    for (KavrelWorkspace::ZoneIterator it(*mWorkspace, fromTop); it.IsValid(); it.Next()) {
        const std::int32_t z = it.GetZone();
        if (!IsAffectedByDrag(z))
            continue;
        const float in0 = mStartIn[std::size_t(z)];
        const float out0 = mStartOut[std::size_t(z)];
        if (mDragKind == kMiddleHandle || (!advanced && bothLinks)) {
            // With both links the input and output levels shift alike. With one link on a middle
            // handle, the ratio of the dragged boundary scales the output offset for all affected
            // zones.
            const float outDelta = bothLinks || mDragKind == kInputHandle ? d : d / mStartRatio;
            {
                IOMapChangeGuard step(*mWorkspace);
                mWorkspace->SetZoneBoundary(z, false, in0 + d, true);
            }
            IOMapChangeGuard step(*mWorkspace);
            mWorkspace->SetZoneBoundary(z, true, out0 + outDelta, true);
        } else if (!advanced) {
            mWorkspace->SetZoneThreshold(z, in0 + e, false, mKeep);
        } else {
            MoveHandle(z, mDragKind, (mDragKind == kOutputHandle ? out0 : in0) + d);
        }
    }
    // Stored after the walk, since the next move compares its offset with this one to find its
    // direction.
    mLastLinkedDelta = d;
}

void KavrelIOMap::Release() {
    if (!mDragging)
        return;
    // Cleared before the calls below, so that a nested call to Release returns at once.
    mDragging = mHovering = false;
    mShown = -1;
    ReleaseMouse();
    if (mDragWorkspace)
        mDragWorkspace->EndHandleDrag();
    mDragWorkspace = nullptr;
    UnregisterOutputGainTouch();
    Redraw(nullptr, true);
}

// --- Moving one handle -------------------------------------------------------------------------

void KavrelIOMap::MoveHandle(std::int32_t boundary, std::int32_t kind, float value) {
    IOMapChangeGuard guard(*mWorkspace);
    // A middle move comes back here twice, once for the input and once for the output, so the
    // recursion ends there.
    if (kind == kInputHandle || kind == kOutputHandle)
        mWorkspace->SetZoneBoundary(boundary, kind == kOutputHandle, value, true);
    else if (kind == kMiddleHandle)
        MoveMiddleHandle(boundary, value);
}

// The boundary point slides along its zone's own line, so that the zone keeps its ratio.
void KavrelIOMap::MoveMiddleHandle(std::int32_t b, float value) {
    KavrelWorkspace& ws = *mWorkspace;
    const float in = ws.GetZoneBoundary(b, false);
    const float out = ws.GetZoneBoundary(b, true);
    // The value is the mean of both levels. With input -30 and output -20 the mean is -25, so a
    // value of -22 gives a delta of 3.
    const float delta = value - (in + out) / 2.0f;
    const float r = ws.GetZoneRatio(b);
    const float g = KavrelWorkspace::GetMinBoundarySpacing();
    float newIn = in + delta;
    float newOut = out + delta / r;
    float limIn, limOut;
    auto beyond = [delta](float level, float limit) { return delta > 0.0f ? level > limit : level < limit; };
    if (delta > 0.0f) {
        const bool top = b == ws.GetTopBoundary();
        limIn = top ? 0.0f : ws.GetZoneBoundary(b + 1, false) - g;
        limOut = top ? 0.0f : ws.GetZoneBoundary(b + 1, true) - g;
    } else {
        // An inactive zone below sets no limit, and the pointer floor is used instead.
        const bool below = b > 0 && ws.IsZoneActive(b - 1);
        limIn = below ? ws.GetZoneBoundary(b - 1, false) + g : kPointerFloorDb;
        limOut = below ? ws.GetZoneBoundary(b - 1, true) + g : kPointerFloorDb;
    }
    if (beyond(newIn, limIn)) {
        newIn = limIn;
        newOut = out + (limIn - in) / r;
    }
    // Each clamp recomputes the other level through the ratio. With input -30, output -20, ratio 2
    // and limits of -24 and -18, a delta of 10 first gives -24 and -17, then this step gives -18
    // and -26.
    if (beyond(newOut, limOut)) {
        newOut = limOut;
        newIn = in + (limOut - out) * r;
    }
    // The step above may have rewritten the input level, so its limit is tested once more and has
    // the last word.
    if (beyond(newIn, limIn)) {
        newIn = limIn;
        newOut = out + (limIn - in) / r;
    }
    MoveHandle(b, kInputHandle, newIn);
    MoveHandle(b, kOutputHandle, newOut);
}
