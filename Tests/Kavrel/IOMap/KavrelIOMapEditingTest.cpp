// Dragging the transfer map's handles: which workspace levels each drag kind moves, with links
// from the buttons or the modifier keys, one announcement per step, and the drag flag that keeps
// host changes out meanwhile.
#include <vector>

#include "Tests/Kavrel/Support/IOMapEditorFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new IOMapMetaClass; }

class KavrelIOMapEditingTest : public IOMapEditorTest {
protected:
    // Unity map at scale 1: boundary b's levels (b - 4) x 10 dB on row 208 - 50 b; a drag of
    // 5 rows is 1 dB.
    static int Row(float dB) { return 8 - int(dB * 5.0f); }

    std::vector<float> Levels(bool output) {
        std::vector<float> levels;
        for (int b = 0; b < 5; ++b)
            levels.push_back(ws().GetZoneBoundary(b, output));
        return levels;
    }
    void ExpectLevels(const std::vector<float>& in, const std::vector<float>& out) {
        const std::vector<float> gotIn = Levels(false), gotOut = Levels(true);
        for (int b = 0; b < 5; ++b) {
            EXPECT_NEAR(gotIn[std::size_t(b)], in[std::size_t(b)], 1e-4) << "in " << b;
            EXPECT_NEAR(gotOut[std::size_t(b)], out[std::size_t(b)], 1e-4) << "out " << b;
        }
    }
    void Advanced() { ws().GetIOMapAdvancedViewController()->SetValue(1); }
    // Zone 2 from (-20, -20) to (-10, -15): ratio 2.
    void MakeZoneTwoCompress() {
        ws().SetZoneBoundary(3, true, -15.0f, true);
        ASSERT_FLOAT_EQ(ws().GetZoneRatio(2), 2.0f);
    }
    void DragFromTo(int x, int fromY, int toY) {
        Press(x, fromY);
        ASSERT_TRUE(map().IsDragging());
        Drag(x, toY);
        Release(x, toY);
        EXPECT_FALSE(map().IsDragging());
    }
    std::size_t CurveAnnouncements(const MessageLog& log) {
        std::size_t n = 0;
        for (MsgCode code : log.Codes())
            n += code == KavrelWorkspace::kMsgIOMap ? 1 : 0;
        return n;
    }
};

TEST_F(KavrelIOMapEditingTest, NormalViewInputHandleMovesTheZoneThreshold) {
    MakeZoneTwoCompress();
    DragFromTo(8, Row(-20), Row(-25));
    // Boundary 2 slides 5 dB down zone 2's line (ratio 2); zone 1 keeps ratio 1 by moving every
    // lower output by one amount.
    ExpectLevels({-40, -30, -25, -10, 0}, {-37.5f, -27.5f, -22.5f, -15, 0});
}

TEST_F(KavrelIOMapEditingTest, MaxOutHandleTakesThePointerLevelPinnedAtZero) {
    Press(145, Row(0));
    ASSERT_EQ(map().GetDragKind(), KavrelIOMap::kOutputHandle);
    Drag(145, Row(-6));
    ExpectLevels({-40, -30, -20, -10, 0}, {-46, -36, -26, -16, -6});
    Drag(145, -40); // far above the map: 0 dB
    ExpectLevels({-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0});
    Release(145, -40);
}

TEST_F(KavrelIOMapEditingTest, AdvancedViewHandlesMoveOneLevelEach) {
    Advanced();
    DragFromTo(8, Row(-20), Row(-22));
    ExpectLevels({-40, -30, -22, -10, 0}, {-40, -30, -20, -10, 0});
    DragFromTo(145, Row(-10), Row(-13));
    ExpectLevels({-40, -30, -22, -10, 0}, {-40, -30, -20, -13, 0});
}

TEST_F(KavrelIOMapEditingTest, MiddleHandleWithoutLinksKeepsTheZoneRatio) {
    Advanced();
    MakeZoneTwoCompress();
    DragFromTo(77, Row(-20), Row(-18));
    // The input moves by the delta, the output by the delta over the ratio at the press.
    ExpectLevels({-40, -30, -18, -10, 0}, {-40, -30, -19, -15, 0});
    EXPECT_FLOAT_EQ(ws().GetZoneRatio(2), 2.0f);
}

TEST_F(KavrelIOMapEditingTest, MiddleHandleWithBothLinksShiftsEveryBoundary) {
    Advanced();
    ws().GetIOMapHandleLinkUpController()->SetValue(1);
    ws().GetIOMapHandleLinkDownController()->SetValue(1);
    Press(77, Row(-20));
    EXPECT_EQ(map().GetDragLinks(), KavrelIOMap::kLinkUp | KavrelIOMap::kLinkDown);
    Drag(77, Row(-22));
    ExpectLevels({-42, -32, -22, -12, -2}, {-42, -32, -22, -12, -2});
    Drag(77, Row(-100)); // as far as the lowest level's floor allows
    ExpectLevels({-80, -70, -60, -50, -40}, {-80, -70, -60, -50, -40});
    Release(77, Row(-100));
}

TEST_F(KavrelIOMapEditingTest, ModifiersLinkTheBoundariesAboveOrBelow) {
    struct Case {
        const char* name;
        bool control, shift;
        std::vector<float> in;
    };
    // Max In lowered to -5 dB first, so that the boundaries above can move up.
    const Case cases[] = {
        {"shift: link up", false, true, {-40, -30, -18, -8, -3}},
        {"ctrl: link down", true, false, {-38, -28, -18, -10, -5}},
        {"ctrl and shift read as neither", true, true, {-40, -30, -18, -10, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws().ResetTransferCurve(true);
        ws().SetZoneBoundary(4, false, -5.0f, true);
        Advanced();
        Hold(VK_CONTROL, c.control);
        Hold(VK_SHIFT, c.shift);
        DragFromTo(8, Row(-20), Row(-18));
        Hold(VK_CONTROL, false);
        Hold(VK_SHIFT, false);
        ExpectLevels(c.in, {-40, -30, -20, -10, 0});
    }
}

TEST_F(KavrelIOMapEditingTest, LinkButtonsWorkOnlyInTheAdvancedView) {
    ws().GetIOMapHandleLinkUpController()->SetValue(1);
    Hold(VK_SHIFT, true);
    Press(8, Row(-20));
    EXPECT_EQ(map().GetDragLinks(), 0);
    Release(8, Row(-20));
    Hold(VK_SHIFT, false);
    Advanced();
    Press(8, Row(-20));
    EXPECT_EQ(map().GetDragLinks(), KavrelIOMap::kLinkUp);
    Release(8, Row(-20));
}

TEST_F(KavrelIOMapEditingTest, EachDragStepAnnouncesTheCurveOnce) {
    Advanced();
    ws().GetIOMapHandleLinkUpController()->SetValue(1);
    ws().GetIOMapHandleLinkDownController()->SetValue(1);
    MessageLog log(static_cast<PluginServices*>(core.get())->GetMessagingServer(),
                   ws().GetMsgClassId(KavrelWorkspace::kMsgClass));
    Press(77, Row(-20));
    EXPECT_EQ(CurveAnnouncements(log), 0u);
    for (int step = 1; step <= 3; ++step) {
        Drag(77, Row(-20.0f - float(step)));
        EXPECT_EQ(CurveAnnouncements(log), std::size_t(step));
    }
    Release(77, Row(-23));
    EXPECT_EQ(CurveAnnouncements(log), 3u);
}

TEST_F(KavrelIOMapEditingTest, HostChangesAreDroppedWhileAHandleIsHeld) {
    Press(8, Row(-20));
    EXPECT_TRUE(ws().IsHandleDragging());
    EXPECT_FALSE(ws().SetMaxOutFromHost(-6.0f));
    EXPECT_FLOAT_EQ(ws().GetZoneBoundary(4, true), 0.0f);
    Drag(8, Row(-22));
    Release(8, Row(-22));
    EXPECT_FALSE(ws().IsHandleDragging());
    EXPECT_TRUE(ws().SetMaxOutFromHost(-6.0f));
    EXPECT_FLOAT_EQ(ws().GetZoneBoundary(4, true), -6.0f);
}

TEST_F(KavrelIOMapEditingTest, PressesOnBandsOrMissingHandlesChangeNothing) {
    const std::uint32_t version = ws().GetIOMapVersion();
    for (Point p : {Point{50, 130}, Point{145, Row(-20)}, Point{77, Row(-20)}, Point{50, 240}}) {
        Press(p.x, p.y);
        EXPECT_FALSE(map().IsDragging()) << p.x << "," << p.y;
        EXPECT_FALSE(ws().IsHandleDragging());
        EXPECT_EQ(root->GetCapture(), nullptr);
        Drag(p.x, p.y + 20);
        Release(p.x, p.y + 20);
    }
    EXPECT_EQ(ws().GetIOMapVersion(), version);
}

TEST_F(KavrelIOMapEditingTest, HoverShowsABoundaryUntilThePointerLeaves) {
    Hover(50, 130); // zone 1's band
    EXPECT_TRUE(map().IsHovering());
    EXPECT_EQ(map().GetShownBoundary(), 1);
    EXPECT_EQ(map().GetDragKind(), KavrelIOMap::kZoneBand);
    Hover(8, Row(-10));
    EXPECT_EQ(map().GetShownBoundary(), 3);
    EXPECT_EQ(map().GetLastHitBoundary(), 3);
    {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->UpdateHover(nullptr, Point{0, 0});
    }
    EXPECT_FALSE(map().IsHovering());
    EXPECT_EQ(map().GetShownBoundary(), -1);
}

TEST_F(KavrelIOMapEditingTest, MiddleHandleStopsShortOfItsNeighbours) {
    MakeZoneTwoCompress();
    Advanced();
    // Up: the input would pass boundary 3's less the spacing; held there, the output would pass
    // boundary 3's, so the output stops and the input follows along the ratio-2 line.
    map().MoveHandle(2, KavrelIOMap::kMiddleHandle, 0.0f);
    ExpectLevels({-40, -30, -10.1f, -10, 0}, {-40, -30, -15.05f, -15, 0});
    ws().ResetTransferCurve(true);
    MakeZoneTwoCompress();
    // Down on a ratio-2 zone: the input reaches boundary 1's plus the spacing first.
    map().MoveHandle(2, KavrelIOMap::kMiddleHandle, -60.0f);
    ExpectLevels({-40, -30, -29.95f, -10, 0}, {-40, -30, -24.975f, -15, 0});
}

TEST_F(KavrelIOMapEditingTest, ADragEndsWithItsWorkspaceOrItsEditor) {
    KavrelWorkspace& a = ws();
    Press(8, Row(-20));
    ASSERT_TRUE(a.IsHandleDragging());
    core->GetEditorCommon()->GetWorkspaceSelector()->SetValue(1);
    EXPECT_FALSE(a.IsHandleDragging());
    EXPECT_FALSE(map().IsDragging());
    EXPECT_EQ(map().GetWorkspace(), core->GetEditorCommon()->GetWorkspace(1));

    Press(8, Row(-20));
    KavrelWorkspace& b = ws();
    ASSERT_TRUE(b.IsHandleDragging());
    root->Close();
    EXPECT_FALSE(b.IsHandleDragging());
}

TEST_F(KavrelIOMapEditingTest, ViewSwitchedDuringADragKeepsTheLinksAndKeepFlagOfThePress) {
    struct Case {
        const char* name;
        bool controlShift;
        std::vector<float> out;
    };
    // Pressed in the advanced view, dragged after the host switched to the normal view: the
    // threshold moves; the keep flag taken at the press restores the gain at the first boundary
    // unless Ctrl and Shift were both held.
    const Case cases[] = {
        {"keep", false, {-40, -30, -25, -17.5f, -2.5f}},
        {"ctrl and shift: no keep", true, {-37.5f, -27.5f, -22.5f, -15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws().ResetTransferCurve(true);
        MakeZoneTwoCompress();
        Advanced();
        Hold(VK_CONTROL, c.controlShift);
        Hold(VK_SHIFT, c.controlShift);
        Press(8, Row(-20));
        Hold(VK_CONTROL, false);
        Hold(VK_SHIFT, false);
        EXPECT_EQ(map().GetDragLinks(), 0);
        ws().GetIOMapAdvancedViewController()->SetValue(0);
        Drag(8, Row(-25));
        Release(8, Row(-25));
        ExpectLevels({-40, -30, -25, -10, 0}, c.out);
    }
}
