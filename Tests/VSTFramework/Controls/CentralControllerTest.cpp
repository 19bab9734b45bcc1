/*
 * Checks how a controller and the controls attached to it keep their values in step, though each
 * may have its own integer range. A value set on a control is scaled into the controller's range;
 * the controller then announces it through the messaging server, and the other attached controls
 * scale it back into theirs. Listeners subscribe to the message class of one object and keep what
 * arrives, so the tests can count announcements as well as compare values. The fixture's services
 * own the server they share and outlive the objects each test creates.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Controls/BooleanController.h"
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/PluginServices.h"

namespace {

// One delivered message. For a value change, a is the new value and b the address of the object
// that announced it.
struct Heard {
    MsgCode code;
    MsgWord a;
    MsgWord b;
};

// Records everything delivered on one message class.
class Listener {
public:
    // The listener hands its own address to the server as the target word, so it must stay where
    // it is while subscribed. The tests keep it as a local variable and never copy it.
    Listener(MessagingServer* server, MsgClassId msgClass) : mServer(server), mClass(msgClass) {
        mSubscription = server->Subscribe(msgClass, &Listener::Record, reinterpret_cast<MsgWord>(this), 0);
    }
    ~Listener() {
        // The subscription is null once the message class has been destroyed, and then there is
        // nothing left to cancel.
        if (mSubscription)
            mServer->Unsubscribe(mClass, mSubscription);
    }
    std::vector<Heard> heard;

private:
    // Static because the server takes a plain function; the target word leads back to the
    // listener.
    static void Record(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord a, MsgWord b) {
        auto* self = reinterpret_cast<Listener*>(target);
        // The class may go before its listener does. Dropping the id here keeps the destructor
        // from unsubscribing from a class that no longer exists.
        if (code == kMsgClassDestroyed)
            self->mSubscription = nullptr;
        self->heard.push_back({code, a, b});
    }
    MessagingServer* mServer;
    MsgClassId mClass;
    MsgSubscriptionId mSubscription = nullptr;
};

class ControllerTest : public ::testing::Test {
protected:
    PluginServices services;
    // Declared after services, from which it is taken: members are initialised in the order of
    // declaration.
    MessagingServer* server = services.GetMessagingServer();
};

// One conversion between a control's range (min, max) and a controller's (cmin, cmax). Which side
// value and expected belong to depends on the test that uses the table.
struct MappingCase {
    int min, max, cmin, cmax, value, expected;
};

// The result is cut, not rounded: 2 in 0..3 gives 666 in 0..1000, not 667. The small bias keeps a
// result that should be whole from falling to the next lower number through floating-point error.
TEST(ControlMapping, ControlToControllerTruncatesAfterScaling) {
    // Worked by hand: trunc((v - min) / (max - min) * (cmax - cmin) + cmin + 0.00001).
    const MappingCase cases[] = {
        {0, 100, 0, 1000, 37, 370},                            // 370.00001
        {0, 100, 0, 1000, 100, 1000},                          // the ends map exactly
        {0, 100, 0, 1000, 0, 0},      {0, 3, 0, 1000, 1, 333}, // 333.3333...
        {0, 3, 0, 1000, 2, 666},                               // 666.6666...
        {0, 99, -1, 2, 33, 0},                                 // 33/99*3 - 1 = 0.00001 above 0
        {5, 15, 5, 15, 9, 9},                                  // equal ranges pass through
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenericControl::MapToControllerRange(c.value, c.min, c.max, c.cmin, c.cmax), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
}

// The two directions do not always undo each other: 1 in 0..3 becomes 333 in 0..1000, and 333
// comes back as 0. That is why a control must not be fed its own change again.
TEST(ControlMapping, ControllerToControlTruncatesAfterScaling) {
    // Worked by hand: trunc((c - cmin) / (cmax - cmin) * (max - min) + min + 0.0000000005).
    const MappingCase cases[] = {
        {0, 100, 0, 1000, 999, 99},                            // 99.9
        {0, 100, 0, 1000, 1000, 100},                          // exact end
        {0, 100, 0, 1000, 0, 0},      {0, 3, 0, 1000, 333, 0}, // 0.999
        {0, 3, -1, 2, 0, 1},                                   // 1.0 exactly, kept by the small bias
        {0, 3, -1, 2, 1, 2},          {5, 15, 5, 15, 9, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenericControl::MapFromControllerRange(c.value, c.cmin, c.cmax, c.min, c.max), c.expected)
            << c.value << " in " << c.cmin << ".." << c.cmax;
}

TEST_F(ControllerTest, ChangeReachesEveryAttachedControlButTheSource) {
    CentralController controller(&services, 0, 1000, 0, 'ctrl');
    GenericControl slider(&services, 0, 100, 0, 1, &controller);
    GenericControl readout(&services, 0, 1000, 0, 2, &controller);
    // The listeners are created after the controller and controls, so they hear nothing of the
    // attaching, and are destroyed before them.
    Listener onController(server, controller.GetMsgClassId());
    Listener onSlider(server, slider.GetMsgClassId());
    Listener onReadout(server, readout.GetMsgClassId());

    // 37 of 0..100 becomes 370 in the controller's 0..1000. The read-out has that same range and
    // takes 370 unchanged.
    slider.SetValue(37);

    EXPECT_EQ(controller.GetValue(), 370);
    EXPECT_EQ(readout.GetValue(), 370);
    EXPECT_EQ(slider.GetValue(), 37);
    // The controller's delivery reaches the read-out (and the listener), not the slider's
    // subscription; each control announces once on its own class.
    ASSERT_EQ(onController.heard.size(), 1u);
    EXPECT_EQ(onController.heard[0].code, kMsgControlValueChanged);
    EXPECT_EQ(onController.heard[0].a, 370);
    EXPECT_EQ(onController.heard[0].b, reinterpret_cast<MsgWord>(&controller));
    ASSERT_EQ(onReadout.heard.size(), 1u);
    EXPECT_EQ(onReadout.heard[0].a, 370);
    ASSERT_EQ(onSlider.heard.size(), 1u);
    // The slider announces itself as the source; one message shows that the controller's change
    // did not come back to it.
    EXPECT_EQ(onSlider.heard[0].b, reinterpret_cast<MsgWord>(&slider));

    // Set directly, the controller has no source control to leave out, so both controls follow.
    // 999 scales to 99.9 on the slider and is cut to 99.
    controller.SetValue(999);
    EXPECT_EQ(slider.GetValue(), 99);
    EXPECT_EQ(readout.GetValue(), 999);
    EXPECT_EQ(onSlider.heard.size(), 2u);
    EXPECT_EQ(onReadout.heard.size(), 2u);
    controller.SetValue(1000);
    EXPECT_EQ(slider.GetValue(), 100);
}

TEST_F(ControllerTest, AttachingTakesTheControllersValueAtOnce) {
    CentralController controller(&services, -1, 2, -1, 'kins');
    controller.SetValue(1);
    GenericControl control(&services, 0, 3, 0, 7, &controller);
    // The controller's 1 lies two steps above its minimum of -1, which is 2 in the control's 0..3.
    EXPECT_EQ(control.GetValue(), 2);
    // Attaching works one way: the control's starting value of 0 does not move the controller.
    EXPECT_EQ(controller.GetValue(), 1);

    // Moving the control to another controller detaches it from the first.
    CentralController other(&services, 0, 3, 3, 'othr');
    other.AttachControl(&control);
    EXPECT_EQ(control.GetController(), &other);
    EXPECT_EQ(control.GetValue(), 3);
    // Would take the control to 0 if it were still attached to the first controller.
    controller.SetValue(-1);
    EXPECT_EQ(control.GetValue(), 3);
}

TEST_F(ControllerTest, SilentControllerSetTellsNoAttachedControl) {
    CentralController controller(&services, 0, 10, 2, 'ctrl');
    GenericControl control(&services, 0, 10, 0, 1, &controller);
    Listener onController(server, controller.GetMsgClassId());
    controller.SetValueSilently(8);
    EXPECT_EQ(controller.GetValue(), 8);
    // The control keeps the 2 it took on when it was attached, so after a silent set the two
    // differ until the next announced change.
    EXPECT_EQ(control.GetValue(), 2);
    EXPECT_TRUE(onController.heard.empty());
}

// The silence covers the control's own message class and nothing more. The controller still takes
// the value and announces it once.
TEST_F(ControllerTest, SilentControlSetStillMovesItsController) {
    CentralController controller(&services, 0, 10, 0, 'ctrl');
    GenericControl control(&services, 0, 10, 0, 1, &controller);
    Listener onControl(server, control.GetMsgClassId());
    Listener onController(server, controller.GetMsgClassId());
    control.SetValueSilently(4);
    EXPECT_EQ(controller.GetValue(), 4);
    EXPECT_TRUE(onControl.heard.empty());
    EXPECT_EQ(onController.heard.size(), 1u);
}

TEST_F(ControllerTest, SetValueRules) {
    // Built without a controller: the range is 0 to 10, and 3 is both the default and the starting
    // value.
    GenericControl control(&services, 0, 10, 3, 1);
    Listener heard(server, control.GetMsgClassId());

    control.SetValue(3); // unchanged: nothing
    EXPECT_TRUE(heard.heard.empty());
    control.ForceSetValue(3); // forced: announced again
    ASSERT_EQ(heard.heard.size(), 1u);
    EXPECT_EQ(heard.heard[0].a, 3);

    control.SetValue(25); // above the range: stores and announces the maximum
    EXPECT_EQ(control.GetValue(), 10);
    // The previous value is the one before the last real change. The forced set of 3 did not
    // disturb it.
    EXPECT_EQ(control.GetPreviousValue(), 3);
    ASSERT_EQ(heard.heard.size(), 2u);
    EXPECT_EQ(heard.heard[1].a, 10);

    control.SetRange(0, 5); // cuts the value: clamped without a message
    EXPECT_EQ(control.GetValue(), 5);
    EXPECT_EQ(heard.heard.size(), 2u);

    // Goes back to the constructor's 3, which still fits the reduced range 0 to 5. As this changes
    // the value, it is announced.
    control.ResetToDefault();
    EXPECT_EQ(control.GetValue(), 3);
    EXPECT_EQ(heard.heard.size(), 3u);
}

TEST_F(ControllerTest, ControllerSetWithCurrentValueDoesNothingUnlessForced) {
    BooleanController controller(&services, true, 'bool');
    Listener heard(server, controller.GetMsgClassId());
    controller.SetValue(1);
    EXPECT_TRUE(heard.heard.empty());
    controller.ForceSetValue(1);
    EXPECT_EQ(heard.heard.size(), 1u);
    // Anything above the range becomes 1, and anything below it, such as the -3 further down,
    // becomes 0 or off.
    controller.SetValue(5);
    EXPECT_EQ(controller.GetValue(), 1);
    controller.SetValue(-3);
    EXPECT_FALSE(controller.IsOn());
}

// A follower of the controller that fails while the failing flag is set.
class FailingFollower {
public:
    // Subscribes to the controller's class just as a control would, so its exception is thrown in
    // the middle of the controller's delivery.
    FailingFollower(MessagingServer* server, MsgClassId msgClass) : mServer(server), mClass(msgClass) {
        mSubscription = server->Subscribe(msgClass, &FailingFollower::OnMessage, reinterpret_cast<MsgWord>(this), 9);
    }
    // Unsubscribes without a check, so the follower must be destroyed before the controller.
    // Declaring it later in the same scope ensures that.
    ~FailingFollower() { mServer->Unsubscribe(mClass, mSubscription); }
    bool failing = true;

private:
    static void OnMessage(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord) {
        // Other messages pass even while failing is set, so nothing but a value change can throw.
        if (code == kMsgControlValueChanged && reinterpret_cast<FailingFollower*>(target)->failing)
            throw std::runtime_error("follower failed");
    }
    MessagingServer* mServer;
    MsgClassId mClass;
    MsgSubscriptionId mSubscription;
};

TEST_F(ControllerTest, FailingFollowerLeavesNeitherSilenceNorSendingBehind) {
    CentralController controller(&services, 0, 10, 0, 'ctrl');
    GenericControl control(&services, 0, 10, 0, 1, &controller);
    GenericControl other(&services, 0, 10, 0, 2, &controller);
    FailingFollower follower(server, controller.GetMsgClassId());
    // The exception travels from the follower through the controller's delivery and out of the
    // silent set. Both the control's silence and the controller's mark of being busy sending have
    // to be undone on the way.
    EXPECT_THROW(control.SetValueSilently(5), std::runtime_error);
    follower.failing = false;
    Listener onControl(server, control.GetMsgClassId());
    // 6 differs from the starting 0 and from the failed 5, so it cannot be dropped as unchanged.
    // The message shows that the control speaks again, and the other control's value that the
    // controller delivers again.
    control.SetValue(6);
    EXPECT_EQ(onControl.heard.size(), 1u) << "the control is still silent";
    EXPECT_EQ(other.GetValue(), 6) << "the controller still thinks it is sending";
}

TEST_F(ControllerTest, ControlForgetsADestroyedController) {
    GenericControl* control = nullptr;
    {
        CentralController controller(&services, 0, 10, 4, 'ctrl');
        // Made with new so that it outlives the controller, which ends with this block.
        control = new GenericControl(&services, 0, 10, 0, 1, &controller);
        EXPECT_EQ(control->GetController(), &controller);
    }
    // A pointer left behind here would be used by the next SetValue. Without a controller the
    // control goes on working by itself.
    EXPECT_EQ(control->GetController(), nullptr);
    control->SetValue(6);
    EXPECT_EQ(control->GetValue(), 6);
    delete control;
}

// The inner braces end the control's life while the controller lives on, so the set that follows
// must find nobody attached.
TEST_F(ControllerTest, DestroyedControlNoLongerHearsItsController) {
    CentralController controller(&services, 0, 10, 0, 'ctrl');
    { GenericControl control(&services, 0, 10, 0, 1, &controller); }
    controller.SetValue(9); // would reach a dangling subscription if the control had stayed attached
    EXPECT_EQ(controller.GetValue(), 9);
}

} // namespace
