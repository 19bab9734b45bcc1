// Radio groups and increment/decrement groups driven through the editor window, with the
// auto-repeat timing in ticks.
#include <gtest/gtest.h>

#include "Tests/VSTFramework/Support/ControlMessageLog.h"
#include "Tests/VSTFramework/Support/ControlsFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/IncDecControlGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/RadioControlGroup.h"

// Drives grouped buttons by mouse and by direct calls and compares the values they leave behind.
// The radio tests check that the three buttons, the group's value and its announcements agree
// after each change. The step tests hold or click one of two buttons and read the count from a
// target control while the clock moves tick by tick. Every position passed to Click, Press or Drag
// has to fall inside a button placed in SetUp.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

class RadioGroupTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Three toggles in a row at x = 10, 40, 70, keys 10, 20, 30; the group starts on 20.
        group = std::make_unique<RadioControlGroup>(core.GetServices());
        // The value is set while the group is still empty; each button takes its lit or dark state
        // from it when added.
        group->SetGroupValue(20);
        for (int i = 0; i < 3; ++i) {
            // Buttons are 25 wide and 15 high, so they cover x 10 to 34, 40 to 64 and 70 to 94, at
            // y 10 to 24.
            buttons[i] = new PixMapButton(content, 10 + 30 * i, 10, 25, 15, Point{0, 15}, Point{0, 0}, nullptr, 0, 0, 1,
                                          0, 'rb00' + i);
            group->AddButton(buttons[i], 10 * (i + 1));
        }
    }
    void TearDown() override {
        // The group ends before the base teardown takes down what it was built on.
        group.reset();
        ControlsTest::TearDown();
    }
    std::vector<int> Lit() const {
        std::vector<int> lit;
        for (PixMapButton* b : buttons)
            lit.push_back(b->GetValue());
        return lit;
    }
    MessagingServer* Server() { return core.GetServices()->GetMessagingServer(); }

    std::unique_ptr<RadioControlGroup> group;
    PixMapButton* buttons[3] = {};
};

TEST_F(RadioGroupTest, AddingTheButtonsShowsTheGroupsValueWithoutAnnouncing) {
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(group->GetValue(), 20);
}

TEST_F(RadioGroupTest, PressingAnotherButtonLightsItDarkensTheOthersAndAnnouncesOnce) {
    ControlMessageLog log(Server(), group->GetMsgClassId());
    Click(75, 15);
    EXPECT_EQ(Lit(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(group->GetValue(), 30);
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{30});
}

TEST_F(RadioGroupTest, PressingTheLitButtonLeavesEverythingAsItWas) {
    ControlMessageLog log(Server(), group->GetMsgClassId());
    Click(45, 15);
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(group->GetValue(), 20);
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{});
}

TEST_F(RadioGroupTest, SettingTheGroupLightsTheMemberOfThatKey) {
    ControlMessageLog log(Server(), group->GetMsgClassId());
    group->SetValue(10);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{10});
    // Silently: the member's own announcement still tells the group's followers.
    log.Clear();
    group->SetValueSilently(30);
    EXPECT_EQ(Lit(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(group->GetValue(), 30);
    EXPECT_EQ(log.Values(), std::vector<MsgWord>{30});
    // A key without a member only changes the group's value.
    group->SetValue(99);
    // Key 99 belongs to no button, so the button of key 30 stays lit while the value moves on: the
    // two can differ.
    EXPECT_EQ(Lit(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(group->GetValue(), 99);
}

TEST_F(RadioGroupTest, ADestroyedMemberLeavesTheGroup) {
    delete buttons[0];
    EXPECT_EQ(group->GetControlCount(), 2u);
    Click(75, 15);
    EXPECT_EQ(buttons[1]->GetValue(), 0);
    EXPECT_EQ(buttons[2]->GetValue(), 1);
    EXPECT_EQ(group->GetValue(), 30);
    // Replaces the pointer to the deleted button, so that Lit() has no dangling entry to read.
    buttons[0] = buttons[1];
}

class IncDecGroupTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Starting at 0 in a range up to 1000, the value simply counts the steps; the longest hold
        // below reaches 27, far from the end.
        target = std::make_unique<GenericControl>(core.GetServices(), 0, 1000, 0, 'tgt ');
        up = new InstantActionButton(content, 100, 100, 11, 14, Point{0, 14}, Point{0, 0}, nullptr, 0, 0, 1, 0, 'up  ');
        down =
            new InstantActionButton(content, 120, 100, 11, 14, Point{0, 14}, Point{0, 0}, nullptr, 0, 0, 1, 0, 'down');
        group = IncDecControlGroup::Create(core.GetServices(), up, down, target.get());
    }
    void TearDown() override {
        // The group goes with its buttons.
        delete up;
        delete down;
        ControlsTest::TearDown();
    }

    std::unique_ptr<GenericControl> target;
    InstantActionButton* up = nullptr;
    InstantActionButton* down = nullptr;
    IncDecControlGroup* group = nullptr;
};

TEST_F(IncDecGroupTest, HoldingStepsAtOnceThenAfter20TicksThenEvery6ThenEveryTickAfter120) {
    Press(105, 105);
    EXPECT_EQ(target->GetValue(), 1);
    // Ticks since the press -> value: 20 gives the second step; steps every 6 ticks follow while
    // fewer than 120 ticks have passed at the step (20, 26, ..., 116, then 122), then one a tick.
    const std::pair<int, int> expected[] = {{19, 1},   {20, 2},   {25, 2},   {26, 3},   {32, 4},  {116, 18},
                                            {121, 18}, {122, 19}, {123, 20}, {124, 21}, {130, 27}};
    // The repeat at tick 20 + 6k leaves the value 2 + k: tick 116 is k = 16 and gives 18, tick 122
    // gives 19. From there each tick adds one, so tick 130 gives 19 + 8 = 27. The rows must
    // ascend, since tick carries over from row to row.
    int tick = 0;
    for (const auto& [at, value] : expected) {
        while (tick < at) {
            AdvanceTicks(1);
            ++tick;
        }
        EXPECT_EQ(target->GetValue(), value) << "at tick " << at;
    }
    Release(105, 105);
    // At one step a tick, a repeat still running would have reached 77.
    for (int i = 0; i < 50; ++i)
        AdvanceTicks(1);
    EXPECT_EQ(target->GetValue(), 27) << "the release stops the repeat";
}

TEST_F(IncDecGroupTest, TheRepeatKeepsGoingWhileTheMouseMovesDuringTheHold) {
    Press(105, 105);
    // No idle pass of the host: the captured moves run the timers.
    for (int tick = 1; tick <= 26; ++tick) {
        Win32TestAdvanceTickCount(17);
        // The pointer wanders over x 105 to 107, inside the button. Three steps are due by round
        // 26: at the press, at tick 20 and at tick 26.
        Drag(105 + tick % 3, 105);
    }
    EXPECT_EQ(target->GetValue(), 3);
    Release(105, 105);
}

TEST_F(IncDecGroupTest, WithoutWrapTheTargetStopsAtItsEndsWithWrapItGoesRound) {
    target->SetRange(0, 3);
    target->SetValue(3);
    Click(105, 105);
    EXPECT_EQ(target->GetValue(), 3);
    group->mWrap = true;
    Click(105, 105);
    EXPECT_EQ(target->GetValue(), 0);
    Click(125, 105);
    EXPECT_EQ(target->GetValue(), 3);
    group->SetStep(2);
    Click(125, 105);
    EXPECT_EQ(target->GetValue(), 1);
}

TEST_F(IncDecGroupTest, ATargetDestroyedFirstIsNoLongerStepped) {
    Press(105, 105);
    target.reset();
    // Thirty ticks reach past the repeats due at ticks 20 and 26, so the held button comes to step
    // with its target gone.
    for (int i = 0; i < 30; ++i)
        AdvanceTicks(1);
    Release(105, 105);
    Click(125, 105);
    EXPECT_EQ(group->GetTarget(), nullptr);
}

} // namespace
