// The transfer-map cores of KavrelWorkspace: no lock of their own; the editor and host forms
// (KavrelWorkspaceEditing.cpp) hold the workspace mutex around them.
#include <algorithm>
#include <cmath>

#include "Kavrel/Source/KavrelWorkspace.h"
#include "Kavrel/Source/KavrelWorkspaceLimits.h"

using KavrelWorkspaceLimits::Clamp;

namespace {
float ClampLevel(float dB) { return Clamp(dB, KavrelWorkspace::kLevelMin, KavrelWorkspace::kLevelMax); }
} // namespace

void KavrelWorkspace::NotifyCurveChange(bool notify) {
    const bool announce = notify && mGuardDepth == 0;
    if (announce)
        Announce(kMsgIOMap);
    if (IsAutoOutGainOn())
        UpdateAutoMakeup(announce);
}

void KavrelWorkspace::EnforceBoundarySpacing(std::int32_t b, Values& levels) {
    if (b < 0 || b >= mNumZones)
        return;
    if (b - 1 >= 0 && IsBoundaryActive(b - 1) && levels[b - 1] + kMinBoundarySpacing > levels[b])
        levels[b] = levels[b - 1] + kMinBoundarySpacing;
    // The upper neighbour wins when both apply.
    if (b + 1 < mNumZones && IsBoundaryActive(b + 1) && levels[b + 1] - kMinBoundarySpacing < levels[b])
        levels[b] = levels[b + 1] - kMinBoundarySpacing;
    // The level range holds over the spacing: next to a boundary at the floor or the ceiling
    // there is no room, and a level beyond the range is one that no stored settings can hold.
    levels[b] = ClampLevel(levels[b]);
}

void KavrelWorkspace::ShiftActiveOutputs(float delta) {
    // The callers bound the shift by the first and the top level; a map whose levels do not
    // rise from the first to the top still stays within the range.
    for (std::int32_t j = mFirstActiveZone; j < mNumZones; ++j)
        mZoneOutBoundaries[j] = ClampLevel(mZoneOutBoundaries[j] + delta);
}

void KavrelWorkspace::MoveBoundary(std::int32_t b, bool output, float dB, bool notify) {
    BumpCurveVersion();
    Values& levels = output ? mZoneOutBoundaries : mZoneInBoundaries;
    levels[b] = ClampLevel(dB);
    EnforceBoundarySpacing(b, levels);
    NotifyCurveChange(notify);
}

void KavrelWorkspace::MoveMaxOut(float dB, bool notify) {
    BumpCurveVersion();
    const std::int32_t top = GetTopBoundary();
    float d = dB - mZoneOutBoundaries[top];
    d = std::max(d, kLevelMin - mZoneOutBoundaries[mFirstActiveZone]);
    d = std::min(d, -mZoneOutBoundaries[top]);
    ShiftActiveOutputs(d);
    NotifyCurveChange(notify);
}

void KavrelWorkspace::ShiftOutputsToGain(float gain, bool notify) {
    BumpCurveVersion();
    const std::int32_t first = mFirstActiveZone;
    float d = gain - (mZoneOutBoundaries[first] - mZoneInBoundaries[first]);
    // Bounded by the floor of the first level when lowering, the ceiling of the top one when raising.
    if (d <= 0.0f)
        d = std::max(d, kLevelMin - mZoneOutBoundaries[first]);
    else
        d = std::min(d, -mZoneOutBoundaries[GetTopBoundary()]);
    ShiftActiveOutputs(d);
    NotifyCurveChange(notify);
}

void KavrelWorkspace::MoveZoneThreshold(std::int32_t b, float dB, bool notify, bool keep) {
    const float target = ClampLevel(dB);
    BumpCurveVersion();
    const std::int32_t first = mFirstActiveZone;
    const std::int32_t top = GetTopBoundary();
    const float gainAtFirst = mZoneOutBoundaries[first] - mZoneInBoundaries[first];
    const BoundaryNeighbourhood n = GetBoundaryNeighbourhood(b);
    // A zone of no input or no output span (levels piled onto the floor, a stored map) has a
    // ratio of 0, infinity or NaN: it moves along the nearest ratio in range instead.
    const float r = RatioInRange(n.ratio);
    const float rb = b > first ? RatioInRange(n.ratioBelow) : 1.0f;

    float upper = b == top ? kLevelMax : mZoneInBoundaries[b + 1] - kMinBoundarySpacing;
    float lower = kLevelMin;
    if (b == first) {
        // The input at which out[b] reaches the floor along zone b's line.
        const float x = (kLevelMin - n.out) * r;
        if (x <= 0.0f)
            lower = n.in + x;
    } else {
        lower = n.inBelow + kMinBoundarySpacing;
        // P: the input of b at which the first active output would reach the floor, zone b - 1
        // keeping its ratio.
        const float y = kLevelMin - mZoneOutBoundaries[first];
        // Equal ratios move the first output not at all: no such input.
        const float slopes = 1.0f / r - 1.0f / rb;
        const float d = slopes == 0.0f
                            ? 80.0f * (target < n.in ? -1.0f : 1.0f)
                            : Clamp(((y + n.outBelow - n.out) - (n.inBelow - n.in) / rb) / slopes, -80.0f, 80.0f);
        const float p = n.in + d;
        if (target < n.in && p < n.in)
            lower = std::max(lower, p);
        if (target > n.in && p > n.in)
            upper = std::min(upper, p);
        if (p == n.in) {
            if (rb < r)
                upper = std::min(upper, p);
            if (rb > r)
                lower = std::max(lower, p);
        }
    }

    float v = target;
    if (v < lower)
        v = lower;
    if (v > upper)
        v = upper;
    const float delta = v - n.in;

    mZoneInBoundaries[b] = ClampLevel(mZoneInBoundaries[b] + delta);
    mZoneOutBoundaries[b] = ClampLevel(mZoneOutBoundaries[b] + delta / r);
    if (b > first) {
        mZoneOutBoundaries[b - 1] = ClampLevel(mZoneOutBoundaries[b] + (n.inBelow - n.in - delta) / rb);
        const float s = mZoneOutBoundaries[b - 1] - n.outBelow;
        for (std::int32_t j = first; j <= b - 2; ++j)
            mZoneOutBoundaries[j] = ClampLevel(mZoneOutBoundaries[j] + s);
    }
    if (keep)
        ShiftOutputsToGain(gainAtFirst, false);
    NotifyCurveChange(notify);
}

void KavrelWorkspace::ReshapeZoneRatio(std::int32_t z, float ratio, std::int32_t mode, bool notify) {
    BumpCurveVersion();
    ratio = Clamp(ratio, kRatioMin, kRatioMax);
    const float current = GetZoneRatio(z);
    if (ratio == current)
        return;
    const std::int32_t first = mFirstActiveZone;
    const std::int32_t top = GetTopBoundary();
    Values& out = mZoneOutBoundaries;
    const float span = std::fabs(mZoneInBoundaries[z] - mZoneInBoundaries[z + 1]) / ratio;

    // Moves one boundary's output, then every boundary of [from, to] (stepping by step) by the
    // amount that boundary actually moved.
    auto moveAndFollow = [&](std::int32_t lead, float dB, std::int32_t from, std::int32_t to, std::int32_t step) {
        const float before = out[lead];
        MoveBoundary(lead, true, dB, notify);
        const float a = out[lead] - before;
        for (std::int32_t j = from; step > 0 ? j <= to : j >= to; j += step)
            MoveBoundary(j, true, out[j] + a, notify);
    };

    if (mode == 0 && ratio < current) {
        const float d = out[z] + span - out[z + 1];
        moveAndFollow(top, out[top] + d, top - 1, std::max(z + 1, first), -1);
    } else if (mode == 0) {
        const float d = out[z] + span - out[z + 1];
        moveAndFollow(z + 1, out[z + 1] + d, z + 2, top, 1);
    } else if (ratio < current) {
        const float d = out[z + 1] - span - out[z];
        moveAndFollow(first, out[first] + d, first + 1, z, 1);
    } else {
        moveAndFollow(z, out[z + 1] - span, z - 1, first, -1);
    }
}

std::int32_t KavrelWorkspace::ChangeZoneRatio(std::int32_t z, float ratio, std::int32_t mode, bool notify) {
    ReshapeZoneRatio(z, ratio, mode, false);
    std::int32_t used = mode;
    // One side may have run out of room (a level at 0 or -80 dB): try the other side.
    if (std::fabs(GetZoneRatio(z) - Clamp(ratio, kRatioMin, kRatioMax)) > 0.01f) {
        used = mode == 0 ? 1 : 0;
        ReshapeZoneRatio(z, ratio, used, false);
    }
    NotifyCurveChange(notify);
    return used;
}

void KavrelWorkspace::MoveFirstActiveZone(std::int32_t zone, bool notify) {
    // Boundary 4 is always active and needs a zone below it to be a map.
    zone = std::clamp(zone, 0, GetTopBoundary() - 1);
    // Zones become active one at a time, each fitted below the one above it: levels left from an
    // earlier map would otherwise make the map fall.
    const std::int32_t highest = std::max(zone, mFirstActiveZone - 1);
    for (std::int32_t z = highest; z >= zone; --z) {
        mFirstActiveZone = z;
        const float ratio = GetZoneRatio(z);
        // Written so that a zone of no size (NaN) is fitted too.
        if (!(ratio >= kRatioMin && ratio <= kRatioMax)) {
            // Give the new zone ratio 1 over at most 6 dB.
            const float d = std::min({mZoneInBoundaries[z + 1] + 80.0f, mZoneOutBoundaries[z + 1] + 80.0f, 6.0f});
            mZoneInBoundaries[z] = mZoneInBoundaries[z + 1] - d;
            mZoneOutBoundaries[z] = mZoneOutBoundaries[z + 1] - d;
        }
        EnforceBoundarySpacing(z, mZoneInBoundaries);
        EnforceBoundarySpacing(z, mZoneOutBoundaries);
        // Below a boundary at the floor there is no room for the new zone: it takes the floor,
        // and the boundaries above rise as far as their spacing needs.
        for (Values* levels : {&mZoneInBoundaries, &mZoneOutBoundaries})
            for (std::int32_t j = z + 1; j < mNumZones; ++j)
                if ((*levels)[j] < (*levels)[j - 1] + kMinBoundarySpacing)
                    (*levels)[j] = ClampLevel((*levels)[j - 1] + kMinBoundarySpacing);
    }
    if (notify) {
        Announce(kMsgFirstActiveZone);
        Announce(kMsgIOMap);
    }
    if (IsAutoOutGainOn())
        UpdateAutoMakeup(notify);
}
