// The whole editor opened from a real instance: where its parts sit on the editor bitmap, what
// they show at first, the mono and stereo meter layouts, and closing with key audition on.
#include <gtest/gtest.h>

#include "Kavrel/Source/AudioPeakHistogram.h"
#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/KavrelKeyFilterPlot.h"
#include "Resources/SkinLayout.h"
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

// Opens the whole editor through MainEditor and checks it in two ways: window pixels against the
// pixels of the editor bitmap, and the window rectangles of child frames against the Skin layout
// constants. The fixture opens the editor, borrows the bitmap and reads its pixels before a test
// body runs, and gives the bitmap back before the editor is destroyed. Layout boxes are in bitmap
// coordinates, so a check on the window first takes off the rows above Skin::kWindow.y. The meter
// layout and closing tests build their own editors, because they vary the channel count or close
// the editor themselves.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

namespace Skin = Artwork::Skin;
using Artwork::Box;

// Gives each test a freshly opened editor plus a reference copy of the skin's pixels. The helpers
// mix two coordinate systems: window coordinates for the captured pixels and bitmap coordinates
// for skinPixels.
class KavrelFrameLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor = std::make_unique<MainEditor>();
        // A fatal failure here ends SetUp and makes GoogleTest skip the test body, so the tests
        // can use frame() without checking it.
        ASSERT_TRUE(editor->Open());
        skin = editor->root->AcquirePicture(KavrelFrame::kEditorBitmap);
        // Read once, after opening, so that all comparisons of a test use the same reference
        // pixels.
        skinPixels = TestingReadPixels(skin->GetDC());
    }
    void TearDown() override {
        // The picture goes back through the same root that lent it, so this has to come before the
        // reset that destroys the editor.
        editor->root->ReleasePicture(skin);
        editor.reset();
    }
    // Dereferences without a check, so call it only while the editor is open.
    KavrelFrame& frame() { return *editor->frame(); }

    // Whether the window shows the bitmap's rectangle (x, y, w, h) at (x, y - 60).
    bool ShowsOwnBitmap(const TestingPixels& p, int x, int y, int w, int h) const {
        // The 60 is the number of bitmap rows hidden above the window, the same shift that
        // ShowsImage takes from Skin::kWindow.y, so the two must change together. A box at bitmap
        // row 100 is looked for at window row 40, while the source row stays 100.
        return ShowsBitmapAt(p, x, y - 60, x, y, w, h);
    }
    // Compares w by h pixels, with (x, y) in the window and (sx, sy) in the bitmap. Colours must
    // match exactly, and the first difference ends the search.
    bool ShowsBitmapAt(const TestingPixels& p, int x, int y, int sx, int sy, int w, int h) const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (p.At(x + i, y + j) != skinPixels.At(sx + i, sy + j))
                    return false;
        // Also reached when w or h is zero, so an empty box counts as shown.
        return true;
    }
    bool ShowsOwnBitmap(const TestingPixels& p, const Box& b) const { return ShowsOwnBitmap(p, b.x, b.y, b.w, b.h); }
    // Whether the window shows, over the bitmap's box b, the image of b's size at (sx, sy).
    bool ShowsImage(const TestingPixels& p, const Box& b, int sx, int sy) const {
        // Just the destination is shifted into the window. The image position is already in bitmap
        // coordinates, as skinPixels is.
        return ShowsBitmapAt(p, b.x, b.y - Skin::kWindow.y, sx, sy, b.w, b.h);
    }
    // Takes the position of the image box and ignores its size; the compared area is that of b.
    bool ShowsImage(const TestingPixels& p, const Box& b, const Box& image) const {
        return ShowsImage(p, b, image.x, image.y);
    }

    // Held by pointer so that TearDown can fix the moment of destruction, after the picture has
    // been released.
    std::unique_ptr<MainEditor> editor;
    // Borrowed from the editor's root and handed back with ReleasePicture, not deleted here.
    OGWorld* skin = nullptr;
    TestingPixels skinPixels;
};

TEST_F(KavrelFrameLayoutTest, TheWholeEditorOpensFromARealInstanceAndDraws) {
    ASSERT_TRUE(editor->WritePng("kavrel-main-editor.png"));
    EXPECT_EQ(frame().GetSize(), (Point{Skin::kWindow.w, Skin::kWindow.h}));
    EXPECT_EQ(frame().GetParent(), editor->root->GetRootFrame());
    // A single capture serves all the checks below, so they describe one and the same moment of
    // the editor.
    const TestingPixels p = editor->Pixels();
    // Controls in their normal state show their own bitmap position.
    const struct {
        // Goes into the failure message, since the loop's line number alone would not tell which
        // control is wrong.
        const char* name;
        Box box;
    } unchanged[] = {{"LOAD", Skin::kLoad},
                     {"SAVE", Skin::kSave},
                     {"CLR", Skin::kClear},
                     {"CPY", Skin::kCopy},
                     {"logo", Skin::kLogo},
                     {"product", Skin::kProductPicture},
                     {"reset curve", Skin::kResetCurve},
                     {"RMS off", Skin::kRms},
                     {"auto gain off", Skin::kAutoGain},
                     {"workspace B", Skin::kWorkspaceB},
                     {"limiter F", Skin::kLimiterButtons[1]},
                     {"speaker", Skin::kSpeaker},
                     {"audition IN", Skin::kAuditionButtons[1]},
                     {"zone arrow", Skin::kZoneFewer},
                     {"advanced off", Skin::kAdvancedView},
                     {"key gain up", Skin::kKeyGainUp},
                     {"look-ahead down", Skin::kLookAheadDown}};
    for (const auto& c : unchanged)
        EXPECT_TRUE(ShowsOwnBitmap(p, c.box)) << c.name;
    // Lit members of the radio groups: workspace A, limiter OFF, key audition OFF.
    EXPECT_TRUE(ShowsImage(p, Skin::kWorkspaceA, Skin::Moved(Skin::kWorkspaceA, Skin::kWorkspaceStep)))
        << "workspace A lit";
    // A lit image lies one step away from the button's normal place in the bitmap, so moving the
    // button's own box by that step gives the source to compare with.
    EXPECT_TRUE(ShowsImage(p, Skin::kLimiterButtons[0], Skin::Moved(Skin::kLimiterButtons[0], Skin::kLimiterStep)))
        << "limiter OFF lit";
    EXPECT_TRUE(ShowsImage(p, Skin::kAuditionButtons[0], Skin::Moved(Skin::kAuditionButtons[0], Skin::kAuditionStep)))
        << "audition OFF lit";
    // View scale 1 (the default) shows its third image; the links are disabled in the simple view.
    EXPECT_TRUE(ShowsImage(p, Skin::kViewScale, Skin::kViewScaleSource.x + 2 * Skin::kViewScaleStep.dx,
                           Skin::kViewScaleSource.y))
        << "view scale 1";
    // The disabled look is a separate image with its own box, not a step away from the normal one.
    EXPECT_TRUE(ShowsImage(p, Skin::kLinkDown, Skin::kLinkDownDisabled)) << "link down disabled";
    EXPECT_TRUE(ShowsImage(p, Skin::kLinkUp, Skin::kLinkUpDisabled)) << "link up disabled";
    // Key filter rows: the type picture of each filter's type.
    for (int k = 0; k < 3; ++k) {
        // Asked of the workspace instead of being written down here, so the check holds for
        // whatever type each filter starts with.
        const int type = editor->ws().GetKeyFilterTypeController(k)->GetValue();
        // kFilterTypeInRow is relative to its row. Moving it by the row's corner gives the bitmap
        // position: row 2 starts two pitches below kFilterRowY0.
        const Box picture =
            Skin::kFilterTypeInRow.Moved(Skin::kFilterRowX, Skin::kFilterRowY0 + Skin::kFilterRowPitch * k);
        // The type images lie at equal vertical steps: type 0 at kFilterTypeSource.y, type 3 at
        // three times the dy further on.
        const int imageY = Skin::kFilterTypeSource.y + Skin::kFilterTypeStep.dy * type;
        EXPECT_TRUE(ShowsImage(p, picture, Skin::kFilterTypeSource.x, imageY)) << "filter row " << k;
    }
}

// Puts the controls into their other states through the controllers, without clicks, and so checks
// that the frame follows changes made outside it.
TEST_F(KavrelFrameLayoutTest, OtherStatesDrawFromTheirImages) {
    KavrelWorkspace& ws = editor->ws();
    // Makes zone 0 inactive and zone 1 the first active one, which the slider checks at the end
    // rely on.
    ws.SetFirstActiveZone(1, true);
    ws.SetKeyFilterEnabled(1, true, true);
    // Also needed for the link button check below: in the simple view the links show their
    // disabled image.
    ws.GetIOMapAdvancedViewController()->SetValue(1);
    ws.GetAutoOutGainController()->SetValue(1);
    ws.GetRMSController()->SetValue(1);
    editor->common().GetKeyAuditionController()->SetValue(KavrelEditorCommon::kAuditionKeyIn);
    // The changes must be drawn before the pixels are read, or the capture could still show the
    // opening state.
    editor->Flush();
    ASSERT_TRUE(editor->WritePng("kavrel-main-editor-states.png"));
    const TestingPixels p = editor->Pixels();
    // Filter 2 has index 1, hence one row pitch. The enable buttons count from their own base row,
    // kFilterEnableY0, not from kFilterRowY0.
    const Box filter2{Skin::kFilterEnableX, Skin::kFilterEnableY0 + Skin::kFilterRowPitch, Skin::kFilterEnableSize.w,
                      Skin::kFilterEnableSize.h};
    const struct {
        const char* name;
        Box box;
        Skin::Step step;
    } lit[] = {{"advanced view on", Skin::kAdvancedView, Skin::kAdvancedViewStep},
               {"RMS on", Skin::kRms, Skin::kRmsStep},
               {"automatic gain on", Skin::kAutoGain, Skin::kAutoGainStep},
               {"audition IN lit", Skin::kAuditionButtons[1], Skin::kAuditionStep},
               {"filter 2 on", filter2, Skin::kFilterEnableStep}};
    // Each lit image is sought one step from the control's own box, with the step that belongs to
    // that control.
    for (const auto& c : lit)
        EXPECT_TRUE(ShowsImage(p, c.box, Skin::Moved(c.box, c.step))) << c.name;
    // Enabled but unlit, the button matches its own place in the bitmap again, unlike the separate
    // disabled image it shows at opening.
    EXPECT_TRUE(ShowsOwnBitmap(p, Skin::kLinkDown)) << "link down enabled, off";
    // The inactive zone's sliders show their bare tracks.
    const auto slider = [](int x, int zone) {
        // The pitch is subtracted, so zone 1 lies at kZoneRowY0 - kZoneRowPitch.
        return Box{x, Skin::kZoneRowY0 - Skin::kZoneRowPitch * zone, Skin::kZoneSliderW, Skin::kZoneSliderH};
    };
    EXPECT_TRUE(ShowsOwnBitmap(p, slider(Skin::kAttackSliderX, 0))) << "zone 0 attack";
    EXPECT_TRUE(ShowsOwnBitmap(p, slider(Skin::kRatioSliderX, 0))) << "zone 0 ratio";
    // The counterpart of the two checks above: without it, sliders that draw nothing at all would
    // pass them.
    EXPECT_FALSE(ShowsOwnBitmap(p, slider(Skin::kAttackSliderX, 1))) << "zone 1 attack shows its fill and thumb";
}

// Compares window rectangles and reads no pixels, so a control in the right place with the wrong
// picture is not noticed here. Repeated rows are sampled at different indices, which tests the
// base position as well as the pitch.
TEST_F(KavrelFrameLayoutTest, ChildrenSitAtTheirBitmapPositions) {
    // Zone rows subtract their pitch while filter rows add theirs. Zone 3 is at kZoneRowY0 - 3 *
    // kZoneRowPitch, filter index 2 at kFilterRowY0 + 2 * kFilterRowPitch.
    const auto zoneY = [](int zone) { return Skin::kZoneRowY0 - Skin::kZoneRowPitch * zone; };
    const auto filterY = [](int k) { return Skin::kFilterRowY0 + Skin::kFilterRowPitch * k; };
    const int link = Skin::kZoneLinkSize;
    const struct {
        const char* name;
        Frame* frame;
        Box bitmap;
    } cases[] = {
        {"transfer map", frame().GetIOMap(), Skin::kTransferMap},
        {"key filter plot", frame().GetKeyFilterPlot(), Skin::kKeyFilterPlot},
        {"input gain", frame().GetInputGainSlider(), Skin::kInputGainSlider},
        {"output gain", frame().GetOutputGainSlider(), Skin::kOutputGainSlider},
        {"key gain", frame().GetKeyGainSlider(), Skin::kKeyGainSlider},
        {"look-ahead", frame().GetLookAheadSlider(), Skin::kLookAheadSlider},
        {"zone 0 attack",
         frame().GetZoneRow(0).attack,
         {Skin::kAttackSliderX, zoneY(0), Skin::kZoneSliderW, Skin::kZoneSliderH}},
        {"zone 3 release",
         frame().GetZoneRow(3).release,
         {Skin::kReleaseSliderX, zoneY(3), Skin::kZoneSliderW, Skin::kZoneSliderH}},
        {"zone 2 ratio read-out",
         frame().GetZoneRow(2).ratioReadout,
         {Skin::kRatioReadoutX, zoneY(2), Skin::kRatioReadoutW, Skin::kZoneReadoutH}},
        {"zone 1 attack link",
         frame().GetZoneRow(1).attackLink,
         {Skin::kAttackLinkX, Skin::kLinkRowY0 - Skin::kZoneRowPitch, link, link}},
        {"filter 2 enable",
         frame().GetKeyFilterRow(1).enable,
         {Skin::kFilterEnableX, Skin::kFilterEnableY0 + Skin::kFilterRowPitch, Skin::kFilterEnableSize.w,
          Skin::kFilterEnableSize.h}},
        {"filter 3 next type", frame().GetKeyFilterRow(2).nextType,
         Skin::kTypeUpInRow.Moved(Skin::kFilterRowX, filterY(2))},
        {"gain-reduction meter", frame().GetGainReductionMeter(), Skin::kGainReductionMeter},
        {"floating left", frame().GetFloatingMeters()[0], Skin::kMapInputMeter},
    };
    for (const auto& c : cases) {
        // The window hides the bitmap rows above kWindow.y, so just the vertical position is
        // shifted. With 60 hidden rows, a box at row 100 and 20 high spans window rows 40 to 60.
        const int top = c.bitmap.y - Skin::kWindow.y;
        const Rect expected{c.bitmap.x, top, c.bitmap.Right(), top + c.bitmap.h};
        // The edges are compared one at a time so that a failure tells a moved control from one
        // with the wrong size.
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
        // The expected text comes from the frame's own formatter, so this checks that each
        // read-out belongs to the right zone and value, not how a time is written.
        EXPECT_EQ(row.attackReadout->GetText(), KavrelFrame::FormatTimeReadout(ws.GetZoneAttack(i))) << i;
        EXPECT_EQ(row.releaseReadout->GetText(), KavrelFrame::FormatTimeReadout(ws.GetZoneRelease(i))) << i;
        // The slider holds a position in RatioStepTable, not the ratio itself, so the workspace's
        // ratio is turned into its index first.
        EXPECT_EQ(row.ratio->GetValue(), KavrelFrame::StepIndexOf(KavrelFrame::RatioStepTable, ws.GetZoneRatio(i)));
    }
    // The label counts active zones, from the first active one up to index 3: a first active zone
    // of 0 gives "4", and 3 gives "1".
    EXPECT_EQ(frame().GetActiveZoneLabel()->GetText(), std::to_string(4 - ws.GetFirstActiveZone()));
    // The gain read-out has no unit, while the key gain read-out below includes " dB".
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "0.0");
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), "0.0 dB");
    // The wording is left open; the label just has to say something.
    EXPECT_FALSE(frame().GetKeyInputLabel()->GetText().empty());
    EXPECT_TRUE(frame().GetKeyInputArrow(false)->IsEnabled()) << "a stereo instance has key input choices";
}

// The meters of a mono and a stereo instance: count, order and width.
TEST(KavrelFrameMeterLayoutTest, MonoAndStereoMeters) {
    const struct {
        int channels;
        std::vector<int> meterX;
        std::vector<int> histogramX;
        int width;
    } cases[] = {{1,
                  {Skin::kStereoMeterX[0], Skin::kStereoMeterX[1]},
                  {Skin::kStereoHistogramX[0], Skin::kStereoHistogramX[1]},
                  Skin::kMonoMeterW},
                 {2,
                  {std::begin(Skin::kStereoMeterX), std::end(Skin::kStereoMeterX)},
                  {std::begin(Skin::kStereoHistogramX), std::end(Skin::kStereoHistogramX)},
                  Skin::kStereoMeterW}};
    for (const auto& c : cases) {
        // Built inside the loop, so the mono editor is gone before the stereo one opens.
        MainEditor editor(ChannelConfiguration{c.channels, c.channels});
        ASSERT_TRUE(editor.Open());
        KavrelFrame& frame = *editor.frame();
        // The sizes are asserted before the loop below indexes the three lists with the same k.
        ASSERT_EQ(frame.GetLevelMeters().size(), c.meterX.size()) << c.channels;
        ASSERT_EQ(frame.GetHistograms().size(), c.meterX.size());
        ASSERT_EQ(frame.GetOverloadIndicators().size(), c.meterX.size());
        for (std::size_t k = 0; k < c.meterX.size(); ++k) {
            EXPECT_EQ(frame.GetLevelMeters()[k]->GetWindowRect().left, c.meterX[k]);
            EXPECT_EQ(frame.GetLevelMeters()[k]->GetWidth(), c.width);
            EXPECT_EQ(frame.GetHistograms()[k]->GetWindowRect().left, c.histogramX[k]);
            // A lamp shares the left edge of its meter, so both are checked against meterX.
            EXPECT_EQ(frame.GetOverloadIndicators()[k]->GetWindowRect().left, c.meterX[k]);
            EXPECT_EQ(frame.GetOverloadIndicators()[k]->GetWindowRect().top, Skin::kLampY - Skin::kWindow.y);
        }
        if (c.channels == 1) {
            ASSERT_TRUE(editor.WritePng("kavrel-main-editor-mono.png"));
        }
    }
}

// Key audition is state outside the frame, in the common controllers, so closing the window has to
// reset it explicitly.
TEST(KavrelFrameCloseTest, ClosingTheEditorEndsKeyAudition) {
    MainEditor editor;
    ASSERT_TRUE(editor.Open());
    editor.Click(*editor.frame()->GetAuditionButtons()[2]);
    // Proves that the click took effect; otherwise the check after closing would pass without
    // anything having been reset.
    EXPECT_EQ(editor.common().GetKeyAuditionController()->GetValue(), KavrelEditorCommon::kAuditionKeyOut);
    // Closes the root but keeps the MainEditor object, so its controllers can still be read
    // afterwards.
    editor.root->Close();
    EXPECT_EQ(editor.common().GetKeyAuditionController()->GetValue(), KavrelEditorCommon::kAuditionOff);
    // Opened again, nothing of the old frame is left behind.
    ASSERT_TRUE(editor.Open());
    // Forty ticks go past the speaker's 30-tick blink period, giving a timer left over from the
    // closed frame the chance to fire.
    editor.AdvanceTicks(40);
    editor.root->Close();
}

} // namespace
