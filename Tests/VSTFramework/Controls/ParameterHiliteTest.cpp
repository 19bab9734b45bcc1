// Host highlights of parameters on the frames registered for them, and the association that
// tells the host which parameters a held control touches.
#include <gtest/gtest.h>

#include <functional>

#include "Tests/VSTFramework/Support/ControlsFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/DefaultParameterHighlighter.h"
#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteAwareFrame.h"

// Defined outside the unnamed namespace, which gives it external linkage, so code in other
// translation units can link to it.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

// Parameter indices of the tests' meta class.
constexpr std::int32_t kInputGain = 0; // 'inGn'
// These values index GetHiliteRecords() directly, so each must match the position of its id in the
// meta class. The reopening test expects six records, which makes kRatio, 5, the last valid index.
constexpr std::int32_t kBypass = 1;    // 'byps'
constexpr std::int32_t kFrequency = 3; // 'kfFr'
constexpr std::int32_t kRatio = 5;     // 'rat1'
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A frame that is its own highlight receiver: a change reaches it as an entry in GetHilites() and
// a redraw, not as an overlay. Frame comes first in the base list, so the Frame part is already
// built when this is handed to ParameterHiliteAwareFrame.
class SelfHighlightingFrame : public Frame, public ParameterHiliteAwareFrame {
public:
    explicit SelfHighlightingFrame(Frame* parent)
        : Frame(parent, 10, 10, 40, 30, 0, 'self'), ParameterHiliteAwareFrame(this) {}
    // Paints nothing and only counts, so a test can measure redraws as a difference of draws.
    void Draw(DrawContext&, const Rect&) override { ++draws; }
    int draws = 0;
};

class ParameterHiliteTest : public ControlsTest {
protected:
    // A white 20 x 16 frame at (100, 100).
    Frame* MakeFrame() { return new RecordingFrame(content, "marked", 100, 100, 20, 16, 0, kWhite, nullptr); }
    // Gives null both for a frame without an overlay and for an overlay of another type. Tests
    // that expect no marks therefore compare GetOverlay() itself with null.
    const DefaultParameterHighlighter* Highlighter(Frame* frame) {
        return dynamic_cast<const DefaultParameterHighlighter*>(frame->GetOverlay());
    }
    // The frame-local pixels of each corner mark, in the window.
    std::vector<COLORREF> Corner(const TestingPixels& p, int corner) {
        // Last column and row of the 20 x 16 frame: 20 - 1 = 19 and 16 - 1 = 15.
        const int r = 19, b = 15;
        // Each mark is an L of seven pixels: the corner itself and three more along each of its
        // two edges. The rows run top-left, top-right, bottom-left, bottom-right, the same order
        // as the corner flags in the style table, so one index serves both.
        const int points[4][7][2] = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}},
                                     {{r, 0}, {r - 1, 0}, {r - 2, 0}, {r - 3, 0}, {r, 1}, {r, 2}, {r, 3}},
                                     {{0, b}, {1, b}, {2, b}, {3, b}, {0, b - 1}, {0, b - 2}, {0, b - 3}},
                                     {{r, b}, {r - 1, b}, {r - 2, b}, {r - 3, b}, {r, b - 1}, {r, b - 2}, {r, b - 3}}};
        std::vector<COLORREF> colours;
        // The offset of 100 repeats the position used by MakeFrame and has to change with it.
        // Corner 3, for instance, starts at local (19, 15), which is read at (119, 115).
        for (const auto& pt : points[corner])
            colours.push_back(p.At(100 + pt[0], 100 + pt[1]));
        return colours;
    }
};

// An id the meta class doesn't have is ignored quietly: no exception, no association and no
// overlay.
TEST_F(ParameterHiliteTest, AnUnknownIdRegistersNothing) {
    Frame* frame = MakeFrame();
    root.RegisterParameterFrame(frame, 'none', 0, false);
    EXPECT_TRUE(root.GetFrameParameters(frame).empty());
    EXPECT_EQ(frame->GetOverlay(), nullptr);
}

TEST_F(ParameterHiliteTest, CornerMarksInTheHostsColourOnTheCornersOfTheStyle) {
    const struct {
        std::int32_t style;
        bool corners[4]; // top-left, top-right, bottom-left, bottom-right
    } cases[] = {{0, {true, true, true, true}},   {2, {true, false, false, false}}, {5, {false, false, false, true}},
                 {6, {true, false, true, false}}, {7, {false, true, false, true}},  {8, {true, true, false, false}},
                 {9, {false, false, true, true}}};
    // None of these colours is white, so a mark can always be told from the frame's background.
    const struct {
        std::int32_t index;
        COLORREF colour;
    } colours[] = {
        {0, RGB(255, 0, 0)}, {1, RGB(0x47, 0x89, 0xFE)}, {2, RGB(0, 255, 0)}, {3, RGB(255, 255, 0)}, {7, RGB(0, 0, 0)}};
    // Each of the seven styles is drawn in each of the five colours, with a new frame for each of
    // the 35 rounds.
    for (const auto& c : cases)
        for (const auto& colour : colours) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << " colour " << colour.index);
            Frame* frame = MakeFrame();
            root.SetParameterHilite(kInputGain, true, colour.index);
            root.RegisterParameterFrame(frame, 'inGn', c.style, false); // highlighted already: shown at once
            root.PaintAll();
            const TestingPixels p = Pixels();
            // Corners without a mark are compared with seven white pixels, so a mark in the wrong
            // corner fails as surely as a missing one.
            for (int corner = 0; corner < 4; ++corner)
                EXPECT_EQ(Corner(p, corner), std::vector<COLORREF>(7, c.corners[corner] ? colour.colour : kWhite))
                    << "corner " << corner;
            // Local (10, 8), the middle of the frame, which the marks must leave alone.
            EXPECT_EQ(p.At(110, 108), kWhite);
            // Destroying the frame drops its registration, so the next round's frame at the same
            // place is marked by its own style alone.
            delete frame;
            root.SetParameterHilite(kInputGain, false, 0);
        }
}

TEST_F(ParameterHiliteTest, HighlightingComesAndGoesOnEveryRegisteredFrameButTouchOnlyOnes) {
    Frame* shown = MakeFrame();
    Frame* touchOnly = new RecordingFrame(content, "touch", 150, 100, 20, 16, 0, kWhite, nullptr);
    root.RegisterParameterFrame(shown, 'byps', 0, false);
    // The last argument makes the registration touch-only: it counts in GetFrameParameters() but
    // puts no marks on the frame. The two frames share one parameter, so a single highlight call
    // tests both kinds.
    root.RegisterParameterFrame(touchOnly, 'byps', 1, true);
    EXPECT_EQ(shown->GetOverlay(), nullptr);
    root.SetParameterHilite(kBypass, true, 2);
    ASSERT_NE(Highlighter(shown), nullptr);
    EXPECT_EQ(Highlighter(shown)->GetColourIndex(), 2);
    EXPECT_EQ(touchOnly->GetOverlay(), nullptr);
    EXPECT_EQ(root.GetFrameParameters(touchOnly), std::vector<std::int32_t>{kBypass});
    // The flag decides, not the colour: passing 2 again along with false still removes the marks.
    root.SetParameterHilite(kBypass, false, 2);
    EXPECT_EQ(shown->GetOverlay(), nullptr);
    // A second registration of the same frame and style is one registration.
    root.RegisterParameterFrame(shown, 'byps', 0, false);
    EXPECT_EQ(root.GetFrameParameters(shown), std::vector<std::int32_t>{kBypass});
    // Three registration calls leave two entries, one for each frame.
    EXPECT_EQ(root.GetHiliteRecords()[kBypass].registrations.size(), 2u);
}

TEST_F(ParameterHiliteTest, AHeldControlReportsItsParametersForTouch) {
    auto* button = new BooleanButton(content, 40, 40, 20, 20, Point{0, 0}, Point{0, 0}, nullptr, 0, 0, 1, 0, 'btn ');
    root.RegisterParameterFrame(button, 'inGn', 1, false);
    root.RegisterParameterFrame(button, 'rat1', 1, false);
    // Drops whatever was recorded before the press, so the counts below belong to this press and
    // release alone.
    root.captureHooks.clear();
    Press(50, 50);
    ASSERT_EQ(root.captureHooks.size(), 1u);
    EXPECT_TRUE(root.captureHooks[0].started);
    EXPECT_EQ(root.captureHooks[0].frame, button);
    // The hook reports just the held frame; the parameters it touches are looked up from the
    // registrations. One control can stand for several parameters, here indices 0 and 5.
    EXPECT_EQ(root.GetFrameParameters(root.captureHooks[0].frame), (std::vector<std::int32_t>{kInputGain, kRatio}));
    Release(50, 50);
    ASSERT_EQ(root.captureHooks.size(), 2u);
    EXPECT_FALSE(root.captureHooks[1].started);
}

TEST_F(ParameterHiliteTest, UnregisteringOneParameterKeepsTheOtherAndDestructionDropsTheRest) {
    Frame* frame = MakeFrame();
    root.RegisterParameterFrame(frame, 'inGn', 0, false);
    root.RegisterParameterFrame(frame, 'rat1', 0, false);
    // Only the second parameter is highlighted, so the marks on the frame belong to it and must
    // outlive the removal of the other one.
    root.SetParameterHilite(kRatio, true, 3);
    root.UnregisterParameterFrame(frame, 'inGn');
    EXPECT_EQ(root.GetFrameParameters(frame), std::vector<std::int32_t>{kRatio});
    ASSERT_NE(Highlighter(frame), nullptr) << "the parameter that stays keeps its marks";
    EXPECT_EQ(Highlighter(frame)->GetColourIndex(), 3);
    root.UnregisterParameterFrame(frame, 'rat1');
    EXPECT_EQ(frame->GetOverlay(), nullptr) << "unregistering the last one takes the marks away";
    // kRatio is still highlighted, so the frame carries marks again when it is deleted below.
    root.RegisterParameterFrame(frame, 'rat1', 0, false);
    EXPECT_TRUE(root.GetHiliteRecords()[kInputGain].registrations.empty());
    delete frame;
    EXPECT_TRUE(root.GetFrameParameters(frame).empty());
    EXPECT_TRUE(root.GetHiliteRecords()[kRatio].registrations.empty());
    root.SetParameterHilite(kRatio, true, 1); // reaches no dead frame
    // Unregistering everything of a frame.
    Frame* other = MakeFrame();
    // Nothing is shown for this id; the marks checked below come from 'rat1', which is still
    // highlighted from the call above.
    root.RegisterParameterFrame(other, 'inGn', 0, false);
    root.RegisterParameterFrame(other, 'rat1', 0, false);
    ASSERT_NE(other->GetOverlay(), nullptr);
    // kAllParameters takes the place of an id and removes both registrations in one call, along
    // with the marks.
    root.UnregisterParameterFrame(other, PluginUIRoot::kAllParameters);
    EXPECT_TRUE(root.GetFrameParameters(other).empty());
    EXPECT_EQ(other->GetOverlay(), nullptr);
}

// Marks of a frame of several parameters show whether any of them is highlighted: those of the
// first highlighted one with corners, whatever happens to the others.
TEST_F(ParameterHiliteTest, AFrameOfSeveralParametersShowsTheStateOfAllOfThem) {
    // The two marking registrations use different styles, 6 and 7, so the style read back tells
    // which parameter supplied the marks.
    Frame* frame = MakeFrame();
    root.RegisterParameterFrame(frame, 'inGn', 6, false);
    root.RegisterParameterFrame(frame, 'rat1', 7, false);
    root.RegisterParameterFrame(frame, 'kfFr', 1, true); // touch only: never marks
    // The steps build on one another, so their order matters. Ratio alone gives colour 3 and style
    // 7, input gain then takes over with 1 and 6, and when it goes off the marks must fall back to
    // ratio's 3 and 7 without a new call for ratio.
    const struct {
        const char* step;
        std::function<void()> act;
        std::int32_t colour, style; // -1: no marks
    } steps[] = {
        {"ratio highlighted", [&] { root.SetParameterHilite(kRatio, true, 3); }, 3, 7},
        {"touch-only parameter highlighted", [&] { root.SetParameterHilite(kFrequency, true, 2); }, 3, 7},
        {"input gain highlighted too", [&] { root.SetParameterHilite(kInputGain, true, 1); }, 1, 6},
        {"input gain no more", [&] { root.SetParameterHilite(kInputGain, false, 1); }, 3, 7},
        {"touch-only parameter no more", [&] { root.SetParameterHilite(kFrequency, false, 0); }, 3, 7},
        {"another parameter registered", [&] { root.RegisterParameterFrame(frame, 'byps', 0, false); }, 3, 7},
        {"touch-only registration added", [&] { root.RegisterParameterFrame(frame, 'byps', 1, true); }, 3, 7},
        {"that parameter unregistered", [&] { root.UnregisterParameterFrame(frame, 'byps'); }, 3, 7},
        {"input gain unregistered", [&] { root.UnregisterParameterFrame(frame, 'inGn'); }, 3, 7},
        {"ratio no more", [&] { root.SetParameterHilite(kRatio, false, 0); }, -1, -1},
        {"ratio again", [&] { root.SetParameterHilite(kRatio, true, 2); }, 2, 7},
        {"all unregistered", [&] { root.UnregisterParameterFrame(frame, PluginUIRoot::kAllParameters); }, -1, -1},
    };
    for (const auto& s : steps) {
        s.act();
        const DefaultParameterHighlighter* marks = Highlighter(frame);
        // Here the overlay pointer itself is tested, because a null from Highlighter() could also
        // mean an overlay of another type.
        if (s.colour < 0) {
            EXPECT_EQ(frame->GetOverlay(), nullptr) << s.step;
            continue;
        }
        // An assertion that ends the test, since the next two lines dereference the pointer.
        ASSERT_NE(marks, nullptr) << s.step;
        EXPECT_EQ(marks->GetColourIndex(), s.colour) << s.step;
        EXPECT_EQ(marks->GetStyle(), s.style) << s.step;
    }
}

TEST_F(ParameterHiliteTest, ASelfHighlightingFrameKeepsOneEntryPerIdAndRedrawsOnEveryChange) {
    auto* frame = new SelfHighlightingFrame(content);
    root.RegisterParameterFrame(frame, 'rat1', 0, false);
    EXPECT_TRUE(frame->GetHilites().empty());
    // Two highlights of one parameter in a row update a single entry: the list keeps size 1 and
    // the later colour, 2, replaces 1.
    root.SetParameterHilite(kRatio, true, 1);
    root.SetParameterHilite(kRatio, true, 2);
    ASSERT_EQ(frame->GetHilites().size(), 1u);
    EXPECT_EQ(frame->FindHilite('rat1'), 2);
    EXPECT_EQ(frame->GetOverlay(), nullptr);
    PluginUIRoot::DrawingScope scope(&root, true);
    // Read after the drawing scope is open, so any draw caused by opening it is left out of the
    // count.
    const int draws = frame->draws;
    // Removing an id that has no entry still redraws the frame, exactly once.
    frame->RemoveHilite('none');
    EXPECT_EQ(frame->draws, draws + 1);
    root.SetParameterHilite(kRatio, false, 0);
    // FindHilite() gives the colour index of an entry, or -1 when the id has none.
    EXPECT_EQ(frame->FindHilite('rat1'), -1);
}

TEST_F(ParameterHiliteTest, ReopeningTheEditorClearsEveryRecord) {
    root.SetParameterHilite(kInputGain, true, 1);
    root.RegisterParameterFrame(MakeFrame(), 'inGn', 0, false);
    root.Close();
    ASSERT_TRUE(root.Open());
    // Ends the test on a wrong size before the records are indexed. The table is full again after
    // reopening, but neither the highlight nor the registration has been carried over.
    ASSERT_EQ(root.GetHiliteRecords().size(), 6u);
    EXPECT_FALSE(root.GetHiliteRecords()[kInputGain].highlighted);
    EXPECT_TRUE(root.GetHiliteRecords()[kInputGain].registrations.empty());
}

} // namespace
