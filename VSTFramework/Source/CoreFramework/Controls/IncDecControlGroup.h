#pragma once
// A pair of buttons that step a target control, with auto-repeat while a button is held: one
// step when the button turns on, again after 20 ticks, then every 6 ticks, and every tick once
// 120 ticks have passed since the press.
//
// Made by Create and owned by nobody: it deletes itself when both buttons are gone.
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Controls/ControlContainer.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"

class GenericControl;
class GraphicControl;

class IncDecControlGroup : public ControlContainer,
                           public MessageSubscriber<IncDecControlGroup>,
                           public TimerClient<IncDecControlGroup> {
public:
    static constexpr std::uint32_t kFirstRepeatTicks = 20;
    static constexpr std::uint32_t kRepeatTicks = 6;
    static constexpr std::uint32_t kFastRepeatTicks = 1;
    static constexpr std::uint32_t kFastAfterTicks = 120;

    static IncDecControlGroup* Create(PluginServices* services, GraphicControl* increment, GraphicControl* decrement,
                                      GenericControl* target);

    void SetTarget(GenericControl* target);
    GenericControl* GetTarget() const { return mTarget; }
    void SetStep(std::int32_t step) { mStep = step; }

    void OnControlValueChanged(std::int32_t key, std::int32_t value, GenericControl* control) override;
    void OnControlRemoved(std::int32_t key) override;

    // Past an end the value goes round to the other end instead of stopping.
    bool mWrap = false;

private:
    static constexpr MsgSubRef kTargetSubRef = 0;

    IncDecControlGroup(PluginServices* services, GraphicControl* increment, GraphicControl* decrement,
                       GenericControl* target);
    ~IncDecControlGroup() override;

    void StepTarget(std::int32_t direction);
    void OnButtonMessage(MsgCode code);
    void OnTargetMessage(MsgCode code);
    void OnRepeat();

    GraphicControl* mIncrement;
    GraphicControl* mDecrement;
    GenericControl* mTarget = nullptr;
    std::int32_t mStep = 1;
    std::uint32_t mPressTick = 0;
};
