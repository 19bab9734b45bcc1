// Host controls both ways: automation reaching the plug-in, the plug-in's own changes, touch
// and release, highlights and the view, through the host model.
#include <cmath>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tests/Tools/PtHost/Support/TestGainHost.h"
#include "Tools/PtHost/DrawingPort.h"

namespace {

using Event = PtInstance::Event;

// Turns a step value into the raw position the host sends. With one step, 1 becomes
// kControlValueMax; with 100 steps, 2 becomes 2% of it. The step count is held as a double so that
// the division keeps its fraction.
std::int32_t Discrete(const PtInstance& instance, std::int32_t control, std::int32_t value) {
    // Discrete positions: value / steps of the full range, rounded.
    double steps = instance.DescribeControl(control).numSteps;
    return std::int32_t(std::llround(value / steps * PlugInLib::kControlValueMax));
}

} // namespace

using PtHostControls = TestGainHost;

TEST_F(PtHostControls, ControlsAreListedInOrderWithTheMasterBypassFirst) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    ASSERT_EQ(instance->GetNumControls(), 6);
    EXPECT_EQ(instance->GetMasterBypassControl(), 1);
    // What the host should read for one control. The table stands in control order, so the order
    // is tested along with the contents.
    struct Row {
        OSType id;
        OSType controlClass;
        double minimum, maximum;
        std::int32_t steps;
        bool automatable;
        const char* value;
    };
    const Row rows[] = {
        {FourCharCode("bypa"), FourCharCode("onof"), 0, 1, 1, true, "off"},
        {FourCharCode("gain"), FourCharCode("levl"), -24, 24, 480, true, "0.0 dB"},
        {FourCharCode("keyU"), FourCharCode("disc"), 0, 1, 1, true, "0"},
        {FourCharCode("ltcy"), FourCharCode("disc"), 0, 4096, 4096, false, "0"},
        {FourCharCode("btch"), FourCharCode("disc"), 0, 1000000, 1000000, false, "0"},
        {FourCharCode("last"), FourCharCode("disc"), 0, 100, 100, false, "0"},
    };
    for (std::int32_t n = 1; n <= 6; ++n) {
        // Control numbers start at 1 and the table at 0.
        const Row& row = rows[n - 1];
        SCOPED_TRACE(n);
        PtInstance::ControlDescription control = instance->DescribeControl(n);
        EXPECT_EQ(control.id, row.id);
        EXPECT_EQ(control.controlClass, row.controlClass);
        // The level class is the one reported as type 1; the on/off and discrete classes report 0.
        EXPECT_EQ(control.type, row.controlClass == FourCharCode("levl") ? 1 : 0);
        EXPECT_EQ(control.minimum, row.minimum);
        EXPECT_EQ(control.maximum, row.maximum);
        EXPECT_EQ(control.defaultNative, 0.0);
        EXPECT_EQ(control.numSteps, row.steps);
        EXPECT_EQ(control.automatable, row.automatable);
        EXPECT_EQ(instance->GetValueText(n, 31), row.value);
        // Looking up the id must lead back to the same number.
        EXPECT_EQ(instance->FindControl(control.id), n);
    }
    EXPECT_EQ(instance->DescribeControl(1).names, "Master Bypass\nMstr Byp\nMByp\nByp");
    // The names are separated by newlines, longest first, and the longest that fits is taken.
    // "Master Bypass" has 13 characters, while "Mstr Byp" has exactly the 8 allowed.
    EXPECT_EQ(instance->GetName(1, 8), "Mstr Byp");
    EXPECT_EQ(instance->GetName(1, 2), "By") << "nothing fits: the shortest, cut";
    // 0 can mean "not found" because no control has that number.
    EXPECT_EQ(instance->FindControl(FourCharCode("none")), 0);
}

TEST_F(PtHostControls, AutomationReachesThePlugInAndItsAnswersReachTheHost) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kMonoType);
    ASSERT_EQ(instance->SetValueText(TestGain::kGain, "-6"), 0);
    EXPECT_EQ(instance->GetValueText(TestGain::kGain, 31), "-6.0 dB");
    ASSERT_EQ(instance->SetValue(TestGain::kUseKey, Discrete(*instance, TestGain::kUseKey, 1)), 0);
    // Each host change is answered by the plug-in's 'last' control, which it sets itself.
    std::vector<Event> expected = {{Event::kChanged, TestGain::kLastHost, Discrete(*instance, TestGain::kLastHost, 2)},
                                   {Event::kChanged, TestGain::kLastHost, Discrete(*instance, TestGain::kLastHost, 3)}};
    // The two host changes were to controls 2 and 3, and those are the numbers the 'last' control
    // reports, in that order. The host's own changes do not come back as events.
    EXPECT_EQ(instance->TakeEvents(), expected);
    // Taking the events also empties the queue, so later checks see just what happened since.
    EXPECT_TRUE(instance->TakeEvents().empty());

    // The valid numbers are 1 to 6, so 0 and 7 are the nearest ones outside.
    EXPECT_EQ(instance->SetValue(0, 0), PlugInLib::kBadControlNumber);
    EXPECT_EQ(instance->SetValue(7, 0), PlugInLib::kBadControlNumber);
    EXPECT_EQ(instance->SetValueText(TestGain::kGain, "loud"), PlugInLib::kBadArgument);
    EXPECT_TRUE(instance->TakeEvents().empty()) << "refused changes reach nobody";
}

TEST_F(PtHostControls, AnEditorChangeIsTouchedSetAndReleasedInThatOrder) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    // The '+' key stands for an edit in the plug-in's own view: it raises the gain by 1 dB, from
    // 0.0 to 1.0.
    ASSERT_TRUE(instance->HandlesKeyStroke('+'));
    std::vector<Event> events = instance->TakeEvents();
    // Asserted before the indexing below: touch, change, the plug-in's answer and release.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], (Event{Event::kTouched, TestGain::kGain, 0}));
    EXPECT_EQ(events[1].kind, Event::kChanged);
    EXPECT_EQ(events[1].control, TestGain::kGain);
    // Formats the value carried by the event, not the control's present one, so it proves what the
    // host was told.
    EXPECT_EQ(instance->GetValueText(TestGain::kGain, events[1].value, 31), "1.0 dB");
    // The host answers the change at once, as the plug-in's 'last' control shows.
    EXPECT_EQ(events[2].control, TestGain::kLastHost);
    EXPECT_EQ(events[3], (Event{Event::kReleased, TestGain::kGain, 0}));
    EXPECT_FALSE(instance->IsTouched(TestGain::kGain));
    // A key the plug-in has no use for is reported as not handled.
    EXPECT_FALSE(instance->HandlesKeyStroke('x'));
}

TEST_F(PtHostControls, HighlightsAndTheSurfacePageUseTheLibrarysOwnAnswers) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    EXPECT_EQ(instance->SetControlHighlight(2, 1, 3), 0);
    instance->StoreControlHighlight(2, 1, 3);
    // Reading gives 0, 0 although 1, 3 was set and stored just before: the library's own answer
    // does not pass the highlight back.
    EXPECT_EQ(instance->ReadControlHighlight(2), (std::pair<std::int16_t, std::int16_t>{0, 0}));
    std::uint32_t id = 0;
    std::int32_t flags = -1;
    // The id starts at 0, so finding the gain's id in it shows that the call filled it in.
    EXPECT_EQ(instance->GetControlSurfaceMapping(0, 0, &id, &flags), 0);
    EXPECT_EQ(id, FourCharCode("gain"));
    EXPECT_EQ(instance->GetControlSurfaceMapping(0, 5, &id, &flags), PlugInLib::kBadControlNumber);
}

TEST_F(PtHostControls, TheViewOpensInAPortAndAsksForRedrawsOnlyThere) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    ASSERT_TRUE(instance->HasCustomView());
    PlugInHostAbi::ViewRect size{};
    ASSERT_TRUE(instance->GetViewSize(&size));
    EXPECT_EQ(size.bottom, 100);
    EXPECT_EQ(size.right, 200);

    instance->Idle();
    EXPECT_EQ(instance->RedrawRequests(), 0) << "no port yet";
    // The port needs a window pointer that is not null, and the address of a local variable serves
    // as one. Nothing is drawn in a real window here.
    int window = 0;
    DrawingPort port{&window, 0, 0};
    EXPECT_EQ(instance->OpenView(&port), 0);
    instance->DrawView(size);
    instance->Idle();
    // One idle with the view open in an unshifted port adds one request.
    EXPECT_EQ(instance->RedrawRequests(), 1);
    DrawingPort shifted{&window, 10, 0};
    EXPECT_EQ(instance->OpenView(&shifted), 0) << "the view reads the port's offset through the host library";
    instance->Idle();
    // The count stays at 1: with the port's offset at 10 the view asks for nothing on idle, which
    // shows that it sees the offset.
    EXPECT_EQ(instance->RedrawRequests(), 1);
    EXPECT_EQ(instance->CloseView(), 0);
    instance->Idle();
    // After closing, idling adds no request, just as before the first opening.
    EXPECT_EQ(instance->RedrawRequests(), 1);
}
