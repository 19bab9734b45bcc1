#pragma once
// A frame that is also a control value: turns the mouse into press, drag and release with
// modifier rules and mouse capture, and announces them on the value's message class
// (0x20001 press, 0x20003 drag, 0x20002 release; a = value, b = the control).
//
// By default a press made with any modifier held is refused; SetAllowedModifiers and
// SetResetOnShiftClick open that up per control.
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Controls/GenericControl.h"

class GraphicControl : public Frame, public GenericControl {
public:
    enum TrackPhase : int { kTrackPress = 0, kTrackDrag = 1, kTrackRelease = 2 };

    GraphicControl(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::uint32_t flags, std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue,
                   std::int32_t tag, CentralController* controller = nullptr);
    ~GraphicControl() override = default;

    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;

    // Redraws the whole control after the value part's set.
    void SetValue(std::int32_t value) override;
    // A range of one value disables the control; any other range enables it again.
    void SetRange(std::int32_t minimum, std::int32_t maximum) override;

    virtual void SetPressed(bool pressed, bool redraw);
    // Phase 0 press, 1 drag, 2 release; the point in control coordinates.
    virtual void Track(int phase, const Point& where, bool inside);

    void SetAllowedModifiers(bool ctrlShift, bool ctrl, bool extra, bool shift);
    // Turning it on also accepts Shift.
    void SetResetOnShiftClick(bool reset);

    bool IsPressed() const { return mPressed; }
    bool IsTracking() const { return mTracking; }

    // The value part's message class (the frame has its own).
    MsgClassId GetControlMsgClassId() const { return GenericControl::GetMsgClassId(); }

protected:
    // Strictly inside the control's rectangle (its edge columns and rows are outside).
    bool IsInside(const Point& where) const;
    void Announce(MsgCode code);

    bool mPressed = false;
    bool mTracking = false;
    bool mPressedInside = false;
    bool mResetOnShift = false;
    bool mAllowCtrlShift = false;
    bool mAllowCtrl = false;
    bool mAllowExtra = false;
    bool mAllowShift = false;

private:
    void Press(const Point& where);
    void Drag(const Point& where);
    void Release(const Point& where);
};
