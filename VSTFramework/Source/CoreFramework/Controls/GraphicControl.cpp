/*
 * Turns mouse events into a press cycle: MouseEvent hands them to Press, Drag and Release, which
 * call the virtual Track hook and announce to subscribers. Press must accept the click and set
 * mTracking before moves count, and Release clears it. mPressedInside remembers which side of the
 * edge the pointer was last on, so the pressed look changes at crossings. The value and range
 * setters pass on to GenericControl and add redrawing and enabling.
 */
#include "VSTFramework/Source/CoreFramework/Controls/GraphicControl.h"

#include "VSTFramework/Source/PluginUIRoot.h"

namespace {
// Gives null when there is no parent or the parent has no root; the constructor passes that on as
// it is.
PluginServices* ServicesOf(Frame* parent) {
    PluginUIRoot* root = parent ? parent->GetRoot() : nullptr;
    return root ? root->GetServices() : nullptr;
}
} // namespace

GraphicControl::GraphicControl(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               std::uint32_t flags, std::int32_t minimum, std::int32_t maximum,
                               std::int32_t defaultValue, std::int32_t tag, CentralController* controller)
    : Frame(parent, x, y, width, height, flags, static_cast<std::uint32_t>(tag)),
      GenericControl(ServicesOf(parent), minimum, maximum, defaultValue, tag, controller) {
    Frame::SetEnabled(true);
}

void GraphicControl::SetAllowedModifiers(bool ctrlShift, bool ctrl, bool extra, bool shift) {
    mAllowCtrlShift = ctrlShift;
    mAllowCtrl = ctrl;
    mAllowExtra = extra;
    mAllowShift = shift;
}

// Press tests the modifiers before it looks at the reset, so without mAllowShift a Shift click
// would be refused first. Turning the reset off leaves Shift accepted.
void GraphicControl::SetResetOnShiftClick(bool reset) {
    mResetOnShift = reset;
    if (reset)
        mAllowShift = true;
}

void GraphicControl::SetValue(std::int32_t value) {
    GenericControl::SetValue(value);
    Redraw(nullptr, true);
}

void GraphicControl::SetRange(std::int32_t minimum, std::int32_t maximum) {
    GenericControl::SetRange(minimum, maximum);
    if (minimum == maximum)
        SetEnabled(false);
    else if (!IsEnabled())
        SetEnabled(true);
}

void GraphicControl::SetPressed(bool pressed, bool redraw) {
    // Stored before the redraw, so drawing code sees the new state.
    mPressed = pressed;
    if (redraw)
        Redraw(nullptr, true);
}

void GraphicControl::Track(int, const Point&, bool) {}

bool GraphicControl::IsInside(const Point& where) const {
    // With a width of 20, x from 1 to 19 is inside; 0 and 20 are not.
    return 0 < where.x && where.x < GetWidth() && 0 < where.y && where.y < GetHeight();
}

void GraphicControl::Announce(MsgCode code) {
    // The inner cast matters: with two bases the GenericControl part has another address than the
    // Frame part, and a receiver turns the word back into a GenericControl pointer.
    GenericControl::GetMessagingServer()->Deliver(GenericControl::GetMsgClassId(), code, GetValue(),
                                                  reinterpret_cast<MsgWord>(static_cast<GenericControl*>(this)));
}

void GraphicControl::MouseEvent(int kind, std::int32_t x, std::int32_t y) {
    const Point where{x, y};
    switch (kind) {
    case kMousePress:
        Press(where);
        break;
    case kMouseMove:
        if (mTracking)
            Drag(where);
        break;
    case kMouseRelease:
        Release(where);
        break;
    default:
        break;
    }
}

void GraphicControl::Press(const Point& where) {
    PluginUIRoot* root = GetRoot();
    if (!root)
        return;
    // Each held modifier must be one this control accepts.
    if ((root->IsControlShiftDown() && !mAllowCtrlShift) || (root->IsControlDown() && !mAllowCtrl) ||
        (root->IsExtraModifierDown() && !mAllowExtra) || (root->IsShiftDown() && !mAllowShift))
        return;
    // A reset click stops here: no tracking starts, so later moves are ignored and the release
    // just redraws.
    if (mResetOnShift && root->IsShiftDown()) {
        ResetToDefault();
        return;
    }
    if (!IsEnabled())
        return;
    // Announced before Track, so subscribers hear of the press before it can change the value.
    Announce(kMsgControlPressBegan);
    // A subscriber may have disabled the control.
    if (!IsEnabled())
        return;
    SetPressed(true, true);
    CaptureMouse();
    Track(kTrackPress, where, true);
    mTracking = true;
    mPressedInside = true;
}

// With a width of 20, moving from x = 10 to 25 drops the pressed look, going on to 30 leaves it
// alone, and returning to 12 restores it. Track and the announcement run for each move, inside or
// not.
void GraphicControl::Drag(const Point& where) {
    const bool inside = IsInside(where);
    if (inside && !mPressedInside) {
        SetPressed(true, true);
        mPressedInside = true;
    } else if (!inside && mPressedInside) {
        SetPressed(false, true);
        mPressedInside = false;
    }
    Track(kTrackDrag, where, inside);
    Announce(kMsgControlDragged);
}

void GraphicControl::Release(const Point& where) {
    if (mTracking) {
        // The press ends here whatever the release handling throws.
        try {
            // No redraw here, because the end of Release redraws in any case.
            SetPressed(false, false);
            Track(kTrackRelease, where, IsInside(where));
            ReleaseMouse();
            Announce(kMsgControlPressEnded);
            mTracking = false;
        } catch (...) {
            // Cleared before the second ReleaseMouse, which may throw as well. That call covers a
            // throw that came before the capture was given up; the exception goes no further.
            mTracking = false;
            try {
                ReleaseMouse();
            } catch (...) {
            }
        }
    }
    Redraw(nullptr, true);
}
