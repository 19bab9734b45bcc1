// Buttons and sliders driven by real mouse messages through the editor window: modifier rules,
// capture, the values they announce and the values they give their controllers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Tests/VSTFramework/Support/ControlMessageLog.h"
#include "Tests/VSTFramework/Support/ControlsFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/ActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"

// Sends mouse messages through the editor window to buttons and sliders and checks what each
// gesture leaves behind. The fixture builds controls at fixed positions, so every press, drag and
// release coordinate below can be worked out from a control's rectangle. A test typically creates
// a control, attaches a message log, plays a gesture and then compares the value, the tracking
// flag, the root's mouse capture and the announced codes. Some tests link a controller or
// subscribe a callback, to follow a change beyond the control itself. Held modifier keys and
// subscriptions are shared state, so the tests undo them before going on.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

class GraphicControlTest : public ControlsTest {
protected:
    MessagingServer* Server() { return core.GetServices()->GetMessagingServer(); }
    // A 30 x 20 button at (40, 50) in the window.
    template <typename Button>
    Button* MakeButton(std::int32_t maximum = 1, CentralController* controller = nullptr) {
        // The button covers x 40 to 70 and y 50 to 70, so the tests' (50, 60) and (55, 62) are
        // inside while (150, 160) and (10, 10) are outside.
        return new Button(content, 40, 50, 30, 20, Point{0, 20}, Point{0, 0}, nullptr, 0, 0, maximum, 0, 'btn ',
                          controller);
    }
    // Horizontal: 110 x 12 at (20, 100), thumb 10 wide, range 0..100, so the thumb's left edge
    // is at the value.
    PixMapSlider* MakeHorizontalSlider(CentralController* controller = nullptr) {
        // The thumb can travel 110 - 10 = 100 pixels for 100 units, so one pixel is one unit.
        // Changing the width, the thumb or the range breaks the pixel arithmetic of the slider
        // tests.
        return new PixMapSlider(content, 20, 100, 110, 12, Point{0, 0}, Point{0, 0}, Point{10, 12}, nullptr, 0, 0, 100,
                                0, 'hsl ', controller);
    }
    // Vertical: 12 x 110 at (200, 20), thumb 10 high, minimum at the bottom: the thumb's top
    // edge is at 100 - value.
    PixMapSlider* MakeVerticalSlider() {
        return new PixMapSlider(content, 200, 20, 12, 110, Point{0, 0}, Point{0, 0}, Point{12, 10}, nullptr, 0, 0, 100,
                                0, 'vsl ');
    }
};

// One row of the modifier table: what is held, what the control allows, and whether the press
// should count. Rows are filled by position, so the order of the fields matters.
struct ModifierCase {
    const char* what;
    bool ctrl;
    bool shift;
    bool rightButton;
    bool allowCtrlShift, allowCtrl, allowShift;
    bool accepted;
};

TEST_F(GraphicControlTest, APressWithAModifierIsRefusedUnlessTheControlAcceptsIt) {
    // Ctrl and Shift together are judged by allowCtrlShift alone: the last row allows each key
    // singly and is still refused. The right button stands in for Ctrl, so with Shift it also
    // falls under the combined rule.
    const ModifierCase cases[] = {
        {"no modifier", false, false, false, false, false, false, true},
        {"Shift", false, true, false, false, false, false, false},
        {"Shift accepted", false, true, false, false, false, true, true},
        {"Ctrl", true, false, false, false, false, false, false},
        {"Ctrl accepted", true, false, false, false, true, false, true},
        {"right button counts as Ctrl", false, false, true, false, false, false, false},
        {"right button with Ctrl accepted", false, false, true, false, true, false, true},
        {"right button with Shift needs both", false, true, true, false, true, false, false},
        {"Ctrl and Shift: each reads false", true, true, false, true, false, false, true},
        {"Ctrl and Shift not accepted", true, true, false, false, true, true, false},
    };
    for (const ModifierCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new button for each row starts at value 0 with no permissions carried over from the
        // row before.
        auto* button = MakeButton<BooleanButton>();
        button->SetAllowedModifiers(c.allowCtrlShift, c.allowCtrl, false, c.allowShift);
        ControlMessageLog log(Server(), button->GetControlMsgClassId());
        // The keys must be set before the button message, because the modifier state is judged at
        // the press.
        Hold(VK_CONTROL, c.ctrl);
        Hold(VK_SHIFT, c.shift);
        Mouse(c.rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 50, 60);
        EXPECT_EQ(button->IsTracking(), c.accepted);
        // Comparing two booleans checks both directions: an accepted press takes the capture, and
        // a refused one must not.
        EXPECT_EQ(root.GetCapture() == button, c.accepted);
        // The release is sent for refused presses too, to show that a release without a tracked
        // press neither changes the value nor announces anything.
        Mouse(c.rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 50, 60);
        Hold(VK_CONTROL, false);
        Hold(VK_SHIFT, false);
        // The order is part of the check: the new value is announced before the end of the press.
        const std::vector<MsgCode> accepted{kMsgControlPressBegan, kMsgControlValueChanged, kMsgControlPressEnded};
        EXPECT_EQ(log.Codes(), c.accepted ? accepted : std::vector<MsgCode>{});
        EXPECT_EQ(button->GetValue(), c.accepted ? 1 : 0);
        EXPECT_EQ(root.GetCapture(), nullptr);
        // Every row puts its button at the same place, so the old one has to go before the next is
        // made.
        delete button;
    }
}

TEST_F(GraphicControlTest, ShiftClickResetsToTheDefaultWithoutTracking) {
    PixMapSlider* slider = MakeHorizontalSlider();
    // Starting away from the default makes the reset visible. The log is attached afterwards, so
    // this change is not counted.
    slider->SetValue(60);
    slider->SetResetOnShiftClick(true);
    ControlMessageLog log(Server(), slider->GetControlMsgClassId());
    Hold(VK_SHIFT, true);
    // Local x is 80, which an ordinary press on the track would turn into 75. Getting 0 shows that
    // the position was ignored.
    Press(100, 105);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_FALSE(slider->IsTracking());
    EXPECT_EQ(root.GetCapture(), nullptr);
    // A single value change, with no press begun or ended around it.
    EXPECT_EQ(log.Codes(), std::vector<MsgCode>{kMsgControlValueChanged});
    Release(100, 105);
    Hold(VK_SHIFT, false);
    // A plain press is tracked as usual.
    Press(100, 105);
    EXPECT_TRUE(slider->IsTracking());
    Release(100, 105);
}

TEST_F(GraphicControlTest, MomentaryButtonAnnouncesOneOnlyForAReleaseInside) {
    CentralController controller(core.GetServices(), 0, 1, 0, 'ctl ');
    auto* button = MakeButton<ActionButton>(1, &controller);
    ControlMessageLog log(Server(), button->GetControlMsgClassId());
    // A second log on the controller's own message class shows the return to 0, which the button
    // itself does not announce.
    ControlMessageLog controllerLog(Server(), controller.GetMsgClassId());

    Press(50, 60);
    EXPECT_TRUE(button->IsPressed());
    Drag(150, 160); // off the button: still captured
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(root.GetCapture(), button);
    Release(150, 160);
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{});
    EXPECT_EQ(log.Codes(), (std::vector<MsgCode>{kMsgControlPressBegan, kMsgControlDragged, kMsgControlPressEnded}));

    // Cleared so that the second gesture is counted by itself.
    log.Clear();
    Press(50, 60);
    Drag(150, 160);
    Drag(55, 62); // back inside
    EXPECT_TRUE(button->IsPressed());
    Release(55, 62);
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{1});
    EXPECT_EQ(button->GetValue(), 0);
    EXPECT_FALSE(button->IsPressed());
    // The controller followed both sets: 1, then the silent return to 0.
    EXPECT_EQ(controllerLog.Values(), (std::vector<MsgWord>{1, 0}));
    EXPECT_EQ(controller.GetValue(), 0);
}

TEST_F(GraphicControlTest, ToggleFlipsAtEachReleaseInsideAndShowsTheOppositeImageWhilePressed) {
    auto* button = MakeButton<BooleanButton>();
    // Starting from 0, three clicks cover both directions and leave the value at 1 for the release
    // outside.
    for (int expected : {1, 0, 1}) {
        Press(50, 60);
        EXPECT_EQ(button->GetImageIndex(), expected) << "the image of the value to come";
        Release(50, 60);
        EXPECT_EQ(button->GetValue(), expected);
        EXPECT_EQ(button->GetImageIndex(), expected);
    }
    // A release outside changes nothing.
    Press(50, 60);
    // No drag comes first, so the position of the release itself must decide that it is outside.
    Release(10, 10);
    EXPECT_EQ(button->GetValue(), 1);
}

TEST_F(GraphicControlTest, MultiStateButtonCyclesThroughItsStatesWithTwoImagesEach) {
    // A maximum of 2 gives three states, 0 to 2, and so six images.
    auto* button = MakeButton<PixMapButton>(2);
    button->SetMode(PixMapButton::kMultiState);
    for (int expected : {1, 2, 0, 1}) {
        Press(50, 60);
        // (expected + 2) % 3 is the state before the click. For expected 0 that is state 2, whose
        // pressed image is 1 + 2 * 2 = 5; the resting image of state 2 is 4.
        EXPECT_EQ(button->GetImageIndex(), 1 + 2 * ((expected + 2) % 3)) << "pressed image of the current state";
        Release(50, 60);
        EXPECT_EQ(button->GetValue(), expected);
        EXPECT_EQ(button->GetImageIndex(), 2 * expected);
    }
}

TEST_F(GraphicControlTest, InstantButtonActsAtThePressAndStaysPressedWhenDraggedOff) {
    auto* button = MakeButton<InstantActionButton>();
    ControlMessageLog log(Server(), button->GetControlMsgClassId());
    Press(50, 60);
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{1});
    // The value is back at 0 while the mouse button is still down, so the pressed look cannot be
    // read from the value.
    EXPECT_EQ(button->GetValue(), 0);
    Drag(150, 160);
    EXPECT_TRUE(button->IsPressed());
    Release(150, 160);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{1}) << "nothing more at the release";
}

TEST_F(GraphicControlTest, PressOnTheTrackCentresTheThumbAndDrivesTheController) {
    // The controller's range is ten times the slider's, so a slider value of 65 must arrive as
    // 650.
    CentralController controller(core.GetServices(), 0, 1000, 0, 'ctl ');
    PixMapSlider* slider = MakeHorizontalSlider(&controller);
    // Window x 90 is local 70: the thumb centre goes there, its left edge to 65.
    Press(90, 105);
    EXPECT_EQ(slider->GetValue(), 65);
    EXPECT_EQ(slider->GetThumbRect(), (Rect{65, 0, 75, 12}));
    EXPECT_EQ(controller.GetValue(), 650);
    // Window x 60 is local 40, and half a thumb less gives 35.
    Drag(60, 105);
    EXPECT_EQ(slider->GetValue(), 35);
    EXPECT_EQ(controller.GetValue(), 350);
    Release(60, 105);
    // Ends pin the value; the controller gets its own ends exactly.
    Press(30, 105);
    Drag(500, 105);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(controller.GetValue(), 1000);
    Drag(-40, 105);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(controller.GetValue(), 0);
    Release(-40, 105);
    // And the controller moves the slider back: 370 is 37 in the slider's range.
    controller.SetValue(370);
    EXPECT_EQ(slider->GetValue(), 37);
}

TEST_F(GraphicControlTest, GrabbedThumbMovesByThePointersDisplacement) {
    PixMapSlider* slider = MakeHorizontalSlider();
    slider->SetValue(40); // thumb over local 40..50
    // Local 47 is 7 pixels into the thumb. Centring would move the value to 42, so staying at 40
    // shows that the thumb was grabbed.
    Press(20 + 47, 105);  // on the thumb, 2 right of its centre
    EXPECT_EQ(slider->GetValue(), 40);
    Drag(20 + 57, 105);
    EXPECT_EQ(slider->GetValue(), 50);
    Drag(20 + 30, 105);
    // The pointer is 17 left of where it was pressed: 40 - 17 = 23. Centring would give 25.
    EXPECT_EQ(slider->GetValue(), 23);
    Release(20 + 30, 105);
    // The grab ends with the release: the next press on the track centres the thumb again.
    Press(20 + 90, 105);
    // Local 90 less half a thumb is 85. A grab offset of 7 left over from the previous press would
    // give 83.
    EXPECT_EQ(slider->GetValue(), 85);
    Release(20 + 90, 105);
}

TEST_F(GraphicControlTest, VerticalSliderHasItsMinimumAtTheBottom) {
    PixMapSlider* slider = MakeVerticalSlider();
    EXPECT_TRUE(slider->IsVertical());
    EXPECT_EQ(slider->GetThumbRect(), (Rect{0, 100, 12, 110}));
    Press(205, 20 + 50); // centre at local 50: top edge 45, value 55
    EXPECT_EQ(slider->GetValue(), 55);
    EXPECT_EQ(slider->GetThumbRect().top, 45);
    // Far above the track the thumb's top edge stops at 0, which is the maximum.
    Drag(205, -100);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(slider->GetThumbRect(), (Rect{0, 0, 12, 10}));
    Drag(205, 400);
    EXPECT_EQ(slider->GetValue(), 0);
    Release(205, 400);
}

TEST_F(GraphicControlTest, ARangeOfOneValueDisablesTheControlAndAWiderOneEnablesIt) {
    PixMapSlider* slider = MakeHorizontalSlider();
    slider->SetRange(5, 5);
    EXPECT_FALSE(slider->IsEnabled());
    ControlMessageLog log(Server(), slider->GetControlMsgClassId());
    Press(90, 105);
    EXPECT_FALSE(slider->IsTracking());
    Release(90, 105);
    EXPECT_EQ(log.Codes(), std::vector<MsgCode>{});
    {
        // The scope covers just the drawing and closes before the next mouse messages are sent.
        PluginUIRoot::DrawingScope scope(&root, true);
        slider->Draw(*root.GetWindowContext(), slider->GetLocalBounds()); // no division by an empty range
    }
    slider->SetRange(0, 100);
    EXPECT_TRUE(slider->IsEnabled());
    Press(90, 105);
    EXPECT_EQ(slider->GetValue(), 65);
    Release(90, 105);
}

TEST_F(GraphicControlTest, ASubscriberThatDisablesTheControlAtThePressStopsTheTracking) {
    auto* button = MakeButton<BooleanButton>();
    MessagingServer* server = Server();
    // The lambda captures nothing, so the button has to reach it through the target word.
    auto disable = [](MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord) {
        if (code == kMsgControlPressBegan)
            reinterpret_cast<Frame*>(target)->SetEnabled(false);
    };
    // The pointer is converted to Frame* before it becomes an integer, because the callback casts
    // it back to Frame*. Passing another pointer type could give the wrong address if the base
    // sits at an offset.
    MsgSubscriptionId sub = server->Subscribe(button->GetControlMsgClassId(), disable,
                                              reinterpret_cast<MsgWord>(static_cast<Frame*>(button)), 0);
    Press(50, 60);
    EXPECT_FALSE(button->IsTracking());
    EXPECT_EQ(root.GetCapture(), nullptr);
    Release(50, 60);
    // The control was disabled during the press, so the release must not flip the value.
    EXPECT_EQ(button->GetValue(), 0);
    server->Unsubscribe(button->GetControlMsgClassId(), sub);
}

TEST_F(GraphicControlTest, AFailureWhileReleasingEndsThePressAndGoesNoFurther) {
    auto* button = MakeButton<BooleanButton>();
    MessagingServer* server = Server();
    auto fail = [](MsgSubscriptionId, MsgWord, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord) {
        // Failing on the value change alone lets the press begin normally and puts the exception
        // in the middle of the release.
        if (code == kMsgControlValueChanged)
            throw std::runtime_error("follower failed");
    };
    MsgSubscriptionId sub = server->Subscribe(button->GetControlMsgClassId(), fail, 0, 0);
    Press(50, 60);
    // The exception must be stopped before it leaves the mouse handling, and the tracking and
    // capture must still be undone.
    EXPECT_NO_THROW(Release(50, 60));
    EXPECT_FALSE(button->IsTracking());
    EXPECT_EQ(root.GetCapture(), nullptr);
    // The capture is recorded in the context as well as in the root, and both must be cleared.
    EXPECT_EQ(Context().capturer, nullptr);
    // Without this the release at the end of the test would raise the exception again.
    server->Unsubscribe(button->GetControlMsgClassId(), sub);
    // The next press is tracked as usual.
    Press(50, 60);
    EXPECT_TRUE(button->IsTracking());
    Release(50, 60);
}

} // namespace
