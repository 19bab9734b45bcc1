// The frame tree in an open editor on the headless platform: drawing into the window and through
// the back buffer, hit testing, mouse dispatch and capture, layout, visibility, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/VSTFramework/Support/EditorFixture.h"

// Builds small trees of coloured recording frames in an open editor and checks what they draw,
// which of them gets the mouse and what they announce. Each frame writes its draws and mouse
// events to a shared log in its own local coordinates, while window rectangles and presses on the
// root use window coordinates. Adding frames and opening scopes can leave entries behind, so tests
// clear the log just before the step they examine. Drawing happens at once only inside a drawing
// scope; elsewhere a redraw is queued.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;

// The content frame covers the whole window and is the parent that most trees here hang from. It
// is made by the factory during Open, so content is valid only after SetUp.
class FrameTreeTest : public ::testing::Test, public EditorFixtureBase {
protected:
    FrameTreeTest() : EditorFixtureBase(kWidth, kHeight) {}

    void SetUp() override {
        UseHeadlessEditorPlatform();
        core.makeEditor = [this](PluginUIRoot* r) {
            content = new RecordingFrame(r->GetRootFrame(), "content", 0, 0, kWidth, kHeight, contentFlags,
                                         RGB(200, 200, 200), &log);
            return content;
        };
        ASSERT_TRUE(root.Open());
    }
    void TearDown() override {
        root.Close();
        Win32TestReleaseTickCount();
    }

    // The new frame belongs to its parent and is deleted with it; the returned pointer is only for
    // access. A test may delete a frame earlier, which also takes it out of its parent.
    RecordingFrame* Add(Frame* parent, const char* name, int x, int y, int w, int h, std::uint32_t flags = 0,
                        COLORREF colour = RGB(0, 0, 255)) {
        return new RecordingFrame(parent, name, x, y, w, h, flags, colour, &log);
    }
    MessagingServer* Server() { return core.GetMessagingServer(); }

    std::uint32_t contentFlags = 0;
    RecordingFrame* content = nullptr;
};

// The same tree, every frame drawn straight or buffered (with offscreen drawing allowed or not).
struct DrawCase {
    std::uint32_t flags;
    bool disableOffscreen;
};

class FrameDrawingTest : public ::testing::TestWithParam<DrawCase> {
protected:
    void SetUp() override { UseHeadlessEditorPlatform(); }
    void TearDown() override { Win32TestReleaseTickCount(); }
};

// Builds a separate editor for the case, paints it once and returns a copy of the window's pixels,
// which outlives the editor.
TestingPixels DrawTree(const DrawCase& c) {
    EditorFixtureBase editor(kWidth, kHeight);
    // Has to be set before Open, because a frame settles whether it is buffered when it is
    // created.
    editor.root.disableOffscreen = c.disableOffscreen;
    editor.core.makeEditor = [&](PluginUIRoot* r) {
        auto* top = new RecordingFrame(r->GetRootFrame(), "content", 0, 0, kWidth, kHeight, c.flags, RGB(200, 200, 200),
                                       nullptr);
        // In window coordinates the panel covers 10 to 70 across and 10 to 50 down, a starts at
        // (15, 15), b at (25, 25) and c at (60, 40).
        auto* panel = new RecordingFrame(top, "panel", 10, 10, 60, 40, c.flags, RGB(0, 0, 255), nullptr);
        // Overlapping siblings: the later one lies on top.
        new RecordingFrame(panel, "a", 5, 5, 20, 20, c.flags, RGB(255, 0, 0), nullptr);
        new RecordingFrame(panel, "b", 15, 15, 20, 20, c.flags, RGB(0, 255, 0), nullptr);
        // Reaches beyond its parent: cut at the parent's edge.
        new RecordingFrame(panel, "c", 50, 30, 30, 30, c.flags, RGB(255, 255, 0), nullptr);
        return top;
    };
    // An ASSERT would not compile here, as it returns without a value from a function that must
    // return pixels.
    EXPECT_TRUE(editor.root.Open());
    editor.root.PaintAll();
    return editor.root.window->Pixels();
}

TEST_P(FrameDrawingTest, GivesTheSamePixelsAsDrawingStraightIntoTheWindow) {
    const TestingPixels straight = DrawTree({0, false});
    const TestingPixels pixels = DrawTree(GetParam());
    ASSERT_EQ(pixels.width, kWidth);
    // Equality alone would also hold if both pictures were wrong in the same way, so the points
    // below pin down the layout itself.
    EXPECT_EQ(pixels.colours, straight.colours);
    // Each frame at its window position, children over parents, later siblings over earlier ones.
    EXPECT_EQ(pixels.At(0, 0), RGB(200, 200, 200));
    EXPECT_EQ(pixels.At(11, 11), RGB(0, 0, 0)); // panel's mark at its local (1, 1)
    EXPECT_EQ(pixels.At(16, 16), RGB(0, 0, 0)); // a's mark
    EXPECT_EQ(pixels.At(20, 20), RGB(255, 0, 0));
    // The point (32, 32) lies in a, which ends at 35, and in b, which starts at 25, so it shows
    // which one is on top.
    EXPECT_EQ(pixels.At(32, 32), RGB(0, 255, 0)); // b over a
    EXPECT_EQ(pixels.At(65, 45), RGB(255, 255, 0));
    // The panel ends at 10 + 60 = 70, exclusive, so column 70 already shows the content frame
    // although c would reach to 90.
    EXPECT_EQ(pixels.At(70, 45), RGB(200, 200, 200)); // c cut at the panel's right edge
    EXPECT_EQ(pixels.At(65, 50), RGB(200, 200, 200)); // and at its bottom
}

// The cases are: buffering allowed, buffering turned off by the root, and buffering kept in spite
// of that by kAlwaysBuffered.
INSTANTIATE_TEST_SUITE_P(Buffering, FrameDrawingTest,
                         ::testing::Values(DrawCase{Frame::kBuffered, false}, DrawCase{Frame::kBuffered, true},
                                           DrawCase{Frame::kBuffered | Frame::kAlwaysBuffered, true}));

TEST_F(FrameTreeTest, BufferedFramesUseTheBackBufferUnlessTheRootDisablesIt) {
    auto* buffered = Add(content, "buffered", 0, 0, 30, 20, Frame::kBuffered);
    // Creating a buffered frame is enough to create the back buffer; nothing has been painted yet.
    ASSERT_NE(root.GetOffscreen(), nullptr);
    Rect back;
    root.GetOffscreen()->GetBounds(back);
    EXPECT_EQ(back, (Rect{0, 0, 30, 20}));
    // Grows with a larger buffered frame, never shrinks.
    buffered->SetSize(50, 10, false);
    root.GetOffscreen()->GetBounds(back);
    // Width and height grow separately: after 30 by 20 and 50 by 10 the buffer is 50 by 20, which
    // no single frame asked for.
    EXPECT_EQ(back, (Rect{0, 0, 50, 20}));
    Add(content, "small", 0, 0, 5, 5, Frame::kBuffered);
    root.GetOffscreen()->GetBounds(back);
    EXPECT_EQ(back, (Rect{0, 0, 50, 20}));

    root.disableOffscreen = true;
    // The flag is already gone when the constructor returns, so the setting acts at creation and
    // not at the first draw.
    EXPECT_FALSE(Add(content, "direct", 0, 0, 5, 5, Frame::kBuffered)->GetFlags() & Frame::kBuffered);
    EXPECT_TRUE(Add(content, "kept", 0, 0, 5, 5, Frame::kBuffered | Frame::kAlwaysBuffered)->GetFlags() &
                Frame::kBuffered);
}

TEST_F(FrameTreeTest, FramesDrawnThroughTheirParentRedrawTheParentsArea) {
    auto* child = Add(content, "child", 20, 10, 10, 10, Frame::kDrawnByParent);
    log.clear();
    PluginUIRoot::DrawingScope scope(&root, false);
    child->Redraw(nullptr, true);
    // The parent draws first, limited to the child's rectangle in the parent's coordinates; the
    // child follows with its own area, counted from 0.
    EXPECT_EQ(log, (std::vector<std::string>{"draw content 20,10,30,20", "draw child 0,0,10,10"}));
}

TEST_F(FrameTreeTest, HitTestingSkipsEdgesAndHiddenFramesAndPrefersTheFirstSibling) {
    auto* first = Add(content, "first", 10, 10, 20, 20);
    auto* second = Add(content, "second", 20, 20, 20, 20);
    Frame* rootFrame = root.GetRootFrame();
    // The left column and top row of a frame belong to what lies beneath.
    EXPECT_EQ(rootFrame->FindFrameAt({10, 15}, true), content);
    EXPECT_EQ(rootFrame->FindFrameAt({15, 10}, true), content);
    EXPECT_EQ(rootFrame->FindFrameAt({11, 11}, true), first);
    // Both frames contain (25, 25). The first sibling gets the hit although the later one is
    // painted on top, so hit order and paint order run in opposite directions.
    EXPECT_EQ(rootFrame->FindFrameAt({25, 25}, true), first);
    EXPECT_EQ(rootFrame->FindFrameAt({35, 35}, true), second);
    first->SetVisible(false, false);
    EXPECT_EQ(rootFrame->FindFrameAt({25, 25}, true), second);
}

TEST_F(FrameTreeTest, PressesReachTheDeepestVisibleFrameOrTheOverlayFrame) {
    auto* panel = Add(content, "panel", 10, 10, 60, 40);
    auto* button = Add(panel, "button", 5, 5, 10, 10);
    MessageLog messages(Server(), button->GetMsgClassId());
    log.clear();
    root.MouseDown(18, 19);
    // The button's window origin is 10 + 5 = 15 both ways, so the press at (18, 19) arrives as (3,
    // 4). The enter event comes before the press because the pointer had not been over the button.
    EXPECT_EQ(log, (std::vector<std::string>{"enter button 3,4", "press button 3,4"}));
    // Stops the test if a message is absent, since the next line reads the second entry.
    ASSERT_EQ(messages.Codes(), (std::vector<MsgCode>{2, 0}));
    EXPECT_EQ(messages.entries[1].point, (Point{3, 4}));

    // An overlay takes every press, wherever it lands.
    auto* overlay = Add(content, "overlay", 80, 50, 20, 20, Frame::kOverlayLevel2);
    ASSERT_EQ(root.GetOverlayFrames(), (std::vector<Frame*>{overlay}));
    log.clear();
    root.MouseDown(18, 19);
    // The press lies outside the overlay at (80, 50), so its local point is negative: 18 - 80 =
    // -62 and 19 - 50 = -31. The frame hovered before is told to leave first.
    EXPECT_EQ(log, (std::vector<std::string>{"leave button -1,-1", "enter overlay -62,-31", "press overlay -62,-31"}));
    // Its area is kept out of everything else's drawing.
    ASSERT_EQ(root.window->GetOverlays().size(), 1u);
    EXPECT_EQ(root.window->GetOverlays()[0].rect, (Rect{80, 50, 100, 70}));
    EXPECT_EQ(root.window->GetOverlays()[0].z, 2);
    // Deleting the frame must clear both records of it, the root's list that routes presses and
    // the window's list that limits drawing.
    delete overlay;
    EXPECT_TRUE(root.GetOverlayFrames().empty());
    EXPECT_TRUE(root.window->GetOverlays().empty());
}

TEST_F(FrameTreeTest, NoFrameDrawsOverAnOverlayFrameStraightOrBuffered) {
    // Created first, the overlay would lie beneath its siblings by the usual order, so only its
    // overlay flag keeps it on top.
    auto* overlay = Add(content, "overlay", 40, 20, 30, 30, Frame::kOverlayLevel2, RGB(255, 0, 255));
    auto* straight = Add(content, "straight", 30, 10, 30, 30, 0, RGB(0, 255, 0));
    auto* buffered = Add(content, "buffered", 50, 30, 30, 30, Frame::kBuffered, RGB(0, 0, 255));
    root.PaintAll();
    const TestingPixels before = root.window->Pixels();
    // The point (55, 35) lies in all three frames and has to show the overlay's colour.
    ASSERT_EQ(before.At(55, 35), RGB(255, 0, 255));
    {
        PluginUIRoot::DrawingScope scope(&root, false);
        straight->Redraw(nullptr, true);
        buffered->Redraw(nullptr, true);
    }
    const TestingPixels after = root.window->Pixels();
    EXPECT_EQ(after.colours, before.colours);
    // These two points each lie in one sibling only and show that the siblings were drawn outside
    // the overlay.
    EXPECT_EQ(after.At(35, 15), RGB(0, 255, 0));
    EXPECT_EQ(after.At(75, 55), RGB(0, 0, 255));
    // The overlay itself draws over everything below it.
    {
        PluginUIRoot::DrawingScope scope(&root, false);
        overlay->Redraw(nullptr, true);
    }
    EXPECT_EQ(root.window->Pixels().At(45, 25), RGB(255, 0, 255));
}

TEST_F(FrameTreeTest, CaptureDeliversDragsAndTheRelease) {
    auto* knob = Add(content, "knob", 30, 20, 20, 20);
    knob->capturesOnPress = true;
    log.clear();
    root.MouseDown(35, 25);
    EXPECT_EQ(root.GetCapture(), knob);
    EXPECT_EQ(root.window->capturer, &root);
    // Drags land on the capturing frame wherever the pointer is.
    root.CaptureMouseMoved({100, 5});
    root.CaptureMouseUp({101, 6});
    EXPECT_EQ(
        log, (std::vector<std::string>{"enter knob 5,5", "press knob 5,5", "move knob 70,-15", "release knob 71,-14"}));
    EXPECT_EQ(root.GetCapture(), nullptr);
    EXPECT_EQ(root.window->captureReleases, 1);
    // The hook runs twice, once when the capture starts and once when it ends, and names the frame
    // both times.
    ASSERT_EQ(root.captureHooks.size(), 2u);
    EXPECT_TRUE(root.captureHooks[0].started);
    EXPECT_FALSE(root.captureHooks[1].started);
    EXPECT_EQ(root.captureHooks[1].frame, knob);

    // A capture left over from a press that never saw its release is released by the next press.
    knob->capturesOnPress = false;
    // Setting the capture directly stands for a press whose release never arrived.
    root.SetCapture(knob);
    log.clear();
    root.MouseDown(5, 5);
    // The old capture gets its release before the new press is handled, at the local point (0, 0)
    // and not at the pointer.
    EXPECT_EQ(log.front(), "release knob 0,0");
    EXPECT_EQ(root.GetCapture(), nullptr);
}

TEST_F(FrameTreeTest, FramesAnnounceTheirDestructionAndLetGoOfTheRoot) {
    auto* panel = Add(content, "panel", 10, 10, 60, 40);
    auto* knob = Add(panel, "knob", 5, 5, 10, 10);
    MessageLog panelMessages(Server(), panel->GetMsgClassId());
    MessageLog knobMessages(Server(), knob->GetMsgClassId());
    root.MouseDown(17, 17); // knob becomes the hover frame
    ASSERT_EQ(root.GetHoverFrame(), knob);
    root.SetCapture(knob);
    // Drops the record of the capture's start, so the one entry checked below comes from the
    // deletion.
    root.captureHooks.clear();
    {
        PluginUIRoot::DrawingScope scope(&root, true); // empties the redraw queue
    }
    delete panel;
    // The frame hears of its end first, then the class itself goes; children go with the parent.
    ASSERT_EQ(panelMessages.Codes(), (std::vector<MsgCode>{6, kMsgClassDestroyed}));
    // The message carries the frame's address as a plain number. The panel is already deleted
    // here, so the pointer may be compared but not followed.
    EXPECT_EQ(panelMessages.entries[0].b, reinterpret_cast<MsgWord>(panel));
    EXPECT_EQ(knobMessages.Codes().back(), kMsgClassDestroyed);
    // The press above already sent the knob messages of its own, so only the last two codes are
    // compared.
    EXPECT_EQ(knobMessages.Codes()[knobMessages.Codes().size() - 2], 6u);
    // The capture ends through the hook, the hover frame is forgotten, the parent is repainted.
    ASSERT_EQ(root.captureHooks.size(), 1u);
    EXPECT_FALSE(root.captureHooks[0].started);
    EXPECT_EQ(root.GetCapture(), nullptr);
    EXPECT_EQ(root.GetHoverFrame(), nullptr);
    // The deleted frames are not in the queue; their nearest surviving parent is queued to repaint
    // the area.
    EXPECT_EQ(root.GetInvalidFrames(), (std::vector<Frame*>{content}));
    EXPECT_TRUE(content->GetChildren().empty());
}

TEST_F(FrameTreeTest, RedrawOutsideADrawingScopeOnlyQueuesAndTheQueueKeepsTheTopmostFrames) {
    auto* panel = Add(content, "panel", 10, 10, 60, 40);
    auto* knob = Add(panel, "knob", 5, 5, 10, 10);
    { PluginUIRoot::DrawingScope scope(&root, true); }
    log.clear();
    knob->Redraw(nullptr, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root.GetInvalidFrames(), (std::vector<Frame*>{knob}));
    panel->Invalidate(); // covers its queued child
    // A queued parent replaces its queued child, because drawing the parent also draws the child.
    // Keeping both would draw the knob twice.
    EXPECT_EQ(root.GetInvalidFrames(), (std::vector<Frame*>{panel}));
    knob->Invalidate(); // already covered
    EXPECT_EQ(root.GetInvalidFrames(), (std::vector<Frame*>{panel}));
    { PluginUIRoot::DrawingScope scope(&root, true); }
    EXPECT_EQ(log, (std::vector<std::string>{"draw panel 0,0,60,40", "draw knob 0,0,10,10"}));
    EXPECT_TRUE(root.GetInvalidFrames().empty());
}

TEST_F(FrameTreeTest, AnchoredChildrenFollowTheParentsEdges) {
    auto* panel = Add(content, "panel", 10, 10, 60, 40);
    auto* stretched = Add(panel, "stretched", 5, 5, 50, 10, Frame::kAnchorLeft | Frame::kAnchorRight);
    auto* right = Add(panel, "right", 40, 20, 10, 10, Frame::kAnchorRight | Frame::kAnchorBottom);
    auto* free = Add(panel, "free", 20, 20, 10, 10);
    // Anchored edges keep their margins. The stretched child has 5 on each side, so its width
    // becomes 100 - 5 - 5 = 90. The right child keeps 10 to the right and bottom edges, so it
    // moves to (100 - 10 - 10, 60 - 10 - 10) = (80, 40).
    panel->SetSize(100, 60, false);
    EXPECT_EQ(stretched->GetPosition(), (Point{5, 5}));
    EXPECT_EQ(stretched->GetSize(), (Point{90, 10}));
    EXPECT_EQ(right->GetPosition(), (Point{80, 40}));
    EXPECT_EQ(right->GetSize(), (Point{10, 10}));
    EXPECT_EQ(right->GetWindowRect(), (Rect{90, 50, 100, 60}));
    // Without anchors a child keeps its position from the parent's top left corner.
    EXPECT_EQ(free->GetPosition(), (Point{20, 20}));
    // Margins are kept across several resizes.
    panel->SetSize(70, 40, false);
    // Shrinking works from the same margins: 70 - 10 = 60 wide, and the right child goes to (50,
    // 20), so no error builds up from the earlier resize.
    EXPECT_EQ(stretched->GetSize(), (Point{60, 10}));
    EXPECT_EQ(right->GetPosition(), (Point{50, 20}));
}

TEST_F(FrameTreeTest, ChildOffsetMovesLaterChildren) {
    // The offset is added to the position a child is created with: 70 - 60 = 10.
    content->SetChildOffset({0, -60});
    auto* child = Add(content, "child", 10, 70, 5, 5);
    EXPECT_EQ(child->GetPosition(), (Point{10, 10}));
}

TEST_F(FrameTreeTest, DisabledFramesOnlyReportPressesAndStillTrackHovering) {
    auto* knob = Add(content, "knob", 10, 10, 20, 20);
    knob->SetHoverHelp(7, false);
    MessageLog messages(Server(), knob->GetMsgClassId());
    knob->SetEnabled(false);
    log.clear();
    // Events go straight to the frame, past hit testing, so the test covers only what a disabled
    // frame does with each kind.
    for (int kind : {Frame::kMouseEnter, Frame::kMouseMove, Frame::kMousePress, Frame::kMouseRelease})
        knob->DispatchMouseEvent(kind, {3, 4});
    EXPECT_TRUE(knob->IsHovered());
    knob->DispatchMouseEvent(Frame::kMouseLeave, {3, 4});
    EXPECT_FALSE(knob->IsHovered());
    EXPECT_TRUE(log.empty());
    // Of all the events sent, only the press leaves a message, with code 5 in place of the press
    // code 0 of an enabled frame.
    ASSERT_EQ(messages.Codes(), (std::vector<MsgCode>{5}));
    EXPECT_EQ(messages.entries[0].point, (Point{3, 4}));

    // Enabled, the hover help comes and goes with the mouse.
    knob->SetEnabled(true);
    // Clears what the earlier events may have recorded, so only the enabled frame's enter and
    // leave are compared.
    root.window->hoverHelp.clear();
    knob->DispatchMouseEvent(Frame::kMouseEnter, {3, 4});
    knob->DispatchMouseEvent(Frame::kMouseLeave, {3, 4});
    EXPECT_EQ(root.window->hoverHelp, (std::vector<std::string>{"show 7", "hide"}));
}

TEST_F(FrameTreeTest, FramesUnderAHiddenParentAreNotShown) {
    auto* panel = Add(content, "panel", 10, 10, 60, 40);
    auto* overlay = Add(panel, "overlay", 5, 5, 10, 10, Frame::kOverlayLevel1);
    EXPECT_EQ(root.window->GetOverlays().size(), 1u);
    panel->SetVisible(false, false);
    // IsShown takes the ancestors into account, while IsVisible reports the frame's own setting,
    // which hiding the panel leaves alone.
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_TRUE(root.window->GetOverlays().empty());
    EXPECT_TRUE(root.GetOverlayFrames().empty());
    log.clear();
    // A scope is open, so a redraw that was accepted would draw at once; the empty log therefore
    // means it was refused, not queued.
    PluginUIRoot::DrawingScope scope(&root, false);
    overlay->Redraw(nullptr, true);
    EXPECT_TRUE(log.empty());
    panel->SetVisible(true, false);
    // Showing the panel registers the overlay again, without any call on the overlay itself.
    EXPECT_EQ(root.window->GetOverlays().size(), 1u);
    EXPECT_EQ(root.GetOverlayFrames(), (std::vector<Frame*>{overlay}));
}

TEST_F(FrameTreeTest, MovingAFrameMovesItsDescendantsWindowRectangles) {
    auto* panel = Add(content, "panel", 10, 10, 60, 40);
    auto* knob = Add(panel, "knob", 5, 5, 10, 10);
    panel->SetPosition(30, 20);
    // The knob's window position is the sum along the tree: 30 + 5 = 35 and 20 + 5 = 25. The two
    // conversions below undo each other from that origin.
    EXPECT_EQ(knob->GetWindowRect(), (Rect{35, 25, 45, 35}));
    EXPECT_EQ(knob->LocalToWindow(1, 2), (Point{36, 27}));
    EXPECT_EQ(knob->WindowToLocal(36, 27), (Point{1, 2}));
    // Only the part inside every ancestor is drawable.
    panel->SetPosition(110, 75);
    // The window is 120 by 80, so a panel at (110, 75) has 10 by 5 left inside it, given in the
    // panel's own coordinates.
    EXPECT_EQ(panel->GetVisibleRect(), (Rect{0, 0, 10, 5}));
    // The knob now starts at y = 75 + 5 = 80, exactly on the exclusive bottom edge, so no part of
    // it remains.
    EXPECT_TRUE(knob->GetVisibleRect().IsEmpty());
}

} // namespace
