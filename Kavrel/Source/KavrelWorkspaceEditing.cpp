// The two writers of KavrelWorkspace's transfer map: the editor forms (wait for the mutex,
// announce), the host forms and batch (try the mutex, stay silent), the change guard, and the
// range queries the editor drags within.
#include <algorithm>
#include <cmath>
#include <exception>

#include "Kavrel/Source/KavrelWorkspace.h"
#include "Kavrel/Source/KavrelWorkspaceLimits.h"
#include "VSTFramework/Source/PlatformMutex.h"
#include "VSTOrvak/Source/Decibels.h"

using KavrelWorkspaceLimits::Clamp;

// --- Lock state --------------------------------------------------------------------------------

bool KavrelWorkspace::IsHeldByThisEditor() const {
    // The thread id is compared because the state alone also reads kEditorLocked from other
    // threads. Relaxed loads are enough: the stored id can equal this thread's only if this thread
    // stored it, and a thread sees its own last store.
    return GetLockState() == kEditorLocked &&
           mEditorThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// For any state but kEditorLocked the thread id is cleared, so IsHeldByThisEditor is false even on
// the thread that runs a host form.
void KavrelWorkspace::SetLockState(std::int32_t state) {
    // Only the thread holding the mutex changes the state.
    mEditorThread.store(state == kEditorLocked ? std::this_thread::get_id() : std::thread::id(),
                        std::memory_order_relaxed);
    mLockState.store(state, std::memory_order_relaxed);
}

// --- Change guard ------------------------------------------------------------------------------

KavrelWorkspace::IOMapChangeGuard::IOMapChangeGuard(KavrelWorkspace& workspace)
    : mWorkspace(workspace), mVersion(workspace.GetIOMapVersion()), mUncaught(std::uncaught_exceptions()) {
    // Only the outermost guard on a thread takes the mutex. One built inside an editor edit leaves
    // locking, and so unlocking, to its holder.
    if (!workspace.IsHeldByThisEditor() && workspace.mMutex->Lock(false)) {
        workspace.SetLockState(kEditorLocked);
        mHoldsMutex = true;
    }
    // Counts nested guards, so that a compound edit is announced once, by the last guard to go,
    // instead of half-way through.
    ++workspace.mGuardDepth;
}

// May throw because a handler's exception is passed on. The order matters: announce, clear the
// state, unlock, and only then rethrow, so a throwing handler cannot leave the mutex locked.
KavrelWorkspace::IOMapChangeGuard::~IOMapChangeGuard() noexcept(false) {
    KavrelWorkspace& ws = mWorkspace;
    ws.mGuardDepth = std::max(ws.mGuardDepth - 1, 0);
    std::exception_ptr failure;
    // A guard that does not hold the mutex leaves the flag set for the one that does.
    const bool missed = mHoldsMutex && ws.mIOMapReadMissed.exchange(false, std::memory_order_relaxed);
    // A missed read is announced even when the map did not change: the reader that was turned away
    // has yet to see the current values.
    if ((ws.GetIOMapVersion() != mVersion || missed) && ws.mGuardDepth == 0) {
        // Announced while the mutex is still held, so followers read a settled map.
        try {
            ws.Announce(kMsgIOMap);
            if (ws.IsAutoOutGainOn())
                ws.Announce(kMsgOutputGain, 0);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The state is cleared before unlocking. Afterwards another thread may already have stored its
    // own state, which a late kUnlocked would overwrite.
    if (mHoldsMutex) {
        ws.SetLockState(kUnlocked);
        ws.mMutex->Unlock();
    }
    // A handler's exception goes on to the editor's caller, unless one is already unwinding.
    if (failure && std::uncaught_exceptions() == mUncaught)
        std::rethrow_exception(failure);
}

// --- Editor forms ------------------------------------------------------------------------------

template <typename Edit>
void KavrelWorkspace::RunHoldingMutex(std::int32_t lockState, Edit&& edit) {
    // The caller has already locked the mutex; this hands it back on every way out, including an
    // exception from the edit or from the announcement.
    struct Release {
        KavrelWorkspace& ws;
        ~Release() {
            ws.SetLockState(kUnlocked);
            ws.mMutex->Unlock();
        }
    } release{*this};
    SetLockState(lockState);
    edit();
    // Host forms leave a missed read flagged, so the announcement falls to a later editor form,
    // guard or save.
    if (lockState == kEditorLocked)
        AnnounceMissedRead();
}

// A nested call runs the edit directly. Going through RunHoldingMutex again would mark the
// workspace unlocked while the outer edit is still under way.
template <typename Edit>
void KavrelWorkspace::RunEditorForm(Edit&& edit) {
    if (IsHeldByThisEditor())
        edit();
    else if (mMutex->Lock(false))
        RunHoldingMutex(kEditorLocked, edit);
}

// Testing and clearing in one exchange means a flagged miss is announced by one caller only, and a
// miss that comes during the announcement is kept for the next.
bool KavrelWorkspace::AnnounceMissedRead() {
    if (!mIOMapReadMissed.exchange(false, std::memory_order_relaxed))
        return false;
    Announce(kMsgIOMap);
    return true;
}

// Lock takes "try only", hence the negation of wait. The lock state is left alone, so holding the
// map for reading does not count as an editor edit.
KavrelWorkspace::IOMapReadLock::IOMapReadLock(const KavrelWorkspace& workspace, bool wait)
    : mWorkspace(workspace), mHeld(workspace.mMutex->Lock(!wait)) {
    // The reader goes on without the map; the flag asks whoever next finishes an edit to announce
    // it again.
    if (!mHeld)
        workspace.mIOMapReadMissed.store(true, std::memory_order_relaxed);
}

KavrelWorkspace::IOMapReadLock::~IOMapReadLock() {
    if (mHeld)
        mWorkspace.mMutex->Unlock();
}

// No change guard here: notify goes to MoveFirstActiveZone, and the only announcement this form
// adds is that of a missed read.
void KavrelWorkspace::SetFirstActiveZone(std::int32_t zone, bool notify) {
    RunEditorForm([&] { MoveFirstActiveZone(zone, notify); });
}

void KavrelWorkspace::SetZoneBoundary(std::int32_t boundary, bool output, float dB, bool notify) {
    // The top boundary is a valid index here. NaN is turned away first because comparisons with it
    // are false, so range limits would not catch it.
    if (boundary < 0 || boundary >= mNumZones || std::isnan(dB))
        return;
    if (IsHeldByThisEditor()) {
        MoveBoundary(boundary, output, dB, notify);
        return;
    }
    if (mMutex->Lock(false))
        RunHoldingMutex(kEditorLocked, [&] { MoveBoundary(boundary, output, dB, notify); });
}

void KavrelWorkspace::SetMaxOut(float dB, bool notify) {
    if (std::isnan(dB))
        return;
    if (IsHeldByThisEditor()) {
        MoveMaxOut(dB, notify);
        return;
    }
    // Unlike SetZoneBoundary, this uses a guard, which announces the map if its version moved,
    // whatever notify says. The nested path above leaves that to the outer holder.
    IOMapChangeGuard guard(*this);
    MoveMaxOut(dB, notify);
}

void KavrelWorkspace::SetZoneThreshold(std::int32_t boundary, float dB, bool notify, bool keep) {
    if (boundary < 0 || boundary >= mNumZones || std::isnan(dB))
        return;
    if (IsHeldByThisEditor()) {
        MoveZoneThreshold(boundary, dB, notify, keep);
        return;
    }
    IOMapChangeGuard guard(*this);
    MoveZoneThreshold(boundary, dB, notify, keep);
}

std::int32_t KavrelWorkspace::SetZoneRatio(std::int32_t zone, float ratio, std::int32_t mode, bool notify) {
    // Zone z lies between boundaries z and z + 1, so the top boundary is no zone: five boundaries
    // give zones 0 to 3. Refused input returns the caller's mode unchanged.
    if (zone < 0 || zone >= GetTopBoundary() || std::isnan(ratio))
        return mode;
    if (IsHeldByThisEditor())
        return ChangeZoneRatio(zone, ratio, mode, notify);
    IOMapChangeGuard guard(*this);
    return ChangeZoneRatio(zone, ratio, mode, notify);
}

// --- Host forms --------------------------------------------------------------------------------

template <typename Core>
bool KavrelWorkspace::RunHostForm(Core&& core) {
    // The mutex is recursive: a host that answers an editor edit on the UI thread would get it
    // again, so the editor's lock state is checked as well.
    if (IsHandleDragging() || GetLockState() == kEditorLocked)
        return false;
    // The check above covers an edit on this same thread; the try covers one on another thread,
    // where it fails at once instead of making the host wait.
    if (!mMutex->Lock(true))
        return false;
    // The true returned after this means that the core ran, not that it changed a value.
    RunHoldingMutex(kHostLocked, core);
    return true;
}

bool KavrelWorkspace::SetFirstActiveZoneFromHost(std::int32_t zone) {
    return RunHostForm([&] { MoveFirstActiveZone(zone, false); });
}

bool KavrelWorkspace::SetMaxOutFromHost(float dB) {
    if (std::isnan(dB))
        return false;
    return RunHostForm([&] { MoveMaxOut(dB, false); });
}

// The other host setters pass false for notify; here the caller's choice is handed on.
bool KavrelWorkspace::SetZoneThresholdFromHost(std::int32_t boundary, float dB, bool notify, bool keep) {
    if (boundary < 0 || boundary >= mNumZones || std::isnan(dB))
        return false;
    return RunHostForm([&] { MoveZoneThreshold(boundary, dB, notify, keep); });
}

bool KavrelWorkspace::SetZoneRatioFromHost(std::int32_t zone, float ratio, std::int32_t mode) {
    if (zone < 0 || zone >= GetTopBoundary() || std::isnan(ratio))
        return false;
    // The mode that ChangeZoneRatio returns is dropped, so the host learns only whether the change
    // ran.
    return RunHostForm([&] { ChangeZoneRatio(zone, ratio, mode, false); });
}

// Tests presence only; a value may still be NaN. ApplyQueuedCurve needs this first, since
// values.at throws for a missing id.
bool KavrelWorkspace::HasCompleteCurve(const CurveValues& values) {
    return std::all_of(CurveParameterIds.begin(), CurveParameterIds.end(),
                       [&](std::uint32_t id) { return values.count(id) != 0; });
}

// False does not mean that the map is untouched: a curve that is out of order ends as the unity
// curve and still returns false.
bool KavrelWorkspace::ApplyQueuedCurve(const CurveValues& values) {
    bool taken = false;
    RunHostForm([&] {
        // Comes before the completeness test, so an incomplete curve moves the curve version too.
        BumpCurveVersion();
        if (!HasCompleteCurve(values))
            return;
        const std::int32_t top = GetTopBoundary();
        // Host digit d (1..4) names boundary and zone MapHostZoneIndex(d - 1); 'inz5' is Max In.
        const auto level = [&](std::uint32_t id) { return Clamp(values.at(id), kLevelMin, kLevelMax); };
        const float first = values.at('1stZ');
        // NaN is sorted out before the cast, which is undefined for it. Fractions are cut off: 2.7
        // selects zone 2.
        mFirstActiveZone = std::isnan(first) ? 0 : std::clamp(static_cast<std::int32_t>(first), 0, top - 1);
        mZoneInBoundaries[top] = level('inz5');
        // Adding to the id changes its last character, so 'inz1' + 2 is 'inz3'. This relies on the
        // compiler placing the last character in the lowest byte.
        for (std::int32_t i = 0; i < top; ++i)
            mZoneInBoundaries[i] = level('inz1' + static_cast<std::uint32_t>(MapHostZoneIndex(i)));
        // The host sends no output levels except the top one, so the others are built downwards,
        // each from the one above. With the top at 0 in and 0 out, an input of -20 at ratio 4
        // gives -5, and then an input of -30 at ratio 2 gives -5 - 10 / 2 = -10.
        mZoneOutBoundaries[top] = level('mxOu');
        for (std::int32_t z = top - 1; z >= 0; --z) {
            // A ratio outside the record's range would divide by zero or turn the zone over.
            const float ratio =
                Clamp(values.at('rat1' + static_cast<std::uint32_t>(MapHostZoneIndex(z))), kRatioMin, kRatioMax);
            mZoneOutBoundaries[z] =
                Clamp(mZoneOutBoundaries[z + 1] + (mZoneInBoundaries[z] - mZoneInBoundaries[z + 1]) / ratio, kLevelMin,
                      kLevelMax);
        }
        // Inputs and outputs must not fall from one boundary to the next; equal neighbours pass.
        // Pairs below the first active zone are not checked.
        for (std::int32_t j = top; j > mFirstActiveZone; --j) {
            // Written so that a NaN fails too.
            if (!(mZoneInBoundaries[j] >= mZoneInBoundaries[j - 1]) ||
                !(mZoneOutBoundaries[j] >= mZoneOutBoundaries[j - 1])) {
                // One bad pair replaces the whole curve, and the return skips the gain and
                // auto-gain values.
                SetUnityCurve();
                return;
            }
        }
        const float outputGain = values.at('outG');
        // NaN keeps both the current gain and its saved copy.
        if (!std::isnan(outputGain))
            mOutputGain = mSavedOutputGain = DecibelsToLinear(Clamp(outputGain, -36.5f, 36.5f));
        const float autoGain = values.at('outA');
        // Set before the test below, so the make-up follows the switch value that came with this
        // curve.
        mAutoOutGainController.SetValueSilently(std::isnan(autoGain) ? 0 : static_cast<std::int32_t>(autoGain));
        if (IsAutoOutGainOn())
            UpdateAutoMakeup(false);
        taken = true;
    });
    return taken;
}

// --- Range queries -----------------------------------------------------------------------------

KavrelWorkspace::BoundaryNeighbourhood KavrelWorkspace::GetBoundaryNeighbourhood(std::int32_t b) const {
    BoundaryNeighbourhood n{};
    n.boundary = b;
    n.in = mZoneInBoundaries[b];
    n.out = mZoneOutBoundaries[b];
    if (b == GetTopBoundary()) {
        // Placeholders, as no boundary lies above the top; GetBoundaryRange skips its tests
        // against them through b == top.
        n.inAbove = n.outAbove = 1.0f;
        n.ratio = mTopZoneRatioExtController.GetValue() != 0
                      ? GetZoneRatioAt(b - 1, mZoneInBoundaries[b - 1], mZoneOutBoundaries[b - 1])
                      : 1.0f;
    } else {
        n.inAbove = mZoneInBoundaries[b + 1];
        n.outAbove = mZoneOutBoundaries[b + 1];
        n.ratio = GetZoneRatio(b);
    }
    // No active zone lies beneath the first active boundary; -1 stands for "no ratio".
    if (b <= mFirstActiveZone) {
        n.inBelow = n.outBelow = 1.0f;
        n.ratioBelow = -1.0f;
    } else {
        n.inBelow = mZoneInBoundaries[b - 1];
        n.outBelow = mZoneOutBoundaries[b - 1];
        n.ratioBelow = GetZoneRatio(b - 1);
    }
    return n;
}

// linkMode 0 keeps the limits of both neighbours, 1 drops the one above, -1 the one below, and 2
// both.
std::pair<float, float> KavrelWorkspace::GetBoundaryRange(std::int32_t b, bool output, std::int32_t linkMode) const {
    const BoundaryNeighbourhood n = GetBoundaryNeighbourhood(b);
    const Values& v = output ? mZoneOutBoundaries : mZoneInBoundaries;
    const std::int32_t top = GetTopBoundary();
    const std::int32_t first = mFirstActiveZone;
    const bool skipAbove = b == top || linkMode == 1 || linkMode == 2;
    const bool skipBelow = b == first || linkMode == -1 || linkMode == 2;

    // Without a neighbour's limit, the boundary may rise until the top reaches 0 dB and fall until
    // the first active one reaches -80. With v[b] = -20, v[top] = -6 and v[first] = -50, the range
    // is -50 to -14.
    float upper = (linkMode == 0 || linkMode == -1) && b != top ? float(v[b + 1]) : v[b] - v[top];
    float lower = (linkMode == 0 || linkMode == 1) && b != first ? float(v[b - 1]) : v[b] - 80.0f - v[first];
    // Keep the zones on either side between ratios 0.2 and 40.
    if (output) {
        // Output change is input change divided by ratio, so 0.025 is ratio 40 and 5 is ratio 0.2.
        // For an input 20 dB under a neighbour at output 0, the limits are -0.5 and -100.
        if (!skipAbove) {
            upper = std::min(upper, n.outAbove + (n.in - n.inAbove) * 0.025f);
            lower = std::max(lower, n.outAbove + (n.in - n.inAbove) * 5.0f);
        }
        // Seen from the neighbour below, the input difference is positive, so the two factors
        // change places.
        if (!skipBelow) {
            upper = std::min(upper, n.outBelow + (n.in - n.inBelow) * 5.0f);
            lower = std::max(lower, n.outBelow + (n.in - n.inBelow) * 0.025f);
        }
    } else {
        // Solved for the input, the factors are the ratios themselves: an output 10 dB under the
        // neighbour allows inputs 2 to 400 dB under it.
        if (!skipAbove) {
            upper = std::min(upper, n.inAbove + (n.out - n.outAbove) * 0.2f);
            lower = std::max(lower, n.inAbove + (n.out - n.outAbove) * 40.0f);
        }
        if (!skipBelow) {
            upper = std::min(upper, n.inBelow + (n.out - n.outBelow) * 40.0f);
            lower = std::max(lower, n.inBelow + (n.out - n.outBelow) * 0.2f);
        }
    }
    // Close neighbours can make the limits cross; sorting them keeps first no greater than second.
    return {std::min(lower, upper), std::max(lower, upper)};
}

std::pair<float, float> KavrelWorkspace::GetBoundaryShiftRange(std::int32_t b, std::int32_t linkMode) const {
    const BoundaryNeighbourhood n = GetBoundaryNeighbourhood(b);
    const std::int32_t top = GetTopBoundary();
    const std::int32_t first = mFirstActiveZone;
    const float r = RatioInRange(n.ratio);
    const float k = n.out - n.in / r; // zone b's line: out = k + in / r

    // Without a neighbour's limit, the top's input or output, whichever is nearer 0 dB, sets the
    // rise: -6 in and -2 out allow 2 dB.
    const float upper = (linkMode == 0 || linkMode == -1) && b != top
                            ? mZoneInBoundaries[b + 1] - kMinBoundarySpacing
                            : mZoneInBoundaries[b] + std::min(-mZoneInBoundaries[top], -mZoneOutBoundaries[top]);
    float lower;
    if ((linkMode == 0 || linkMode == 1) && b > first) {
        // Where zone b - 1 would reach ratio 0.2, then 40.
        lower = n.in;
        // Where zone b's line meets the line of slope 5 through the boundary below. With r = 4, k
        // = 0 and that boundary at -40 in, -30 out: (-30 + 200) / (0.25 - 5), about -35.8.
        const float x1 = (n.outBelow - 5.0f * n.inBelow - k) / (1.0f / r - 5.0f);
        if (x1 < n.in)
            lower = x1;
        // At r = 40 the lines are parallel and the divisor is zero. An infinite or NaN result then
        // either fails the test or loses to the other limit.
        const float x2 = (n.outBelow - 0.025f * n.inBelow - k) / (1.0f / r - 0.025f);
        if (x2 < n.in)
            lower = std::max(lower, x2);
        lower = std::max(lower, n.inBelow + kMinBoundarySpacing);
    } else {
        // Following the line, 1 dB of output costs r dB of input: a first output of -70 at r = 4
        // allows a shift of -40. In mode 2 the output distance counts unscaled. The smaller drop
        // of input and output wins below.
        const float e = linkMode == 2 ? -80.0f - mZoneOutBoundaries[first] : (-80.0f - mZoneOutBoundaries[first]) * r;
        lower = mZoneInBoundaries[b] + std::max(-80.0f - mZoneInBoundaries[first], e);
    }
    return {std::min(lower, upper), std::max(lower, upper)};
}
