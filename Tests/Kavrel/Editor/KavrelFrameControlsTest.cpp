// What the hand does to every slider, arrow pair and read-out of the main editor: each slider
// value has a thumb position that gives the same value back, a grabbed thumb moved across its
// track keeps its value, each arrow walks through every step in both directions, and typed
// texts with a sign, a decimal point or comma and units set the value they read as.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Kavrel/Source/KavrelProcessor.h"
#include "Tests/Kavrel/Support/MainEditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTOrvak/Source/FilterTypes.h"

// Has to stay outside the unnamed namespace to be visible to the linker.
// KavrelFrameBindingsTest.cpp defines the same function, so the two files cannot be linked into
// one program.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

// A key without an editing action of its own, for the punctuation typed below.
constexpr int kPunctuationKey = 0xDF;

// A new editor for each test, as GoogleTest builds the fixture anew. The tests run through whole
// value ranges and leave the controls wherever they end.
class KavrelFrameControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(editor.Open());
        // Every zone row active, so that every zone slider and read-out takes input.
        ws().SetFirstActiveZone(0, true);
    }
    KavrelFrame& frame() { return *editor.frame(); }
    KavrelWorkspace& ws() { return editor.ws(); }

    // Enters a text the way a user does: double-click, keys, Return. The readout must be enabled,
    // and for the filter read-outs a filter must be selected first.
    void Type(StaticTextPMFrame& readout, const std::string& text) {
        editor.AdvanceTicks(30); // no double click with an earlier click
        editor.Click(readout);
        editor.Click(readout);
        // A fatal failure leaves only this helper, and the calling test carries on with its own
        // checks. The macro returns without a value, so the function has to be void.
        ASSERT_TRUE(editor.root->context->IsTextEditOpen()) << "a double click opens the entry";
        for (const char c : text) {
            // Signs, points, commas, spaces, colons and the micro sign go out under this neutral
            // key code. Sent under their character codes they could be taken for editing keys: a
            // full stop has the code of Delete.
            int key = kPunctuationKey;
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
                key = c;
            else if (c >= 'a' && c <= 'z')
                key = c - 'a' + 'A';
            // The second argument carries the character itself, so a lower-case letter stays lower
            // case although its key code is that of the capital.
            TestingUserKey(key, c);
        }
        TestingUserKey(VK_RETURN);
    }

    MainEditor editor;
};

struct SliderCase {
    const char* name;
    PixMapSlider* slider;
    std::function<double()> model;   // the workspace value the slider stands for
    std::function<double(int)> step; // the model value of a slider step
};

// The functions keep a reference to the workspace and the cases keep plain pointers to the
// sliders, so the list is valid only while the editor lives.
std::vector<SliderCase> Sliders(KavrelFrame& frame, KavrelWorkspace& w) {
    std::vector<SliderCase> cases = {
        {"input gain", frame.GetInputGainSlider(), [&w] { return w.GetInputGainDb(); }, [](int v) { return v * 0.5; }},
        {"output gain", frame.GetOutputGainSlider(), [&w] { return w.GetOutputGainDb(); },
         [](int v) { return v * 0.5; }},
        {"key gain", frame.GetKeyGainSlider(), [&w] { return w.GetKeyGain(); }, [](int v) { return v * 0.5; }},
        {"look-ahead", frame.GetLookAheadSlider(), [&w] { return w.GetLookAheadTime(); },
         [](int v) { return v * 0.0002; }},
    };
    for (int zone = 0; zone < frame.GetNumZoneRows(); ++zone) {
        const KavrelFrame::ZoneRow& row = frame.GetZoneRow(zone);
        // The zone is captured by value, since the loop variable has changed or is gone when the
        // function is called.
        cases.push_back({"attack", row.attack, [&w, zone] { return w.GetZoneAttack(zone); },
                         [](int v) { return KavrelFrame::AttackStepTable[std::size_t(v)]; }});
        cases.push_back({"release", row.release, [&w, zone] { return w.GetZoneRelease(zone); },
                         [](int v) { return KavrelFrame::ReleaseStepTable[std::size_t(v)]; }});
        cases.push_back({"ratio", row.ratio, [&w, zone] { return w.GetZoneRatio(zone); },
                         [](int v) { return KavrelFrame::RatioStepTable[std::size_t(v)]; }});
    }
    return cases;
}

// The thumb's leading edge (left, or top of a vertical slider) travels from the track's start
// to its end minus the thumb; a value's thumb lies on the pixel nearest to its exact place.
double ExactThumbPlace(PixMapSlider& s, int value) {
    const Rect track = s.GetTrack();
    const Rect thumb = s.GetThumbRect();
    // A double, so that the fraction below is not cut to an integer. Minimum and maximum must
    // differ, or it would divide by zero.
    const double span = s.GetMaximum() - s.GetMinimum();
    const double fraction = (value - s.GetMinimum()) / span;
    if (s.IsVertical()) {
        const double travel = track.Height() - thumb.Height();
        // A vertical slider has its minimum at the bottom, so a larger value has a smaller y. With
        // a track from 0 to 100, a thumb 20 high and a fraction of 0.25, the thumb's top lies at
        // 100 - 20 - 20 = 60.
        return track.bottom - thumb.Height() - fraction * travel;
    }
    const double travel = track.Width() - thumb.Width();
    return track.left + fraction * travel;
}

// For every value of every slider: the workspace has to give the same value back, the thumb has to
// be drawn at the nearest pixel, and pressing the thumb must not move it. A grab that recomputed
// the value from the pointer without regard to where the thumb was caught would fail on the grab
// near the end.
TEST_F(KavrelFrameControlsTest, EverySliderValueHasAThumbThatAGrabKeeps) {
    for (const SliderCase& c : Sliders(frame(), ws())) {
        PixMapSlider& s = *c.slider;
        // A disabled slider would ignore the grabs, and the check for unchanged values would pass
        // for nothing.
        ASSERT_TRUE(s.IsEnabled()) << c.name;
        // Counted over the whole range and checked once per slider, so that a general error gives
        // one line and not hundreds.
        int moved = 0, drawnOff = 0, changedBack = 0;
        for (int v = s.GetMinimum(); v <= s.GetMaximum(); ++v) {
            // The value travels to the workspace and can come back as a different step if the
            // conversion there and back is not exact.
            s.ForceSetValue(v);
            if (s.GetValue() != v) {
                ++changedBack;
                ADD_FAILURE() << c.name << ": set to " << v << ", the workspace gave back " << s.GetValue();
                // The remaining checks assume that the slider stands at v.
                continue;
            }
            // The relative part covers float rounding of large values, the fixed part the steps
            // where the expected value is 0.
            EXPECT_NEAR(c.model(), c.step(v), std::abs(c.step(v)) * 1e-5 + 1e-6) << c.name << " " << v;
            const Rect thumb = s.GetThumbRect();
            const int place = s.IsVertical() ? thumb.top : thumb.left;
            // The nearest whole pixel is never more than half a pixel from the exact place.
            if (std::abs(place - ExactThumbPlace(s, v)) > 0.5)
                ++drawnOff;
            // Grabbed at its middle and near one end, then moved across the track only.
            for (const int along : {(s.IsVertical() ? thumb.Height() : thumb.Width()) / 2, 1}) {
                const int x = s.IsVertical() ? thumb.left + thumb.Width() / 2 : thumb.left + along;
                const int y = s.IsVertical() ? thumb.top + along : thumb.top + thumb.Height() / 2;
                // The motion is at right angles to the track, first to one side and then to the
                // other, so it has no part along the track.
                const int dx = s.IsVertical() ? 5 : 0, dy = s.IsVertical() ? 0 : 5;
                editor.Press(s, x, y);
                editor.DragTo(s, x + dx, y + dy);
                editor.DragTo(s, x - dx, y - dy);
                editor.Release(s, x - dx, y - dy);
                if (s.GetValue() != v) {
                    ++moved;
                    // Puts the value back so that the second grab starts from v, where the thumb
                    // rectangle was measured.
                    s.ForceSetValue(v);
                }
            }
        }
        EXPECT_EQ(changedBack, 0) << c.name << ": values the workspace does not give back";
        EXPECT_EQ(drawnOff, 0) << c.name << ": thumbs not on the pixel nearest to their value";
        EXPECT_EQ(moved, 0) << c.name << ": grabs that changed the value without travel";
    }
}

struct ArrowCase {
    const char* name;
    InstantActionButton* up;
    InstantActionButton* down;
    // A plain control, not a slider, because the key input has only its controller to ask and the
    // filter type its picture.
    GenericControl* target;
    bool wraps;
    std::function<double()> model;
    std::function<double(int)> step;
};

// Counts through the whole range up and then down, one click at a time, with one more click at
// each end. With a range of 0 to 6 that is six clicks up and a seventh that stays at 6, or goes to
// 0 if the control wraps.
TEST_F(KavrelFrameControlsTest, EveryArrowStepsThroughEveryStepBothWays) {
    KavrelWorkspace& w = ws();
    KavrelFrame& f = frame();
    const KavrelFrame::KeyFilterRow& row = f.GetKeyFilterRow(0);
    const ArrowCase cases[] = {
        {"key gain", f.GetKeyGainArrow(true), f.GetKeyGainArrow(false), f.GetKeyGainSlider(), false,
         [&] { return w.GetKeyGain(); }, [](int v) { return v * 0.5; }},
        {"look-ahead", f.GetLookAheadArrow(true), f.GetLookAheadArrow(false), f.GetLookAheadSlider(), false,
         [&] { return w.GetLookAheadTime(); }, [](int v) { return v * 0.0002; }},
        {"zones", f.GetZoneArrow(true), f.GetZoneArrow(false), f.GetFirstActiveZoneSelector(), false,
         [&] { return w.GetFirstActiveZone(); }, [](int v) { return v; }},
        {"key input", f.GetKeyInputArrow(true), f.GetKeyInputArrow(false), w.GetKeyInputController(), true,
         [&] { return w.GetKeyInputController()->GetValue(); }, [](int v) { return v; }},
        {"filter type", row.nextType, row.previousType, row.type, true,
         [&] { return w.GetKeyFilterTypeController(0)->GetValue(); }, [](int v) { return v; }},
    };
    for (const ArrowCase& c : cases) {
        const int low = c.target->GetMinimum(), high = c.target->GetMaximum();
        // An empty range would skip the inner loop and test no step.
        ASSERT_LT(low, high) << c.name;
        c.target->SetValue(low);
        ASSERT_EQ(c.target->GetValue(), low) << c.name;
        // The downward pass starts where the upward one ends, so the order of the two is part of
        // the test.
        for (const bool up : {true, false}) {
            int expected = up ? low : high;
            for (int k = 0; k < high - low; ++k) {
                editor.Click(up ? *c.up : *c.down);
                expected += up ? 1 : -1;
                // Fatal, since after one wrong step all the following ones would be off as well.
                ASSERT_EQ(c.target->GetValue(), expected) << c.name << (up ? " up" : " down") << " step " << k;
                EXPECT_NEAR(c.model(), c.step(expected), std::abs(c.step(expected)) * 1e-5 + 1e-6) << c.name;
            }
            // At the end: no further (or round to the other end).
            editor.Click(up ? *c.up : *c.down);
            const int past = c.wraps ? (up ? low : high) : (up ? high : low);
            EXPECT_EQ(c.target->GetValue(), past) << c.name << (up ? " past the top" : " past the bottom");
            // A wrapping control has just jumped to the other end; it is put back to the end this
            // pass reached, as the next pass starts counting there.
            if (c.wraps)
                c.target->SetValue(up ? high : low);
        }
    }
}

// A read-out of the editor (of a zone, for the zone rows) and the workspace value it sets.
struct TypedCase {
    const char* name;
    bool perZone;
    // Plain function pointers, so that the table can be a constant built before any editor exists.
    // The frame and the workspace are handed in at the call.
    StaticTextPMFrame* (*readout)(KavrelFrame&, int zone);
    double (*read)(KavrelWorkspace&, int zone);
    const char* typed;
    // In workspace units: "350" in a time field is 0.35 s, "0,3" stays 0.3 s, and a bandwidth of
    // 1.5 is a shape of 1.48 / 3.98, about 0.372.
    double expected;
};

StaticTextPMFrame* Attack(KavrelFrame& f, int zone) { return f.GetZoneRow(zone).attackReadout; }
StaticTextPMFrame* Release(KavrelFrame& f, int zone) { return f.GetZoneRow(zone).releaseReadout; }
StaticTextPMFrame* Ratio(KavrelFrame& f, int zone) { return f.GetZoneRow(zone).ratioReadout; }
// The zone is left unnamed: it is there only to fit the table's pointer type, and the test passes
// 0.
StaticTextPMFrame* InputGain(KavrelFrame& f, int) { return f.GetInputGainReadout(); }
StaticTextPMFrame* OutputGain(KavrelFrame& f, int) { return f.GetOutputGainReadout(); }
// The index is a template argument because a plain function pointer cannot carry a captured value.
template <int index>
StaticTextPMFrame* Key(KavrelFrame& f, int) {
    return f.GetKeyReadout(index);
}

double AttackOf(KavrelWorkspace& w, int zone) { return w.GetZoneAttack(zone); }
double ReleaseOf(KavrelWorkspace& w, int zone) { return w.GetZoneRelease(zone); }
double RatioOf(KavrelWorkspace& w, int zone) { return w.GetZoneRatio(zone); }
double InputGainOf(KavrelWorkspace& w, int) { return w.GetInputGainDb(); }
double OutputGainOf(KavrelWorkspace& w, int) { return w.GetOutputGainDb(); }
double KeyGainOf(KavrelWorkspace& w, int) { return w.GetKeyGain(); }
// Filter 0 is read directly, while the read-out edits the selected filter, so the test has to
// select filter 0 first.
double FrequencyOf(KavrelWorkspace& w, int) { return w.GetKeyFilterFreq(0); }
double FilterGainOf(KavrelWorkspace& w, int) { return w.GetKeyFilterGain(0); }
double ShapeOf(KavrelWorkspace& w, int) { return w.GetKeyFilterShape(0); }
double LookAheadOf(KavrelWorkspace& w, int) { return w.GetLookAheadTime(); }

// Times above the field's threshold are milliseconds; a "k" multiplies a frequency by 1000.
const TypedCase kTyped[] = {
    {"attack", true, Attack, AttackOf, "0,3", 0.3},
    {"attack", true, Attack, AttackOf, "2.5 ms", 0.0025},
    {"attack", true, Attack, AttackOf, "+45 \xB5s", 0.000045},
    {"release", true, Release, ReleaseOf, "1,25 s", 1.25},
    {"release", true, Release, ReleaseOf, "350", 0.35},
    {"ratio", true, Ratio, RatioOf, "2,5", 2.5},
    {"ratio", true, Ratio, RatioOf, "+4.5:1", 4.5},
    {"input gain", false, InputGain, InputGainOf, "-6,5 dB", -6.5},
    {"output gain", false, OutputGain, OutputGainOf, "+3.5", 3.5},
    {"key gain", false, Key<KavrelFrame::kReadoutKeyGain>, KeyGainOf, "-12,5 dB", -12.5},
    {"filter frequency", false, Key<KavrelFrame::kReadoutFrequency>, FrequencyOf, "1,5k", 1500.0},
    {"filter frequency", false, Key<KavrelFrame::kReadoutFrequency>, FrequencyOf, "440.5 Hz", 440.5},
    {"filter gain", false, Key<KavrelFrame::kReadoutGain>, FilterGainOf, "-4,5", -4.5},
    // The parametric filter shows its bandwidth, 0.02 .. 4 over the shape 0 .. 1.
    {"filter shape", false, Key<KavrelFrame::kReadoutShape>, ShapeOf, "1,5", (1.5 - 0.02) / (4.0 - 0.02)},
    {"look-ahead", false, Key<KavrelFrame::kReadoutLookAhead>, LookAheadOf, "2,4 ms", 0.0024},
    {"look-ahead", false, Key<KavrelFrame::kReadoutLookAhead>, LookAheadOf, "7.5", 0.0075},
};

TEST_F(KavrelFrameControlsTest, EveryReadOutTakesTypedText) {
    KavrelWorkspace& w = ws();
    // The type decides what the shape read-out means, so it is set before anything is typed.
    w.GetKeyFilterTypeController(0)->SetValue(kKeyFilterParametric);
    w.SetKeyFilterEnabled(0, true, true);
    // Selected after it is enabled, as the filter read-outs are only dashes for a disabled filter.
    w.SetSelectedKeyFilter(0, true);
    for (const TypedCase& c : kTyped)
        for (int zone = 0; zone < (c.perZone ? frame().GetNumZoneRows() : 1); ++zone) {
            Type(*c.readout(frame(), zone), c.typed);
            EXPECT_FALSE(editor.root->context->IsTextEditOpen());
            // Scaled to the value, so that 45 microseconds are checked as strictly as 1500 Hz; the
            // small constant allows for float rounding.
            const double tolerance = std::abs(c.expected) * 1e-4 + 1e-7;
            EXPECT_NEAR(c.read(w, zone), c.expected, tolerance) << c.name << " " << zone << " '" << c.typed << "'";
        }
}

TEST_F(KavrelFrameControlsTest, LookAheadTypedInSamplesIsThoseSamples) {
    editor.common().GetLookAheadInSamplesController()->SetValue(1);
    StaticTextPMFrame& readout = *frame().GetKeyReadout(KavrelFrame::kReadoutLookAhead);
    // Every look-ahead the delay line gives: all but its last two samples.
    const int longest = KavrelProcessor::DelayLengthForRate(editor.core->GetSampleRate()) - 2;
    for (int samples = 1; samples <= longest; ++samples) {
        ws().SetLookAheadSamples(samples, true);
        ASSERT_EQ(readout.GetText(), std::to_string(samples));
        // Text and latency are both compared as whole samples, so a sample lost on the way from
        // samples to seconds and back would show.
        ASSERT_EQ(editor.core->GetLookAheadLatency(), samples);
    }
    for (const char* typed : {"7", "+7", "7,0"}) {
        // The loop above left the longest look-ahead, so the first text has a value to change; the
        // other two check only that their spelling also reads as 7.
        Type(readout, typed);
        EXPECT_EQ(readout.GetText(), "7") << typed;
        EXPECT_EQ(editor.core->GetLookAheadLatency(), 7) << typed;
        // The latency the platform recorded has to match as well, so the typed value went out to
        // the host and not just to the core.
        EXPECT_EQ(editor.platform.latency, 7) << typed;
    }
}

} // namespace
