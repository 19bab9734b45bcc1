// How the transfer-map editor follows the model: host curve changes through its curve-version
// check, editor changes through the workspace's announcements, the A/B switch, the host's
// highlights and the parameters it reports touched while a handle is held.
#include <algorithm>
#include <vector>

#include "Tests/Kavrel/Support/IOMapEditorFixture.h"
#include "VSTFramework/Source/MetaClassHolder.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new IOMapMetaClass; }

namespace {

constexpr std::uint32_t kBlack = 0;
int Row(float dB) { return 8 - int(dB * 5.0f); }

} // namespace

// Records the parameters the root reports for a frame when it takes the mouse.
class TouchRecordingRoot : public ControlsRoot {
public:
    using ControlsRoot::ControlsRoot;
    void OnCaptureStarted(Frame* frame) override {
        touched.clear();
        for (std::int32_t index : GetFrameParameters(frame))
            touched.push_back(GetMetaClass()->GetParameterByIndex(index)->mId);
        ControlsRoot::OnCaptureStarted(frame);
    }
    void OnCaptureEnded(Frame* frame) override {
        ++releases;
        ControlsRoot::OnCaptureEnded(frame);
    }
    std::vector<std::uint32_t> touched;
    int releases = 0;
};

class KavrelIOMapBindingsTest : public IOMapEditorTest {
protected:
    void SetUp() override {
        IOMapEditorTest::SetUp();
        root->Close();
        root =
            std::make_unique<TouchRecordingRoot>(core.get(), Rect{0, 0, IOMapContent::kWidth, IOMapContent::kHeight});
        ASSERT_TRUE(root->Open());
        root->PaintAll();
    }
    TouchRecordingRoot& touchRoot() { return static_cast<TouchRecordingRoot&>(*root); }
    const ParameterRecord* Record(std::uint32_t id) { return GetMetaClass()->GetParameterById(id); }
    bool Touched(std::uint32_t id) {
        const auto& t = touchRoot().touched;
        return std::find(t.begin(), t.end(), id) != t.end();
    }
};

TEST_F(KavrelIOMapBindingsTest, HostCurveChangeIsRedrawnByTheVersionCheck) {
    ASSERT_NE(PixelAt(71, Row(-25)), kBlack);
    // The host's threshold of zone 2 (boundary 2): applied without any announcement.
    core->SetParameterValue(Record('inz2'), -25.0f);
    ASSERT_FLOAT_EQ(ws().GetZoneBoundary(2, false), -25.0f);
    Flush();
    EXPECT_NE(PixelAt(71, Row(-25)), kBlack);
    EXPECT_NE(map().GetDrawnVersion(), ws().GetIOMapVersion());
    AdvanceTicks(30);
    EXPECT_EQ(PixelAt(71, Row(-25)), kBlack);
    EXPECT_NE(PixelAt(71, Row(-20)), kBlack);
    EXPECT_EQ(map().GetDrawnVersion(), ws().GetIOMapVersion());
}

TEST_F(KavrelIOMapBindingsTest, EditorChangesRedrawAtOnce) {
    {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        ws().SetZoneBoundary(2, true, -24.0f, true);
    }
    EXPECT_EQ(PixelAt(140, Row(-24)), kBlack);
    {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        ws().SetFirstActiveZone(2, true);
    }
    EXPECT_EQ(PixelAt(71, Row(-30)), PixelAt(71, Row(-35))); // zone 1 is gone
    EXPECT_EQ(map().GetDrawnVersion(), ws().GetIOMapVersion());
}

TEST_F(KavrelIOMapBindingsTest, FollowsTheWorkspaceTheSelectorNames) {
    KavrelWorkspace* b = core->GetEditorCommon()->GetWorkspace(1);
    b->SetZoneBoundary(2, false, -24.0f, true);
    Flush();
    // B's boundary 2 from -24 in to -20 out is at -22 dB halfway.
    EXPECT_NE(PixelAt(77, Row(-22)), kBlack); // B is not shown yet
    {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        core->GetEditorCommon()->GetWorkspaceSelector()->SetValue(1);
    }
    EXPECT_EQ(map().GetWorkspace(), b);
    EXPECT_EQ(PixelAt(77, Row(-22)), kBlack);
    {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        b->GetIOMapViewController()->SetValue(0); // B's own view scale
    }
    EXPECT_EQ(PixelAt(77, 8 + 220), kBlack); // -22 dB at 10 pixels per dB
}

TEST_F(KavrelIOMapBindingsTest, HostHighlightsReachTheHandles) {
    const std::uint32_t blue = RGBColor{0x4747, 0x8989, 0xFEFE}.ToColorValue();
    {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->SetParameterHilite(Record('inz2')->mIndex, true, 1);
    }
    EXPECT_EQ(PixelAt(17, Row(-20) - 5), blue);
    {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->SetParameterHilite(Record('inz2')->mIndex, false, 1);
    }
    EXPECT_NE(PixelAt(17, Row(-20) - 5), blue);
}

TEST_F(KavrelIOMapBindingsTest, HeldHandleTouchesItsParametersAndOutputGainWithAutomaticGain) {
    Press(8, Row(-20));
    for (std::uint32_t id : {'inz1', 'inz2', 'inz3', 'inz4', 'inz5', 'mxOu'})
        EXPECT_TRUE(Touched(id)) << id;
    EXPECT_FALSE(Touched('outG'));
    Release(8, Row(-20));
    EXPECT_EQ(touchRoot().releases, 1);

    ws().GetAutoOutGainController()->SetValue(1);
    Press(8, Row(-20));
    EXPECT_TRUE(Touched('outG'));
    Release(8, Row(-20));
    EXPECT_EQ(touchRoot().releases, 2);
    // The touch of 'outG' lasts from press to release only.
    Press(8, Row(-20));
    ws().GetAutoOutGainController()->SetValue(0);
    Release(8, Row(-20));
    Press(8, Row(-20));
    EXPECT_FALSE(Touched('outG'));
    Release(8, Row(-20));
}
