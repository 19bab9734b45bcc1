/*
 * Checks how a container keeps controls under integer keys and turns their messages into hook
 * calls. A value change reaches OnControlValueChanged and is then announced again, by key, on the
 * container's 'ccac' message class; other codes go to OnControlMessage. RecordingContainer
 * overrides the hooks and subscribes to that class as well, so its one list of calls shows the
 * order of both steps. The last tests destroy a control before its containers and a container
 * before its control.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Controls/ControlContainer.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/PluginServices.h"

namespace {

// What value holds depends on hook: the new value for 'v', the message code for 'm', and 0 for 'r'
// and 'c'.
struct Call {
    char hook; // 'r' removed, 'v' value changed, 'm' other message, 'c' republished on 'ccac'
    std::int32_t key;
    MsgWord value;
};

class RecordingContainer : public ControlContainer, public MessageSubscriber<RecordingContainer> {
public:
    explicit RecordingContainer(PluginServices* services)
        : ControlContainer(services), MessageSubscriber<RecordingContainer>(services) {
        Subscribe(GetMsgClassId(kControlContainerMsgClass), 1, &RecordingContainer::OnCcac);
    }
    void OnControlRemoved(std::int32_t key) override { calls.push_back({'r', key, 0}); }
    // The lookup inside the hook shows that the key still leads to the sending control while the
    // hook runs.
    void OnControlValueChanged(std::int32_t key, std::int32_t value, GenericControl* control) override {
        EXPECT_EQ(control, LookupControl(key));
        calls.push_back({'v', key, value});
    }
    void OnControlMessage(std::int32_t key, MsgCode code, MsgWord, MsgWord) override {
        calls.push_back({'m', key, static_cast<MsgWord>(code)});
    }
    // The handler's parameter is just the code; the message words are read through CurrentA, which
    // holds the key, and CurrentB, which is 0. The new value is not part of this message.
    void OnCcac(MsgCode code) {
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(CurrentB(), 0);
        calls.push_back({'c', static_cast<std::int32_t>(CurrentA()), 0});
    }
    std::vector<Call> calls;
};

class ContainerTest : public ::testing::Test {
protected:
    PluginServices services;
};

TEST_F(ContainerTest, ValueChangeCallsTheHookThenAnnouncesTheKeyOnCcac) {
    RecordingContainer container(&services);
    GenericControl control(&services, 0, 10, 0, 'ctl1');
    container.AddControl(&control, 42, false);
    control.SetValue(7);
    // Two entries in all, so AddControl itself has called no hook and announced nothing.
    ASSERT_EQ(container.calls.size(), 2u);
    EXPECT_EQ(container.calls[0].hook, 'v');
    EXPECT_EQ(container.calls[0].key, 42);
    EXPECT_EQ(container.calls[0].value, 7);
    EXPECT_EQ(container.calls[1].hook, 'c');
    EXPECT_EQ(container.calls[1].key, 42);
    EXPECT_EQ(container.GetControl(42), &control);
    EXPECT_EQ(container.GetControl(43), nullptr);
}

TEST_F(ContainerTest, OtherCodesGoToTheMessageHook) {
    RecordingContainer container(&services);
    GenericControl control(&services, 0, 10, 0, 'ctl1');
    container.AddControl(&control, 5, false);
    services.GetMessagingServer()->Deliver(control.GetMsgClassId(), kMsgControlPressBegan, 0,
                                           reinterpret_cast<MsgWord>(&control));
    // A single entry: unlike a value change, a press is not announced again on 'ccac'.
    ASSERT_EQ(container.calls.size(), 1u);
    EXPECT_EQ(container.calls[0].hook, 'm');
    EXPECT_EQ(container.calls[0].value, static_cast<MsgWord>(kMsgControlPressBegan));
}

TEST_F(ContainerTest, ControllerChangeReachesContainersOfAttachedControls) {
    RecordingContainer container(&services);
    CentralController controller(&services, 0, 100, 0, 'ctrl');
    GenericControl control(&services, 0, 10, 0, 'ctl1', &controller);
    container.AddControl(&control, 3, false);
    // 50 in 0..100 arrives as 5 in 0..10. The container was given the control alone and hears of
    // the change through it.
    controller.SetValue(50);
    ASSERT_EQ(container.calls.size(), 2u);
    EXPECT_EQ(container.calls[0].value, 5);
}

TEST_F(ContainerTest, DuplicateKeyThrowsAndLeavesTheMapAlone) {
    RecordingContainer container(&services);
    GenericControl first(&services, 0, 10, 0, 1);
    GenericControl second(&services, 0, 10, 0, 2);
    container.AddControl(&first, 9, true);
    // A refused key must leave no trace: the first control stays under 9, the count stays at 1,
    // and no subscription to the second is left.
    EXPECT_THROW(container.AddControl(&second, 9, false), AppFrame::DuplicateEntry);
    EXPECT_EQ(container.GetControl(9), &first);
    EXPECT_EQ(container.GetControlCount(), 1u);
    second.SetValue(3); // the refused control is not followed
    EXPECT_TRUE(container.calls.empty());
}

TEST_F(ContainerTest, DestroyedControlLeavesEveryContainer) {
    RecordingContainer a(&services);
    RecordingContainer b(&services);
    // Made with new so that it can end while both containers live. Each must drop its own entry
    // and report the removal once, under the key it used itself.
    auto* control = new GenericControl(&services, 0, 10, 0, 1);
    a.AddControl(control, 11, false);
    b.AddControl(control, 12, false);
    delete control;
    EXPECT_EQ(a.GetControl(11), nullptr);
    EXPECT_EQ(b.GetControl(12), nullptr);
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].hook, 'r');
    EXPECT_EQ(a.calls[0].key, 11);
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0].key, 12);
}

TEST_F(ContainerTest, DestroyedContainerLeavesItsControlsAlive) {
    GenericControl control(&services, 0, 10, 0, 1);
    {
        RecordingContainer container(&services);
        // Passing true does not hand the control over: it is a local variable, and the container
        // must not delete it.
        container.AddControl(&control, 1, true);
    }
    control.SetValue(4); // no subscription of the container is left behind
    EXPECT_EQ(control.GetValue(), 4);
}

} // namespace
