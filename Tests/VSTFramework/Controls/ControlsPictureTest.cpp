// A few controls drawn from the editor bitmap, written as a PNG to look at: a gain slider with
// its masked thumb, the limiter speed buttons as a radio group, a zone slider with its fill, a
// read-out, a level meter and a lit overload lamp.
#include <gtest/gtest.h>

#include "Tests/VSTFramework/Support/ControlsFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"
#include "VSTFramework/Source/CoreFramework/Controls/FilledPixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/RadioControlGroup.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

class ControlsPictureTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        skin = root.AcquirePicture(5555);
        skinPixels = TestingReadPixels(skin->GetDC());
    }
    void TearDown() override {
        group.reset();
        root.ReleasePicture(skin);
        ControlsTest::TearDown();
    }
    // Whether the window's rectangle at (x, y) shows the skin's rectangle at (sx, sy).
    bool Shows(const TestingPixels& p, int x, int y, int sx, int sy, int w, int h) const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (p.At(x + i, y + j) != skinPixels.At(sx + i, sy + j))
                    return false;
        return true;
    }

    OGWorld* skin = nullptr;
    TestingPixels skinPixels;
    std::unique_ptr<RadioControlGroup> group;
};

TEST_F(ControlsPictureTest, ControlsDrawnFromTheEditorBitmap) {
    auto* gain = new PixMapSlider(content, 20, 20, 12, 161, Point{460, 113}, Point{633, 50}, Point{12, 14}, skin,
                                  Frame::kBuffered, -73, 73, 0, 'insl');
    gain->SetMaskOrigin(Point{646, 50});
    gain->SetValue(30);

    group = std::make_unique<RadioControlGroup>(core.GetServices());
    const struct { int x, width, sourceX; } speeds[] = {{50, 32, 524}, {84, 16, 558}, {103, 16, 577}, {122, 16, 596}};
    for (int k = 0; k < 4; ++k) {
        auto* button = new PixMapButton(content, speeds[k].x, 20, speeds[k].width, 15, Point{-393, -336},
                                        Point{speeds[k].sourceX, 337}, skin, 0, 0, 1, 0, 'lim0' + k);
        group->AddButton(button, k);
    }
    group->SetValue(2);

    auto* attack = new FilledPixMapSlider(content, 50, 60, 108, 10, Point{27, 416}, Point{100, 480}, Point{8, 10},
                                          Point{1, 480}, skin, Frame::kBuffered, 0, 99, 0, 'atz4');
    attack->SetValue(60);

    auto* readout = new StaticTextPMFrame(content, 50, 90, 34, 12, 439, 286, skin, 0, 'inrd');
    readout->SetText("+4.5", false);
    readout->SetJustification(TextFrame::kRight, false);
    readout->SetTextOffset(3, 2, false);

    auto* meter = new AudioMeter(content, 180, 20, 9, 161, 0, 'mInm', -1000.0f);
    meter->SetScaleFloor(-60.0f);
    auto* lamp = new AudioOverloadIndicator(core.GetServices(), content, 180, 8, 9, 9, skin, 638, 129, 0, 'ovr0');
    {
        PluginUIRoot::DrawingScope scope(&root, true);
        meter->SetLevel(-2.0f);
        lamp->Trigger();
    }
    root.PaintAll();

    const TestingPixels p = Pixels();
    ASSERT_TRUE(TestingWritePng(p, THRUMVANE_BINARY_DIR "/controls-from-the-editor-bitmap.png"));
    // The lit M button shows the lit image, the others their unlit ones.
    EXPECT_TRUE(Shows(p, 103, 20, 577 - 393, 1, 16, 15));
    EXPECT_TRUE(Shows(p, 50, 20, 524, 337, 32, 15));
    EXPECT_TRUE(Shows(p, 84, 20, 558, 337, 16, 15));
    // The fill runs from the slider's left edge to the thumb (left edge on the pixel nearest to
    // 100 x 60 / 99 = 60.6).
    const Rect thumb = attack->GetThumbRect();
    EXPECT_EQ(thumb.left, 61);
    EXPECT_TRUE(Shows(p, 50, 60, 1, 480, thumb.left, 10));
    EXPECT_TRUE(Shows(p, 50 + thumb.left, 60, 100, 480, 8, 10));
    EXPECT_TRUE(Shows(p, 50 + thumb.right, 60, 27 + thumb.right, 416, 108 - thumb.right, 10));
    // The gain thumb is masked: where the mask is white the track shows through.
    const Rect g = gain->GetThumbRect();
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 12; ++i) {
            const bool opaque = skinPixels.At(646 + i, 50 + j) == RGB(0, 0, 0);
            const COLORREF expected = opaque ? skinPixels.At(633 + i, 50 + j) : skinPixels.At(460 + i, 113 + g.top + j);
            ASSERT_EQ(p.At(20 + i, 20 + g.top + j), expected) << i << "," << j;
        }
    EXPECT_EQ(p.At(184, 12), skinPixels.At(638, 229)) << "the lamp at full strength";
}

} // namespace
