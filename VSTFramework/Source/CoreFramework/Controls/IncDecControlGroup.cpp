/*
 * Steps a target control from two buttons. A button's value change arrives in
 * OnControlValueChanged and makes the first step; its press messages start and stop a timer whose
 * OnRepeat makes the later ones. The number 1 or -1 ties this together: it is the button's
 * container key, subscription reference, timer id and step direction at once.
 */
#include "VSTFramework/Source/CoreFramework/Controls/IncDecControlGroup.h"

#include "VSTFramework/Source/CoreFramework/Controls/GraphicControl.h"

IncDecControlGroup* IncDecControlGroup::Create(PluginServices* services, GraphicControl* increment,
                                               GraphicControl* decrement, GenericControl* target) {
    return new IncDecControlGroup(services, increment, decrement, target);
}

IncDecControlGroup::IncDecControlGroup(PluginServices* services, GraphicControl* increment, GraphicControl* decrement,
                                       GenericControl* target)
    : ControlContainer(services), MessageSubscriber<IncDecControlGroup>(services), TimerClient<IncDecControlGroup>(
                                                                                       services, this),
      mIncrement(increment), mDecrement(decrement) {
    AddControl(increment, 1, true);
    AddControl(decrement, -1, true);
    Subscribe(increment->GetControlMsgClassId(), 1, &IncDecControlGroup::OnButtonMessage);
    Subscribe(decrement->GetControlMsgClassId(), -1, &IncDecControlGroup::OnButtonMessage);
    SetTarget(target);
}

IncDecControlGroup::~IncDecControlGroup() = default;

void IncDecControlGroup::SetTarget(GenericControl* target) {
    // The old target's subscription goes first, so its end can't clear the new pointer. Reference
    // 0 keeps it apart from the buttons' 1 and -1.
    Unsubscribe(kTargetSubRef);
    mTarget = target;
    // A target that goes first must not be stepped after its end.
    if (target)
        Subscribe(target->GetMsgClassId(), kTargetSubRef, &IncDecControlGroup::OnTargetMessage);
}

void IncDecControlGroup::OnTargetMessage(MsgCode code) {
    if (code == kMsgClassDestroyed) {
        mTarget = nullptr;
        StopTimer(1);
        StopTimer(-1);
    }
}

void IncDecControlGroup::StepTarget(std::int32_t direction) {
    if (!mTarget)
        return;
    // Summed in 64 bits, since a value near the int32 limits plus a step could overflow. With
    // range 0..10, value 9 and step 4, next is 13: it becomes 10, or 0 when wrapping. The excess
    // is not carried round.
    std::int64_t next = std::int64_t(mTarget->GetValue()) + std::int64_t(mStep) * direction;
    if (mWrap) {
        if (next > mTarget->GetMaximum())
            next = mTarget->GetMinimum();
        else if (next < mTarget->GetMinimum())
            next = mTarget->GetMaximum();
    } else if (next > mTarget->GetMaximum()) {
        next = mTarget->GetMaximum();
    } else if (next < mTarget->GetMinimum()) {
        next = mTarget->GetMinimum();
    }
    mTarget->SetValue(static_cast<std::int32_t>(next));
}

void IncDecControlGroup::OnControlValueChanged(std::int32_t key, std::int32_t value, GenericControl*) {
    // A button going back to 0 is ignored, so one click gives one step.
    if (value == 1)
        StepTarget(key);
}

void IncDecControlGroup::OnButtonMessage(MsgCode code) {
    const std::int32_t direction = CurrentSubRef();
    if (code == kMsgControlPressBegan) {
        mPressTick = GetTicks();
        // A press whose release never came leaves its timer behind.
        StopTimer(direction);
        // This timer makes the repeats only; its id lets OnRepeat and the release find the
        // direction again.
        StartTimer(kTimerPeriodic, kFirstRepeatTicks, &IncDecControlGroup::OnRepeat, direction);
    } else if (code == kMsgControlPressEnded) {
        StopTimer(direction);
    }
}

void IncDecControlGroup::OnRepeat() {
    const std::int32_t direction = CurrentTimerId();
    const std::uint32_t held = TicksSince(mPressTick, GetTicks());
    // The interval is chosen anew at each repeat. With timely ticks, repeats fall at 20, 26 and so
    // on to 116 and 122 after the press; 116 still picks 6, 122 picks 1.
    SetTimerInterval(direction, held < kFastAfterTicks ? kRepeatTicks : kFastRepeatTicks);
    StepTarget(direction);
}

void IncDecControlGroup::OnControlRemoved(std::int32_t key) {
    // The button whose release would end the repeat is gone, so its timer is stopped here.
    StopTimer(key);
    if (key == 1)
        mIncrement = nullptr;
    else
        mDecrement = nullptr;
    // Must stay the last step: no member may be touched after the delete.
    if (GetControlCount() == 0)
        delete this;
}
