// The whole editor opened from a real instance: where its parts sit on the editor bitmap, what
// they show at first, the mono and stereo meter layouts, and closing with key audition on.
#include <gtest/gtest.h>

#include "Kavrel/Source/AudioPeakHistogram.h"
#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/KavrelKeyFilterPlot.h"
#include "Tests/Kavrel/Support/MainEditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/FloatingImageAudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTFramework/Source/Win/OGWorld.h"

// Compares the opened editor's window pixels and child rectangles with fixed coordinates measured
// on the editor bitmap. The fixture opens a fresh editor for each of its tests and reads the
// bitmap's pixels once; the tests then change controllers where needed, take the window's pixels
// and match rectangles between the two. The window starts 60 rows down the bitmap, so bitmap y
// values lose 60 to become window y values while x stays the same. The meter and closing tests
// build their own editors instead, because they need a chosen channel count or close the root
// themselves.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

class KavrelFrameLayoutTest : public ::testing::Test {
protected:
    // The editor has to be open before the picture is acquired, since the picture comes from its
    // root. The pixels are read here once, and later comparisons use skinPixels rather than the
    // picture.
    void SetUp() override {
        editor = std::make_unique<MainEditor>();
        ASSERT_TRUE(editor->Open());
        skin = editor->root->AcquirePicture(KavrelFrame::kEditorBitmap);
        skinPixels = TestingReadPixels(skin->GetDC());
    }
    void TearDown() override {
        // The picture goes back to the root that handed it out, so this must come before the
        // editor is destroyed.
        editor->root->ReleasePicture(skin);
        editor.reset();
    }
    KavrelFrame& frame() { return *editor->frame(); }

    // Whether the window shows the bitmap's rectangle (x, y, w, h) at (x, y - 60).
    bool ShowsOwnBitmap(const TestingPixels& p, int x, int y, int w, int h) const {
        // For a control whose current look is the one painted at its own place in the bitmap. LOAD
        // at bitmap (352, 451) is looked for at window (352, 391).
        return ShowsBitmapAt(p, x, y - 60, x, y, w, h);
    }
    // Here x and y are window coordinates with the 60 already taken off, while sx and sy are
    // bitmap coordinates. The match is exact: one differing pixel in the w by h area fails it,
    // with no tolerance for colour.
    bool ShowsBitmapAt(const TestingPixels& p, int x, int y, int sx, int sy, int w, int h) const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (p.At(x + i, y + j) != skinPixels.At(sx + i, sy + j))
                    return false;
        return true;
    }

    std::unique_ptr<MainEditor> editor;
    OGWorld* skin = nullptr;
    TestingPixels skinPixels;
};

TEST_F(KavrelFrameLayoutTest, TheWholeEditorOpensFromARealInstanceAndDraws) {
    ASSERT_TRUE(editor->WritePng("kavrel-main-editor.png"));
    // The height of 419 covers bitmap rows 60 to 478, which takes in the lowest control checked
    // here: the logo ends at bitmap row 475, window row 415.
    EXPECT_EQ(frame().GetSize(), (Point{632, 419}));
    EXPECT_EQ(frame().GetParent(), editor->root->GetRootFrame());
    const TestingPixels p = editor->Pixels();
    // Controls in their normal state show their own bitmap position.
    const struct {
        const char* name;
        int x, y, w, h;
    } unchanged[] = {{"LOAD", 352, 451, 48, 18},       {"SAVE", 403, 451, 49, 18},     {"CLR", 150, 451, 34, 18},
                     {"CPY", 265, 451, 34, 18},        {"logo", 6, 445, 118, 30},      {"product", 512, 449, 105, 24},
                     {"reset curve", 392, 346, 18, 18}, {"RMS off", 146, 95, 33, 10},   {"auto gain off", 588, 89, 35, 14},
                     {"workspace B", 226, 449, 35, 21}, {"limiter F", 558, 337, 16, 15}, {"speaker", 8, 331, 28, 25},
                     {"audition IN", 77, 336, 25, 15},  {"zone arrow", 356, 349, 11, 14}, {"advanced off", 318, 70, 66, 10},
                     {"key gain up", 73, 309, 11, 16},  {"look-ahead down", 61, 131, 11, 16}};
    for (const auto& c : unchanged)
        EXPECT_TRUE(ShowsOwnBitmap(p, c.x, c.y, c.w, c.h)) << c.name;
    // Lit members of the radio groups: workspace A, limiter OFF, key audition OFF.
    EXPECT_TRUE(ShowsBitmapAt(p, 188, 449 - 60, 143, 36, 35, 21)) << "workspace A lit";
    // Lit images lie elsewhere in the bitmap than the control, so source and destination are given
    // separately. The destination keeps its bitmap y with the 60 subtracted in place, which lets
    // it be compared with the table above.
    EXPECT_TRUE(ShowsBitmapAt(p, 524, 337 - 60, 131, 1, 32, 15)) << "limiter OFF lit";
    EXPECT_TRUE(ShowsBitmapAt(p, 40, 336 - 60, 1, 1, 34, 15)) << "audition OFF lit";
    // View scale 1 (the default) shows its third image; the links are disabled in the simple view.
    EXPECT_TRUE(ShowsBitmapAt(p, 224, 346 - 60, 223 + 2 * 19, 1, 18, 18)) << "view scale 1";
    EXPECT_TRUE(ShowsBitmapAt(p, 251, 349 - 60, 339, 2, 15, 15)) << "link down disabled";
    EXPECT_TRUE(ShowsBitmapAt(p, 277, 349 - 60, 365, 2, 15, 15)) << "link up disabled";
    // Key filter rows: the type picture of each filter's type.
    for (int k = 0; k < 3; ++k) {
        // The type is read from the workspace, so the check holds whatever types the filters start
        // with. Type pictures are stacked 14 rows apart: type 2 is taken from bitmap row 413 + 28
        // = 441. The filter rows themselves are 33 apart, at window y 112, 145 and 178.
        const int type = editor->ws().GetKeyFilterTypeController(k)->GetValue();
        EXPECT_TRUE(ShowsBitmapAt(p, 12, 172 + 33 * k - 60, 638, 413 + 14 * type, 21, 13)) << "filter row " << k;
    }
}

TEST_F(KavrelFrameLayoutTest, OtherStatesDrawFromTheirImages) {
    KavrelWorkspace& ws = editor->ws();
    // Zone 0 falls below the first active zone and becomes inactive, while zone 1 stays active.
    // The slider checks at the end rely on this pair.
    ws.SetFirstActiveZone(1, true);
    // Filter indices start at 0, so index 1 is the row called filter 2 in the messages.
    ws.SetKeyFilterEnabled(1, true, true);
    ws.GetIOMapAdvancedViewController()->SetValue(1);
    ws.GetAutoOutGainController()->SetValue(1);
    ws.GetRMSController()->SetValue(1);
    editor->common().GetKeyAuditionController()->SetValue(KavrelEditorCommon::kAuditionKeyIn);
    // Flush comes after the last controller change and before the pixels are read, so the
    // comparisons see the new states.
    editor->Flush();
    ASSERT_TRUE(editor->WritePng("kavrel-main-editor-states.png"));
    const TestingPixels p = editor->Pixels();
    EXPECT_TRUE(ShowsBitmapAt(p, 318, 70 - 60, 452, 491, 66, 10)) << "advanced view on";
    EXPECT_TRUE(ShowsBitmapAt(p, 146, 95 - 60, 489, 480, 33, 10)) << "RMS on";
    EXPECT_TRUE(ShowsBitmapAt(p, 588, 89 - 60, 565, 1, 35, 14)) << "automatic gain on";
    EXPECT_TRUE(ShowsBitmapAt(p, 77, 336 - 60, 38, 1, 25, 15)) << "audition IN lit";
    EXPECT_TRUE(ShowsBitmapAt(p, 34, 211 - 60, 664, 427, 10, 12)) << "filter 2 on";
    // The same link shows its disabled image from (339, 2) in the opening test. Switching the
    // advanced view on above is what enables it, and being off it matches its own bitmap position.
    EXPECT_TRUE(ShowsOwnBitmap(p, 251, 349, 15, 15)) << "link down enabled, off";
    // The inactive zone's sliders show their bare tracks.
    EXPECT_TRUE(ShowsOwnBitmap(p, 27, 416, 108, 10)) << "zone 0 attack";
    EXPECT_TRUE(ShowsOwnBitmap(p, 237, 416, 108, 10)) << "zone 0 ratio";
    // The counterpart to the two bare tracks: a single differing pixel is enough, which proves
    // that an active zone's slider draws something over its track. Zone rows run upwards 14 pixels
    // apart, so zone 1 is at 402 and zone 0 at 416.
    EXPECT_FALSE(ShowsOwnBitmap(p, 27, 402, 108, 10)) << "zone 1 attack shows its fill and thumb";
}

TEST_F(KavrelFrameLayoutTest, ChildrenSitAtTheirBitmapPositions) {
    const struct {
        const char* name;
        Frame* frame;
        Rect bitmap;
    } cases[] = {
        {"transfer map", frame().GetIOMap(), {239, 80, 393, 345}},
        {"key filter plot", frame().GetKeyFilterPlot(), {43, 170, 198, 265}},
        {"input gain", frame().GetInputGainSlider(), {460, 113, 472, 274}},
        {"output gain", frame().GetOutputGainSlider(), {591, 113, 603, 274}},
        {"key gain", frame().GetKeyGainSlider(), {89, 310, 184, 324}},
        {"look-ahead", frame().GetLookAheadSlider(), {89, 132, 184, 146}},
        {"zone 0 attack", frame().GetZoneRow(0).attack, {27, 416, 135, 426}},
        {"zone 3 release", frame().GetZoneRow(3).release, {455, 374, 563, 384}},
        {"zone 2 ratio read-out", frame().GetZoneRow(2).ratioReadout, {349, 388, 401, 400}},
        {"zone 1 attack link", frame().GetZoneRow(1).attackLink, {10, 400, 22, 412}},
        {"filter 2 enable", frame().GetKeyFilterRow(1).enable, {34, 211, 44, 223}},
        {"filter 3 next type", frame().GetKeyFilterRow(2).nextType, {23, 252, 32, 262}},
        {"gain-reduction meter", frame().GetGainReductionMeter(), {530, 91, 534, 311}},
        {"floating left", frame().GetFloatingMeters()[0], {222, 83, 236, 345}},
    };
    for (const auto& c : cases) {
        // The table holds left, top, right and bottom, not sizes, so both top and bottom are
        // shifted. The transfer map's {239, 80, 393, 345} becomes {239, 20, 393, 285}.
        const Rect expected{c.bitmap.left, c.bitmap.top - 60, c.bitmap.right, c.bitmap.bottom - 60};
        EXPECT_EQ(c.frame->GetWindowRect().left, expected.left) << c.name;
        EXPECT_EQ(c.frame->GetWindowRect().top, expected.top) << c.name;
        EXPECT_EQ(c.frame->GetWindowRect().right, expected.right) << c.name;
        EXPECT_EQ(c.frame->GetWindowRect().bottom, expected.bottom) << c.name;
    }
}

TEST_F(KavrelFrameLayoutTest, ReadOutsShowTheWorkspaceAtOpening) {
    KavrelWorkspace& ws = editor->ws();
    for (int i = 0; i < 4; ++i) {
        const auto& row = frame().GetZoneRow(i);
        // The expected text goes through the frame's own formatter, so this checks that each row
        // shows its own zone's value, not how times are written.
        EXPECT_EQ(row.attackReadout->GetText(), KavrelFrame::FormatTimeReadout(ws.GetZoneAttack(i))) << i;
        EXPECT_EQ(row.releaseReadout->GetText(), KavrelFrame::FormatTimeReadout(ws.GetZoneRelease(i))) << i;
        // The ratio slider holds an index into the step table, so the workspace's ratio is
        // converted before comparing.
        EXPECT_EQ(row.ratio->GetValue(), KavrelFrame::StepIndexOf(KavrelFrame::RatioStepTable, ws.GetZoneRatio(i)));
    }
    // The label counts active zones rather than naming the first: a first active zone of 1 gives
    // "3".
    EXPECT_EQ(frame().GetActiveZoneLabel()->GetText(), std::to_string(4 - ws.GetFirstActiveZone()));
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "0.0");
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), "0.0 dB");
    EXPECT_FALSE(frame().GetKeyInputLabel()->GetText().empty());
    EXPECT_TRUE(frame().GetKeyInputArrow(false)->IsEnabled()) << "a stereo instance has key input choices";
}

// The meters of a mono and a stereo instance: count, order and width.
TEST(KavrelFrameMeterLayoutTest, MonoAndStereoMeters) {
    // Each channel adds two meters, in the order input 0, output 0, input 1, output 1. A stereo
    // pair fills the width of one mono meter: two 4-pixel meters at 510 and 515 with a 1-pixel gap
    // span the same 9 pixels.
    const struct {
        int channels;
        std::vector<int> meterX;
        std::vector<int> histogramX;
        int width;
    } cases[] = {{1, {510, 544}, {499, 555}, 9}, {2, {510, 544, 515, 549}, {499, 555, 504, 560}, 4}};
    for (const auto& c : cases) {
        MainEditor editor(ChannelConfiguration{c.channels, c.channels});
        ASSERT_TRUE(editor.Open());
        KavrelFrame& frame = *editor.frame();
        // The sizes are asserted, not just expected, because the loop below indexes all three
        // lists with the same k.
        ASSERT_EQ(frame.GetLevelMeters().size(), c.meterX.size()) << c.channels;
        ASSERT_EQ(frame.GetHistograms().size(), c.meterX.size());
        ASSERT_EQ(frame.GetOverloadIndicators().size(), c.meterX.size());
        for (std::size_t k = 0; k < c.meterX.size(); ++k) {
            EXPECT_EQ(frame.GetLevelMeters()[k]->GetWindowRect().left, c.meterX[k]);
            EXPECT_EQ(frame.GetLevelMeters()[k]->GetWidth(), c.width);
            EXPECT_EQ(frame.GetHistograms()[k]->GetWindowRect().left, c.histogramX[k]);
            EXPECT_EQ(frame.GetOverloadIndicators()[k]->GetWindowRect().left, c.meterX[k]);
            EXPECT_EQ(frame.GetOverloadIndicators()[k]->GetWindowRect().top, 78 - 60);
        }
        if (c.channels == 1) {
            ASSERT_TRUE(editor.WritePng("kavrel-main-editor-mono.png"));
        }
    }
}

TEST(KavrelFrameCloseTest, ClosingTheEditorEndsKeyAudition) {
    MainEditor editor;
    ASSERT_TRUE(editor.Open());
    editor.Click(*editor.frame()->GetAuditionButtons()[2]);
    // Confirms that audition is really on first; otherwise the check after closing would pass
    // without proving anything.
    EXPECT_EQ(editor.common().GetKeyAuditionController()->GetValue(), KavrelEditorCommon::kAuditionKeyOut);
    // Closes the root but keeps the MainEditor object, so the controller can still be read and the
    // same editor opened again.
    editor.root->Close();
    EXPECT_EQ(editor.common().GetKeyAuditionController()->GetValue(), KavrelEditorCommon::kAuditionOff);
    // Opened again, nothing of the old frame is left behind.
    ASSERT_TRUE(editor.Open());
    // 40 ticks is longer than the 30-tick blink period of the speaker, so a blink timer left over
    // from the closed frame would have come due by now.
    editor.AdvanceTicks(40);
    editor.root->Close();
}

} // namespace
