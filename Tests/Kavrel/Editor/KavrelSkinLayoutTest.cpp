// The skin's places have one home, Resources/SkinLayout.h: the artwork generator paints there, the
// editor frames place their controls from it, and SkinRegions.csv names the regions that the skin
// tests check. Nothing here moves a box: each case reads one place three ways (the layout, the
// region list and the open editor) and they must agree, so a box moved in one of them alone fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/KavrelKeyFilterPlot.h"
#include "Resources/Generator/SkinRegionList.h"
#include "Resources/SkinLayout.h"
#include "Tests/Kavrel/Support/MainEditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/FloatingImageAudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"

// Compares the region list from SkinRegions.csv, the constants of Artwork::Skin and the frames of
// an open editor, all in skin coordinates. The fixture loads the list and opens the editor, Region
// finds a box by name, and OnSkin turns a frame's window rectangle back into a skin box. The first
// two tests compare the window and the control positions, with the layout as the common middle
// term. The last one compares where buttons take their images from, which need not be where they
// stand in the window.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

namespace Skin = Artwork::Skin;
using Artwork::Box;
using Artwork::SkinRegion;

// Loads the list and opens an editor anew for each test, so no test sees a state that another has
// left.
class KavrelSkinLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read from the source tree named by the THRUMVANE_SOURCE_DIR macro, so an edit to the
        // list counts at the next run without copying the file.
        regions = Artwork::LoadSkinRegions(std::string(THRUMVANE_SOURCE_DIR) + "/Resources/Generator/SkinRegions.csv");
        editor = std::make_unique<MainEditor>();
        // If this fails, GoogleTest skips the test body, which is why frame() can dereference
        // without a check.
        ASSERT_TRUE(editor->Open());
    }
    KavrelFrame& frame() { return *editor->frame(); }

    // The named region, or an empty box when the list lacks it.
    Box Region(const std::string& name) const {
        // A plain search from the front: with two regions of the same name, the first one in the
        // list is returned.
        for (const SkinRegion& r : regions)
            if (r.name == name)
                return Box{r.x, r.y, r.w, r.h};
        // A non-fatal failure, because a fatal assertion cannot be used in a function that returns
        // a value. The caller goes on with the empty box and checks its remaining cases.
        ADD_FAILURE() << "no region " << name;
        return Box{};
    }
    // Where a frame sits on the skin: the window shows the skin from its row kWindow.y.
    static Box OnSkin(const Frame* f) {
        // The rectangle holds edges, with right and bottom just past the frame, so the differences
        // below are the width and height.
        const Rect r = f->GetWindowRect();
        // The reverse of placing a control: the window's origin on the skin is added back. With
        // kWindow.y at 60, a frame at window row 40 is at skin row 100.
        return Box{r.left + Skin::kWindow.x, r.top + Skin::kWindow.y, r.right - r.left, r.bottom - r.top};
    }

    // Kept in the order of the list, which decides between equal names in Region.
    std::vector<SkinRegion> regions;
    std::unique_ptr<MainEditor> editor;
};

// Compares field by field without stopping, so one run shows whether a box was moved, resized or
// both. The text in what has to name the place, since the reported line is the same for all
// callers.
void ExpectSame(const Box& a, const Box& b, const std::string& what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.w, b.w) << what;
    EXPECT_EQ(a.h, b.h) << what;
}

TEST_F(KavrelSkinLayoutTest, TheWindowShowsTheLaidOutPartOfTheSkin) {
    ExpectSame(Region("window"), Skin::kWindow, "window");
    // The editor's size is asked of KavrelFrame itself, not of the open window.
    EXPECT_EQ(KavrelFrame::GetEditorSize(), (Point{Skin::kWindow.w, Skin::kWindow.h}));
    // The frame has its own constant for the first skin row it shows. It must equal the layout's,
    // or all positions converted with kWindow.y would be off by the difference.
    EXPECT_EQ(KavrelFrame::kBitmapRowShown, Skin::kWindow.y);
}

// Of the repeated zone and filter rows some are sampled at different indices, so that a wrong
// pitch shows up as well as a wrong base.
TEST_F(KavrelSkinLayoutTest, FramesSitWhereTheLayoutAndTheRegionsPutThem) {
    KavrelFrame& f = frame();
    // Zone rows subtract the pitch as the index grows, filter rows add it. The time read-outs and
    // the link buttons have base rows of their own, kTimeReadoutY0 and kLinkRowY0, and so do not
    // use this.
    const auto zoneY = [](int i) { return Skin::kZoneRowY0 - Skin::kZoneRowPitch * i; };
    const auto filterY = [](int k) { return Skin::kFilterRowY0 + Skin::kFilterRowPitch * k; };
    const int link = Skin::kZoneLinkSize;
    const struct {
        // A std::string, not a character pointer, so that the messages in the loop can be joined
        // with +.
        std::string region;
        Box layout;
        // Points into the open editor and does not own the frame, so it is good only as long as
        // the fixture keeps the editor.
        const Frame* frame;
    } cases[] = {
        {"map.background", Skin::kTransferMap, f.GetIOMap()},
        {"map.meter.in.scale1", Skin::kMapInputMeter, f.GetFloatingMeters()[0]},
        {"map.meter.level1.scale1", Skin::kMapLevelMeter1, f.GetFloatingMeters()[1]},
        {"map.meter.level2.scale1", Skin::kMapLevelMeter2, f.GetFloatingMeters()[2]},
        {"map.zonecount.label", Skin::kZoneCountLabel, f.GetActiveZoneLabel()},
        {"key.plot", Skin::kKeyFilterPlot, f.GetKeyFilterPlot()},
        {"gain.input.slider", Skin::kInputGainSlider, f.GetInputGainSlider()},
        {"gain.output.slider", Skin::kOutputGainSlider, f.GetOutputGainSlider()},
        {"gain.input.readout", Skin::kInputGainReadout, f.GetInputGainReadout()},
        {"gain.output.readout", Skin::kOutputGainReadout, f.GetOutputGainReadout()},
        {"key.input.label", Skin::kKeyInputLabel, f.GetKeyInputLabel()},
        {"key.keygain.slider", Skin::kKeyGainSlider, f.GetKeyGainSlider()},
        {"key.lookahead.slider", Skin::kLookAheadSlider, f.GetLookAheadSlider()},
        {"key.keygain.readout", Skin::kKeyGainReadout, f.GetKeyReadout(KavrelFrame::kReadoutKeyGain)},
        {"key.lookahead.readout", Skin::kLookAheadReadout, f.GetKeyReadout(KavrelFrame::kReadoutLookAhead)},
        {"key.freq.readout", Skin::kFreqReadout, f.GetKeyReadout(KavrelFrame::kReadoutFrequency)},
        {"key.gain.readout", Skin::kGainReadout, f.GetKeyReadout(KavrelFrame::kReadoutGain)},
        {"key.shape.readout", Skin::kShapeReadout, f.GetKeyReadout(KavrelFrame::kReadoutShape)},
        {"zone0.attack.slider",
         {Skin::kAttackSliderX, zoneY(0), Skin::kZoneSliderW, Skin::kZoneSliderH},
         f.GetZoneRow(0).attack},
        {"zone3.release.slider",
         {Skin::kReleaseSliderX, zoneY(3), Skin::kZoneSliderW, Skin::kZoneSliderH},
         f.GetZoneRow(3).release},
        {"zone2.ratio.slider",
         {Skin::kRatioSliderX, zoneY(2), Skin::kZoneSliderW, Skin::kZoneSliderH},
         f.GetZoneRow(2).ratio},
        {"zone1.attack.readout",
         {Skin::kAttackReadoutX, Skin::kTimeReadoutY0 - Skin::kZoneRowPitch, Skin::kTimeReadoutW, Skin::kZoneReadoutH},
         f.GetZoneRow(1).attackReadout},
        {"zone2.ratio.readout",
         {Skin::kRatioReadoutX, zoneY(2), Skin::kRatioReadoutW, Skin::kZoneReadoutH},
         f.GetZoneRow(2).ratioReadout},
        {"zone1.attack.link",
         {Skin::kAttackLinkX, Skin::kLinkRowY0 - Skin::kZoneRowPitch, link, link},
         f.GetZoneRow(1).attackLink},
        {"zone3.release.link",
         {Skin::kReleaseLinkX, Skin::kLinkRowY0 - 3 * Skin::kZoneRowPitch, link, link},
         f.GetZoneRow(3).releaseLink},
        {"bar.product", Skin::kProductPicture, f.GetButton(KavrelFrame::kKeyProductPicture)},
        {"bar.logo", Skin::kLogo, f.GetButton(KavrelFrame::kKeyLogo)},
        {"key.filter2.row",
         {Skin::kFilterRowX, filterY(2), Skin::kFilterRowSize.w, Skin::kFilterRowSize.h},
         f.GetKeyFilterRow(2).frame},
        {"key.filter1.type.up", Skin::kTypeUpInRow.Moved(Skin::kFilterRowX, filterY(1)), f.GetKeyFilterRow(1).nextType},
    };
    // Each place is compared twice against the layout. If both hold, the list and the frame agree
    // too; if one fails, its message tells which side differs.
    for (const auto& c : cases) {
        ExpectSame(Region(c.region), c.layout, c.region + ": the region list and the layout");
        ExpectSame(OnSkin(c.frame), c.layout, c.region + ": the frame and the layout");
    }
    // The meters draw no region of their own: the frame and the layout.
    ExpectSame(OnSkin(f.GetGainReductionMeter()), Skin::kGainReductionMeter, "gain-reduction meter");
}

// A button takes its pictures from the skin at an origin, the next one a step further on. This
// reads both values from the live button and compares them with two named regions.
TEST_F(KavrelSkinLayoutTest, ButtonsShowTheImagesTheRegionsName) {
    // Each button: its own region, and the region of its second image, origin + step.
    KavrelFrame& f = frame();
    // GetButton returns a more general type, so the cast gives null when the key belongs to some
    // other kind of button. The loop asserts against that before using the pointer.
    const auto button = [&](std::int32_t key) { return dynamic_cast<PixMapButton*>(f.GetButton(key)); };
    // For controls with more than two images, such as the view scale and the filter type, the
    // first two regions are enough to fix the origin and the step.
    const struct {
        std::string region;
        std::string second;
        const PixMapButton* button;
    } cases[] = {
        {"bar.load", "bar.load.on", button(KavrelFrame::kKeyLoad)},
        {"bar.save", "bar.save.on", button(KavrelFrame::kKeySave)},
        {"bar.clear", "bar.clear.on", button(KavrelFrame::kKeyClear)},
        {"bar.copy", "bar.copy.on", button(KavrelFrame::kKeyCopy)},
        {"bar.workspace.a", "bar.workspace.a.on", f.GetWorkspaceButtons()[0]},
        {"bar.workspace.b", "bar.workspace.b.on", f.GetWorkspaceButtons()[1]},
        {"map.reset", "map.reset.pressed", button(KavrelFrame::kKeyResetCurve)},
        {"map.link.down", "map.link.down.on", f.GetLinkDownButton()},
        {"map.link.up", "map.link.up.on", f.GetLinkUpButton()},
        {"map.zones.fewer", "map.zones.fewer.pressed", f.GetZoneArrow(true)},
        {"map.zones.more", "map.zones.more.pressed", f.GetZoneArrow(false)},
        {"map.advanced", "map.advanced.on", f.GetAdvancedViewButton()},
        {"gain.auto", "gain.auto.on", f.GetAutoOutGainButton()},
        {"limiter.off", "limiter.off.on", f.GetLimiterButtons()[0]},
        {"limiter.slow", "limiter.slow.on", f.GetLimiterButtons()[3]},
        {"key.rms", "key.rms.on", f.GetRMSButton()},
        {"key.input.left", "key.input.left.pressed", f.GetKeyInputArrow(false)},
        {"key.input.right", "key.input.right.pressed", f.GetKeyInputArrow(true)},
        {"key.audition.off", "key.audition.off.on", f.GetAuditionButtons()[0]},
        {"key.audition.proc", "key.audition.proc.on", f.GetAuditionButtons()[3]},
        {"key.speaker", "key.speaker.on", f.GetSpeaker()},
        {"key.filter1.enable", "key.filter1.enable.on", f.GetKeyFilterRow(1).enable},
        {"zone2.attack.link", "zone2.link.on", f.GetZoneRow(2).attackLink},
        {"key.step.up", "key.step.up.pressed", f.GetStepArrow(0, true)},
        {"key.step.down", "key.step.down.pressed", f.GetStepArrow(0, false)},
        {"key.filter0.type.up", "key.filter0.type.up.pressed", f.GetKeyFilterRow(0).nextType},
        {"map.viewscale.image0", "map.viewscale.image1", f.GetViewScaleButton()},
        {"key.filter.type0", "key.filter.type1", f.GetKeyFilterRow(2).type},
        {"key.shape.label.q", "key.shape.label.s", f.GetFilterTypeLabel()},
    };
    for (const auto& c : cases) {
        // Fatal, since the lines below dereference the pointer; the remaining cases are then not
        // run.
        ASSERT_NE(c.button, nullptr) << c.region;
        const Box first = Region(c.region);
        const Box second = Region(c.second);
        // Origins are skin coordinates already, so kWindow plays no part here as it does in
        // OnSkin.
        EXPECT_EQ(c.button->GetOrigin(), (Point{first.x, first.y})) << c.region;
        // Worked out from the button's own values, not the list's: an origin of (10, 20) with a
        // step of (0, 30) must meet a second region at (10, 50).
        const Point next{c.button->GetOrigin().x + c.button->GetStep().x,
                         c.button->GetOrigin().y + c.button->GetStep().y};
        // Compares the corner of the second region; its size is not looked at.
        EXPECT_EQ(next, (Point{second.x, second.y})) << c.second;
        // The button's size on screen must equal the region's, as its image is drawn from an area
        // of that size.
        EXPECT_EQ(c.button->GetWidth(), first.w) << c.region;
        EXPECT_EQ(c.button->GetHeight(), first.h) << c.region;
    }
}

} // namespace
