// Every control of the main editor bound to its workspace value: clicks and drags through the
// window change the workspace, and workspace changes move the controls and read-outs back
// without being written back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "Kavrel/Source/KavrelProcessor.h"
#include "VSTOrvak/Source/FilterTypes.h"
#include "Tests/Kavrel/Support/MainEditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"

// The product's meta class with or without the side chain of a Pro Tools build.
class BindingsMetaClass : public ProductMetaClass {
public:
    // Static, so it is shared by every test of this program and outlives each of them. A test that
    // clears it has to set it back to true, because the fixture's tests never set it themselves.
    static inline bool sSideChain = true;
    bool HasSideChainInput() override { return sSideChain; }
};

// Each call builds a new object, yet all of them answer from the one static flag, so a change of
// the flag also reaches an editor that is already open.
QRBPluginMetaClass* CreatePluginMetaClass() { return new BindingsMetaClass; }

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own editor,
// and nothing a test changes in the workspace reaches the next one. Within one test the steps
// share that editor, and many of them rely on the state the earlier ones left.
class KavrelFrameBindingsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body. That is why frame() and the
    // bodies can use the editor's frame without a null check.
    void SetUp() override { ASSERT_TRUE(editor.Open()); }
    KavrelFrame& frame() { return *editor.frame(); }
    KavrelWorkspace& ws() { return editor.ws(); }
    // A press in the middle of a frame, a drag by (dx, dy), and the release there.
    void Drag(Frame& f, int dx, int dy) {
        // The start is the middle of the whole control, not of its thumb, so the value a drag ends
        // on depends on the control's geometry. Tests that use this compare the workspace with the
        // slider's resulting value instead of a fixed number. The release is at the drag's last
        // point and so adds no travel of its own.
        const int x = f.GetWidth() / 2, y = f.GetHeight() / 2;
        editor.Press(f, x, y);
        editor.DragTo(f, x + dx, y + dy);
        editor.Release(f, x + dx, y + dy);
    }
    // The looked-up parameter is dereferenced at once, so the id has to be one the product
    // defines.
    int ParameterIndex(std::uint32_t id) { return editor.metaClass->GetParameterById(id)->mIndex; }
    bool FrameShows(Frame* f, std::uint32_t id) {
        // The root keeps a list of parameter indices for a frame, so the id is translated to an
        // index first. The list is fetched anew on each call, which lets a test see it change
        // during a press.
        const auto& indices = editor.root->GetFrameParameters(f);
        return std::find(indices.begin(), indices.end(), ParameterIndex(id)) != indices.end();
    }

    MainEditor editor;
};

// All rows run in order on one editor, and some need an earlier row: the two link buttons are
// clicked after the advanced view is switched on, and "one zone more" and "previous type" undo the
// row before them. Moving or removing a row can therefore break later ones.
TEST_F(KavrelFrameBindingsTest, ClicksChangeTheWorkspace) {
    struct Case {
        const char* control;
        std::function<void()> act;
        std::function<float()> read;
        float expected;
    };
    KavrelWorkspace& w = ws();
    // The starting values are read before the table is built, because the expected column is
    // worked out from them at once, while the read functions run only after each click.
    const float attack1 = w.GetZoneAttack(1);
    const int firstZone = w.GetFirstActiveZone();
    const int type0 = w.GetKeyFilterTypeController(0)->GetValue();
    const float keyGain = w.GetKeyGain();
    const float lookAhead = w.GetLookAheadTime();
    const int attackLink1 = w.GetZoneAttackLinkController(1)->GetValue();
    const int releaseLink2 = w.GetZoneReleaseLinkController(2)->GetValue();
    // The inner function copies the frame pointer, since the parameter f is gone by the time the
    // click runs. The button is thus looked up when the table is built, not when it is clicked.
    auto click = [&](Frame* f) { return [this, f] { editor.Click(*f); }; };
    // Toggles expect one minus their starting value, so 0 becomes 1 and 1 becomes 0. The type
    // arrow goes round seven types: from type 6 it expects (6 + 1) % 7 = 0, and the previous arrow
    // then has to return to 6. The gain arrow moves by 0.5 dB and the look-ahead arrow by 0.0002
    // s.
    const Case cases[] = {
        {"RMS", click(frame().GetRMSButton()), [&] { return float(w.GetRMSController()->GetValue()); }, 1},
        {"limiter S", click(frame().GetLimiterButtons()[3]),
         [&] { return float(w.GetLimiterSpeedController()->GetValue()); }, 3},
        {"limiter F", click(frame().GetLimiterButtons()[1]),
         [&] { return float(w.GetLimiterSpeedController()->GetValue()); }, 1},
        {"view scale", click(frame().GetViewScaleButton()),
         [&] { return float(w.GetIOMapViewController()->GetValue()); }, 2},
        {"advanced view", click(frame().GetAdvancedViewButton()),
         [&] { return float(w.GetIOMapAdvancedViewController()->GetValue()); }, 1},
        {"link up (advanced view)", click(frame().GetLinkUpButton()),
         [&] { return float(w.GetIOMapHandleLinkUpController()->GetValue()); }, 1},
        {"link down (advanced view)", click(frame().GetLinkDownButton()),
         [&] { return float(w.GetIOMapHandleLinkDownController()->GetValue()); }, 1},
        {"zone 1 attack link", click(frame().GetZoneRow(1).attackLink),
         [&] { return float(w.GetZoneAttackLinkController(1)->GetValue()); }, float(1 - attackLink1)},
        {"zone 2 release link", click(frame().GetZoneRow(2).releaseLink),
         [&] { return float(w.GetZoneReleaseLinkController(2)->GetValue()); }, float(1 - releaseLink2)},
        {"one zone fewer", click(frame().GetZoneArrow(true)), [&] { return float(w.GetFirstActiveZone()); },
         float(firstZone + 1)},
        {"one zone more", click(frame().GetZoneArrow(false)), [&] { return float(w.GetFirstActiveZone()); },
         float(firstZone)},
        {"key audition PROC", click(frame().GetAuditionButtons()[3]),
         [&] { return float(editor.common().GetKeyAuditionController()->GetValue()); }, 3},
        {"key audition OFF", click(frame().GetAuditionButtons()[0]),
         [&] { return float(editor.common().GetKeyAuditionController()->GetValue()); }, 0},
        {"filter 2 enable", click(frame().GetKeyFilterRow(1).enable), [&] { return float(w.IsKeyFilterEnabled(1)); },
         1},
        {"filter 1 next type", click(frame().GetKeyFilterRow(0).nextType),
         [&] { return float(w.GetKeyFilterTypeController(0)->GetValue()); }, float((type0 + 1) % 7)},
        {"filter 1 previous type", click(frame().GetKeyFilterRow(0).previousType),
         [&] { return float(w.GetKeyFilterTypeController(0)->GetValue()); }, float(type0)},
        {"key gain up", click(frame().GetKeyGainArrow(true)), [&] { return w.GetKeyGain(); }, keyGain + 0.5f},
        {"look-ahead up", click(frame().GetLookAheadArrow(true)), [&] { return w.GetLookAheadTime(); },
         lookAhead + 0.0002f},
        {"automatic output gain", click(frame().GetAutoOutGainButton()), [&] { return float(w.IsAutoOutGainOn()); }, 1},
    };
    for (const Case& c : cases) {
        c.act();
        // Integer controller values and float gains go through the same float comparison; the
        // tolerance only absorbs rounding in sums such as the starting gain plus 0.5.
        EXPECT_NEAR(c.read(), c.expected, 1e-6) << c.control;
    }
    // Compared exactly, as clicking the link must not even rewrite the time with a rounded value.
    EXPECT_EQ(w.GetZoneAttack(1), attack1) << "a link button changes no time";
    EXPECT_TRUE(frame().GetLinkUpButton()->IsEnabled()) << "the advanced view enables the links";
    // These checks rest on the state left by the table: its last row switched the automatic output
    // gain on, and nothing after it switches it off.
    EXPECT_FALSE(frame().GetOutputGainSlider()->IsEnabled()) << "automatic output gain disables the slider";
    EXPECT_FALSE(frame().GetOutputGainReadout()->IsEnabled());
    EXPECT_GT(editor.platform.latencyNotices, 0) << "releasing a look-ahead arrow tells the host the latency";
}

TEST_F(KavrelFrameBindingsTest, DragsChangeTheWorkspaceThroughTheSteps) {
    struct Case {
        const char* control;
        GenericControl* slider;
        Frame* frame;
        int dx, dy;
        // The step a drag reaches is not predicted. The expected workspace value is computed from
        // the slider's own value after the drag, so the check is that both agree, whatever the
        // pixel size of the track.
        std::function<float(int)> expected; // of the slider's value
        std::function<float()> read;
    };
    KavrelWorkspace& w = ws();
    const auto& zone0 = frame().GetZoneRow(0);
    const auto& zone3 = frame().GetZoneRow(3);
    // The gain sliders of input and output are dragged along y, the others along x. Linear sliders
    // count steps, so a value of 12 stands for 6 dB at 0.5 dB each and a look-ahead of 10 for 2
    // ms. The zone sliders hold an index into a step table, which must not be negative when it is
    // cast to size_t.
    const Case cases[] = {
        {"input gain", frame().GetInputGainSlider(), frame().GetInputGainSlider(), 0, -30,
         [](int v) { return v * 0.5f; }, [&] { return w.GetInputGainDb(); }},
        {"output gain", frame().GetOutputGainSlider(), frame().GetOutputGainSlider(), 0, 25,
         [](int v) { return v * 0.5f; }, [&] { return w.GetOutputGainDb(); }},
        {"key gain", frame().GetKeyGainSlider(), frame().GetKeyGainSlider(), 20, 0, [](int v) { return v * 0.5f; },
         [&] { return w.GetKeyGain(); }},
        {"look-ahead", frame().GetLookAheadSlider(), frame().GetLookAheadSlider(), 30, 0,
         [](int v) { return v * 0.0002f; }, [&] { return w.GetLookAheadTime(); }},
        {"zone 0 attack", zone0.attack, zone0.attack, 25, 0,
         [](int v) { return KavrelFrame::AttackStepTable[std::size_t(v)]; }, [&] { return w.GetZoneAttack(0); }},
        {"zone 3 release", zone3.release, zone3.release, -30, 0,
         [](int v) { return KavrelFrame::ReleaseStepTable[std::size_t(v)]; }, [&] { return w.GetZoneRelease(3); }},
        {"zone 3 ratio", zone3.ratio, zone3.ratio, 30, 0,
         [](int v) { return KavrelFrame::RatioStepTable[std::size_t(v)]; }, [&] { return w.GetZoneRatio(3); }},
    };
    for (const Case& c : cases) {
        const int before = c.slider->GetValue();
        // Taken afresh for each row, so that the look-ahead check counts only the notices of its
        // own drag.
        const int notices = editor.platform.latencyNotices;
        Drag(*c.frame, c.dx, c.dy);
        if (c.slider == frame().GetLookAheadSlider()) {
            EXPECT_EQ(editor.platform.latencyNotices, notices + 1) << "one latency notice for the look-ahead drag";
        }
        // Without this, a drag that did nothing would pass the next check, since an untouched
        // slider and workspace agree as well.
        EXPECT_NE(c.slider->GetValue(), before) << c.control;
        EXPECT_NEAR(c.read(), c.expected(c.slider->GetValue()), 1e-3) << c.control;
    }
    // The read-out is compared with the text for the workspace's time, which ties all three
    // together: slider, workspace and text.
    EXPECT_EQ(zone0.attackReadout->GetText(), KavrelFrame::FormatTimeReadout(w.GetZoneAttack(0)));
}

TEST_F(KavrelFrameBindingsTest, WorkspaceChangesMoveTheControls) {
    KavrelWorkspace& w = ws();
    struct Case {
        const char* change;
        std::function<void()> apply;
        GenericControl* control;
        // The slider position, in steps, that the changed value has to show.
        int expected;
    };
    // The sliders round differently. An input gain of -3.4999 dB gives 2 * -3.4999 = -6.9998,
    // which is cut to -6, while the key gain lands on -7. Times and ratios between two steps take
    // the upper one: 0.25 s shows as step 35 (0.275 s), and ratio 1.05 as step 20, just above step
    // 19 (1.0). The last row makes zones 0 and 1 inactive, which the checks after the loop build
    // on.
    const Case cases[] = {
        // 2 g - 0.05 = -7.0498 against the plain truncation of -6.9998.
        {"key gain -3.4999 dB", [&] { w.SetKeyGain(-3.4999f, true); }, frame().GetKeyGainSlider(), -7},
        {"input gain -3.4999 dB", [&] { w.SetInputGain(-3.4999f, true); }, frame().GetInputGainSlider(), -6},
        {"output gain +6 dB", [&] { w.SetOutputGain(6.0f, true); }, frame().GetOutputGainSlider(), 12},
        {"attack 0.00005 s", [&] { w.SetZoneAttack(2, 0.00005f, true); }, frame().GetZoneRow(2).attack, 2},
        {"release 0.25 s (between steps)", [&] { w.SetZoneRelease(1, 0.25f, true); }, frame().GetZoneRow(1).release,
         35},
        {"look-ahead 2 ms", [&] { w.SetLookAheadTime(0.002f, true); }, frame().GetLookAheadSlider(), 10},
        {"ratio 1.05", [&] { w.SetZoneRatio(3, 1.05f, 0, true); }, frame().GetZoneRow(3).ratio, 20},
        {"ratio 1", [&] { w.SetZoneRatio(3, 1.0f, 0, true); }, frame().GetZoneRow(3).ratio, 19},
        {"first active zone 2", [&] { w.SetFirstActiveZone(2, true); }, frame().GetFirstActiveZoneSelector(), 2},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(c.control->GetValue(), c.expected) << c.change;
    }
    // Set from the model, nothing was written back.
    EXPECT_NEAR(w.GetKeyGain(), -3.4999f, 1e-6);
    // Here a write-back would show: the slider stands on step 2, which is 0.00006 s, so the
    // workspace would hold that instead of 0.00005.
    EXPECT_NEAR(w.GetZoneAttack(2), 0.00005f, 1e-9);
    // Likewise step 35 would have turned 0.25 s into 0.275 s.
    EXPECT_NEAR(w.GetZoneRelease(1), 0.25f, 1e-9);
    // Zones 0 and 1 are inactive now.
    for (int zone = 0; zone < 4; ++zone) {
        const auto& row = frame().GetZoneRow(zone);
        // The zones from the first active one upwards are active, so with 2 set these are rows 2
        // and 3.
        const bool active = zone >= 2;
        EXPECT_EQ(row.attack->IsEnabled(), active) << zone;
        EXPECT_EQ(row.ratio->IsEnabled(), active) << zone;
        EXPECT_EQ(row.releaseReadout->IsEnabled(), active) << zone;
        // An inactive row shows dashes even though the workspace still holds its times, as the
        // release of zone 1 checked above proves.
        if (!active) {
            EXPECT_EQ(row.attackReadout->GetText(), "--");
            EXPECT_EQ(row.releaseReadout->GetText(), "--");
            EXPECT_EQ(row.ratioReadout->GetText(), "--");
        }
    }
    EXPECT_EQ(frame().GetActiveZoneLabel()->GetText(), "2");
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), "-3.5 dB");
    // The text comes from the workspace value and not from the slider, whose step of -6 would read
    // as -3.0.
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "-3.5");
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutLookAhead)->GetText(), "2.0 ms");
}

TEST_F(KavrelFrameBindingsTest, TimeReadoutsAndStepIndices) {
    // The exact limits already belong to the larger format: 0.001 s reads as 1.0 ms, 0.01 s drops
    // the decimal, and 1 s reads as 1.0 s. Microseconds are rounded, so 45.6 becomes 46. The
    // escape \xB5 is the micro sign as a single byte; it ends before the s because s is no
    // hexadecimal digit.
    const struct {
        float seconds;
        const char* text;
    } times[] = {{0.0000456f, "46 \xB5s"}, {0.0045f, "4.5 ms"}, {0.25f, "250 ms"}, {2.5f, "2.5 s"},
                 {0.001f, "1.0 ms"},       {0.01f, "10 ms"},    {1.0f, "1.0 s"},   {-1.0f, "--"}};
    for (const auto& t : times)
        EXPECT_EQ(KavrelFrame::FormatTimeReadout(t.seconds), t.text) << t.seconds;
    // Ratios of 40 and 45 both give index 99, and 0.1, which is below the first step of 0.5, gives
    // index 0, so the result can be used as an index for inputs beyond the steps too.
    EXPECT_EQ(KavrelFrame::StepIndexOf(KavrelFrame::RatioStepTable, 45.0f), 99);
    EXPECT_EQ(KavrelFrame::StepIndexOf(KavrelFrame::RatioStepTable, 40.0f), 99);
    EXPECT_EQ(KavrelFrame::StepIndexOf(KavrelFrame::RatioStepTable, 0.1f), 0);
    EXPECT_FLOAT_EQ(KavrelFrame::RatioStepTable[0], 0.5f);
    // The fixed points that the slider positions in WorkspaceChangesMoveTheControls are based on:
    // ratio 1 is step 19, and 0.00005 s goes up to step 2.
    EXPECT_FLOAT_EQ(KavrelFrame::RatioStepTable[19], 1.0f);
    EXPECT_FLOAT_EQ(KavrelFrame::AttackStepTable[2], 0.00006f);
    // The release steps go from 0.225 straight to 0.275.
    EXPECT_FLOAT_EQ(KavrelFrame::ReleaseStepTable[34], 0.225f);
    EXPECT_FLOAT_EQ(KavrelFrame::ReleaseStepTable[35], 0.275f);
}

TEST_F(KavrelFrameBindingsTest, FrequencyGainAndShapeSteps) {
    KavrelWorkspace& w = ws();
    // A parametric filter: the shelves keep to their side of 1 kHz.
    w.GetKeyFilterTypeController(0)->SetValue(kKeyFilterParametric);
    // A shape in the middle of its range leaves room for the step up that is tested below.
    w.SetKeyFilterShape(0, 0.5f, true);
    w.SetKeyFilterEnabled(0, true, true);
    // The step arrows work on the selected filter, so the rest of the test makes sense only if
    // enabling filter 0 has selected it.
    ASSERT_EQ(w.GetSelectedKeyFilter(), 0);
    // A frequency off the grid is brought onto it before the step: 1234 counts as 1200, so up
    // gives 1250 and down gives 1150, not 1200. A value already on the grid moves one full step,
    // from 1250 to 1200. The step is 50 at 1000 and above in these rows, and 99.5 moves up just to
    // 100.
    const struct {
        float from;
        bool up;
        float to;
    } steps[] = {{1234, true, 1250}, {1234, false, 1150}, {1250, false, 1200}, {99.5f, true, 100}, {1000, true, 1050}};
    for (const auto& s : steps) {
        w.SetKeyFilterFreq(0, s.from, true);
        // The first argument picks the arrow pair: 0 steps the frequency, 1 the gain and 2 the
        // shape.
        editor.Click(*frame().GetStepArrow(0, s.up));
        EXPECT_FLOAT_EQ(w.GetKeyFilterFreq(0), s.to) << s.from << (s.up ? " up" : " down");
    }
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutFrequency)->GetText(), "1050");
    // The test never sets a gain, so the step of 0.1 is measured from whatever the filter starts
    // with.
    const float gain = w.GetKeyFilterGain(0);
    editor.Click(*frame().GetStepArrow(1, false));
    EXPECT_NEAR(w.GetKeyFilterGain(0), gain - 0.1f, 1e-5);
    const float shape = w.GetKeyFilterShape(0);
    editor.Click(*frame().GetStepArrow(2, true));
    EXPECT_NEAR(w.GetKeyFilterShape(0), shape + 0.01f, 1e-5);
    // A disabled filter does not step.
    w.SetKeyFilterEnabled(0, false, true);
    editor.Click(*frame().GetStepArrow(0, true));
    // Still the 1050 that the last row of the step table left, so the click on the disabled
    // filter's arrow changed nothing.
    EXPECT_FLOAT_EQ(w.GetKeyFilterFreq(0), 1050);
    // A single dash here, unlike the two dashes of an inactive zone's read-outs.
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutFrequency)->GetText(), "-");
    EXPECT_FALSE(frame().GetKeyReadout(KavrelFrame::kReadoutFrequency)->IsEnabled());
}

TEST_F(KavrelFrameBindingsTest, KeyFilterSelectionFollowsEnablingAndRowClicks) {
    KavrelWorkspace& w = ws();
    editor.Click(*frame().GetKeyFilterRow(2).enable);
    EXPECT_TRUE(w.IsKeyFilterEnabled(2));
    EXPECT_EQ(w.GetSelectedKeyFilter(), 2) << "an enabled filter becomes the selected one";
    // From here on filters 0 and 2 are enabled and filter 1 is not, which the rest of the test
    // depends on.
    editor.Click(*frame().GetKeyFilterRow(0).enable);
    EXPECT_EQ(w.GetSelectedKeyFilter(), 0);
    // A click on any part of an enabled filter's row selects it.
    const auto& row2 = frame().GetKeyFilterRow(2);
    // Press and Release are used instead of Click to choose the point: it has to miss the child
    // controls, so that the row frame itself takes the press.
    editor.Press(*row2.frame, 22, 26);
    editor.Release(*row2.frame, 22, 26);
    EXPECT_EQ(w.GetSelectedKeyFilter(), 2) << "the row's own background";
    // The selection is put back to filter 0 before each click, otherwise filter 2 would still be
    // selected and the check would pass without the click doing anything.
    w.SetSelectedKeyFilter(0, true);
    editor.Click(*row2.type);
    EXPECT_EQ(w.GetSelectedKeyFilter(), 2) << "the type picture";
    w.SetSelectedKeyFilter(0, true);
    editor.Click(*row2.nextType);
    EXPECT_EQ(w.GetSelectedKeyFilter(), 2) << "a type arrow";
    // Undoes the type change of the click before.
    editor.Click(*row2.previousType);
    // A disabled filter's row does not take the selection.
    editor.Click(*frame().GetKeyFilterRow(1).nextType);
    EXPECT_EQ(w.GetSelectedKeyFilter(), 2);
    // Disabling the selected filter selects the first enabled one.
    editor.Click(*frame().GetKeyFilterRow(2).enable);
    // Filter 0 is the only one still enabled, so the selection can go nowhere else.
    EXPECT_EQ(w.GetSelectedKeyFilter(), 0);
    EXPECT_EQ(frame().GetKeyFilterRow(2).enable->GetValue(), 0);
    // The read-outs show the selected filter and report its parameters to the host.
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutFrequency)->GetText(),
              std::to_string(int(std::lround(w.GetKeyFilterFreq(0)))));
    // The parameter ids count filters from 1, while the rows count from 0: filter 0 has kfF1 and
    // filter 2 has kfF3. Filter 2 was selected a moment ago, so the missing kfF3 shows that the
    // list was replaced and not just added to.
    EXPECT_TRUE(FrameShows(frame().GetKeyReadout(KavrelFrame::kReadoutFrequency), 'kfF1'));
    EXPECT_FALSE(FrameShows(frame().GetKeyReadout(KavrelFrame::kReadoutFrequency), 'kfF3'));
    EXPECT_TRUE(FrameShows(frame().GetStepArrow(2, true), 'kfS1'));
}

TEST_F(KavrelFrameBindingsTest, TouchOfLinkedZonesAndOfTheOutputGain) {
    KavrelWorkspace& w = ws();
    // Makes zones 1, 2 and 3 active and leaves zone 0 out, so that its absence from the captured
    // frames is tested too.
    w.SetFirstActiveZone(1, true);
    // Drops whatever was recorded earlier, so that the list below holds only what this one press
    // causes.
    editor.root->captureHooks.clear();
    const auto& zone2 = frame().GetZoneRow(2);
    editor.Press(*zone2.attack, 50, 5);
    // The host hears the other active zones' attack sliders captured along with this one.
    std::vector<Frame*> started;
    // The record can hold entries that are not starts, so those are filtered out.
    for (const auto& hook : editor.root->captureHooks)
        if (hook.started)
            started.push_back(hook.frame);
    // The order counts as well: the other active zones come first, in rising order, and the
    // pressed slider comes last.
    EXPECT_EQ(started, (std::vector<Frame*>{frame().GetZoneRow(1).attack, frame().GetZoneRow(3).attack, zone2.attack}));
    editor.Release(*zone2.attack, 50, 5);

    // With automatic output gain a ratio drag touches the output gain too, while it lasts.
    editor.Click(*frame().GetAutoOutGainButton());
    ASSERT_TRUE(w.IsAutoOutGainOn());
    editor.Press(*zone2.ratio, 50, 5);
    // Checked while the button is still down, as the output gain belongs to the slider only for
    // the length of the touch.
    EXPECT_TRUE(FrameShows(zone2.ratio, 'outG'));
    editor.DragTo(*zone2.ratio, 70, 5);
    editor.Release(*zone2.ratio, 70, 5);
    EXPECT_FALSE(FrameShows(zone2.ratio, 'outG'));
    // The rows count zones from the bottom, the host from the top.
    const struct {
        int zone;
        std::uint32_t attack, release, ratio;
    } rows[] = {{0, 'atz4', 'rez4', 'rat4'},
                {1, 'atz3', 'rez3', 'rat3'},
                {2, 'atz2', 'rez2', 'rat2'},
                {3, 'atz1', 'rez1', 'rat1'}};
    for (const auto& r : rows) {
        const auto& row = frame().GetZoneRow(r.zone);
        EXPECT_TRUE(FrameShows(row.attack, r.attack) && FrameShows(row.attackReadout, r.attack)) << r.zone;
        EXPECT_TRUE(FrameShows(row.release, r.release) && FrameShows(row.releaseReadout, r.release)) << r.zone;
        EXPECT_TRUE(FrameShows(row.ratio, r.ratio) && FrameShows(row.ratioReadout, r.ratio)) << r.zone;
        // Every ratio slider names this second parameter too, and does so without a press.
        EXPECT_TRUE(FrameShows(row.ratio, 'mxOu')) << r.zone;
    }
}

TEST_F(KavrelFrameBindingsTest, LookAheadReadoutInSamplesWithCtrlClick) {
    ws().SetLookAheadTime(0.002f, true);
    StaticTextPMFrame& readout = *frame().GetKeyReadout(KavrelFrame::kReadoutLookAhead);
    EXPECT_EQ(readout.GetText(), "2.0 ms");
    // The key has to be down during the click and up again afterwards, or later input would count
    // as Ctrl input as well.
    editor.Hold(VK_CONTROL, true);
    editor.Click(readout);
    editor.Hold(VK_CONTROL, false);
    // The samples are cut, not rounded: at a rate of 44100, 0.002 s is 88.2 samples and reads as
    // 88.
    EXPECT_EQ(readout.GetText(), std::to_string(int(0.002f * editor.core->GetSampleRate())));
    EXPECT_EQ(editor.common().GetLookAheadInSamplesController()->GetValue(), 1);
    // A new rate shows in the samples from the next metering pass on.
    editor.core->SetSampleRate(96000.0f);
    // Changing the rate does not refresh the text by itself; the frame looks at it again on its
    // metering pass, so the test lets that many ticks go by.
    editor.AdvanceTicks(int(KavrelFrame::kMeteringTicks));
    // The time is read back from the workspace in case the new rate changed it. If it is still
    // 0.002 s, the text is 192.
    EXPECT_EQ(readout.GetText(), std::to_string(int(std::trunc(double(ws().GetLookAheadTime()) * 96000.0))));
}

// A plain test without the fixture, because the first editor needs its own channel configuration
// and the side-chain flag cleared before it is built. The inner block destroys that editor before
// the second one is created.
TEST(KavrelFrameKeyInputTest, KeyInputArrowsAndLabel) {
    {
        // Mono without a side chain: nothing to choose.
        BindingsMetaClass::sSideChain = false;
        MainEditor editor(ChannelConfiguration{1, 1});
        ASSERT_TRUE(editor.Open());
        // The premise of the two checks below: the arrows are disabled because there is no choice
        // to make.
        ASSERT_FALSE(editor.common().HasKeyInputChoices());
        KavrelFrame& frame = *editor.frame();
        EXPECT_FALSE(frame.GetKeyInputArrow(false)->IsEnabled());
        EXPECT_FALSE(frame.GetKeyInputArrow(true)->IsEnabled());
        // Closed while the flag is still false, so the editor sees the same side-chain answer from
        // opening to closing.
        editor.root->Close();
        BindingsMetaClass::sSideChain = true;
    }
    MainEditor editor;
    ASSERT_TRUE(editor.Open());
    KavrelFrame& frame = *editor.frame();
    CentralController* keyInput = editor.ws().GetKeyInputController();
    auto* metaClass = static_cast<QRBKavrelMetaClass*>(editor.metaClass.GetMetaClass());
    // A value's name can hold several forms separated by semicolons, and the label shows the
    // first. Without a semicolon, find returns npos and substr keeps the whole name.
    auto shortName = [&](int value) {
        const std::string name = metaClass->GetKeyInputValueName(editor.core->GetChannelConfiguration(), value);
        return name.substr(0, name.find(';'));
    };
    EXPECT_EQ(frame.GetKeyInputLabel()->GetText(), shortName(keyInput->GetValue()));
    // The arrows go round the choices.
    const int start = keyInput->GetValue();
    // One click more than the distance from minimum to maximum: choices 0 to 3 need four clicks to
    // come back to the start, the last of them or an earlier one being the wrap.
    for (int step = 0; step <= keyInput->GetMaximum() - keyInput->GetMinimum(); ++step)
        editor.Click(*frame.GetKeyInputArrow(true));
    EXPECT_EQ(keyInput->GetValue(), start) << "a full round of right steps";
    keyInput->SetValue(keyInput->GetMinimum());
    editor.Click(*frame.GetKeyInputArrow(false));
    EXPECT_EQ(keyInput->GetValue(), keyInput->GetMaximum()) << "left from the first choice wraps to the last";
    EXPECT_EQ(frame.GetKeyInputLabel()->GetText(), shortName(keyInput->GetMaximum()));
}

} // namespace

namespace {

// A double-click on a read-out opens the in-place entry; the typed value reaches the workspace
// and the read-out shows it in its own format.
TEST_F(KavrelFrameBindingsTest, TypedValuesInTheReadOuts) {
    struct Case {
        const char* readout;
        StaticTextPMFrame* frame;
        const char* typed;
        std::function<float()> read;
        // In the workspace's unit, not the typed one: 450 ms is expected as 0.45 s.
        float expected;
        const char* shown;
    };
    KavrelWorkspace& w = ws();
    const Case cases[] = {
        {"zone 2 release", frame().GetZoneRow(2).releaseReadout, "450 ms", [&] { return w.GetZoneRelease(2); }, 0.45f,
         "450 ms"},
        {"input gain", frame().GetInputGainReadout(), "-7.5", [&] { return w.GetInputGainDb(); }, -7.5f, "-7.5"},
        {"key gain", frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain), "4", [&] { return w.GetKeyGain(); }, 4.0f,
         "4.0 dB"},
    };
    auto* context = editor.root->context;
    for (const Case& c : cases) {
        // Two clicks with no ticks between them count as a double-click.
        editor.Click(*c.frame);
        editor.Click(*c.frame);
        // Fatal, because without an open entry the keys typed next would go elsewhere.
        ASSERT_TRUE(context->IsTextEditOpen()) << c.readout;
        // A key event carries both a key code and a character. Letter keys have the code of the
        // capital letter, so a typed m is sent with the code of M and the character m.
        for (const char* p = c.typed; *p; ++p)
            TestingUserKey(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p, *p);
        TestingUserKey(VK_RETURN);
        EXPECT_FALSE(context->IsTextEditOpen());
        EXPECT_NEAR(c.read(), c.expected, 1e-4) << c.readout;
        EXPECT_EQ(c.frame->GetText(), c.shown) << c.readout;
        editor.AdvanceTicks(30); // the next click is no double click
    }
}

} // namespace

namespace {

// Host automation reaches the open editor through the core's sync pass.
TEST_F(KavrelFrameBindingsTest, HostChangesMoveTheControls) {
    // Values are given in the parameters' own host units and reach the core only; the editor has
    // not seen them yet when this loop ends.
    const struct {
        std::uint32_t id;
        float value;
    } changes[] = {{'kgan', 6.0f}, {'inGn', -4.0f}, {'limT', 2.0f}, {'krms', 1.0f}};
    for (const auto& c : changes)
        editor.core->SetParameterValue(editor.metaClass->GetParameterById(c.id), c.value);
    {
        // The idle call runs the sync pass inside a drawing scope, and the braces end that scope
        // before the controls are read.
        PluginUIRoot::DrawingScope scope(editor.root.get(), true);
        editor.root->HostIdle();
    }
    KavrelWorkspace& w = ws();
    char keyGain[16];
    // The expected text is built from the workspace value, so the check is that read-out and
    // workspace agree after the sync.
    std::snprintf(keyGain, sizeof keyGain, "%.1f dB", double(w.GetKeyGain()));
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), keyGain);
    // Rules out that text and slider agree merely because the gain stayed at 0.
    EXPECT_NE(w.GetKeyGain(), 0.0f);
    EXPECT_EQ(frame().GetKeyGainSlider()->GetValue(), int(std::lround(2 * w.GetKeyGain())));
    // The step of -4 dB, though the gain comes back a hair short of it through its linear form.
    EXPECT_EQ(frame().GetInputGainSlider()->GetValue(), -8);
    EXPECT_NE(w.GetInputGainDb(), 0.0f);
    // The limiter's speed value is also the index of the button that has to be lit.
    EXPECT_EQ(frame().GetLimiterButtons()[std::size_t(w.GetLimiterSpeedController()->GetValue())]->GetValue(), 1);
    EXPECT_EQ(frame().GetRMSButton()->GetValue(), w.GetRMSController()->GetValue());
    EXPECT_EQ(w.GetRMSController()->GetValue(), 1);
}

} // namespace
