// The error reporter, the error frame and the about frame in an editor of the about picture's
// size on the headless platform. PNGs of what the window shows go to the build tree.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AboutFrame.h"
#include "VSTFramework/Source/CoreFramework/Controls/ErrorFrame.h"

// Makes presses, message handlers and direct reports fail, and checks where the error appears: as
// an overlay in an open editor, or as a message box without one. SetUp opens and paints an editor
// whose content frame can be told to throw. Changes on screen come in two stages, first queued and
// then drawn by a flushing scope, an idle pass or PaintAll, so a test has to run one of these
// before it reads pixels. The about frame tests swap the content frame out and back in and compare
// the window with the picture resource.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

constexpr int kWidth = 632;
constexpr int kHeight = 419;

// A frame whose press fails as the test says.
class FailingFrame : public RecordingFrame {
public:
    using RecordingFrame::RecordingFrame;
    // The base records the press before the failure is thrown, so the log holds it either way. An
    // empty fail leaves the frame behaving like its base.
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override {
        RecordingFrame::MouseEvent(kind, x, y);
        if (kind == kMousePress && fail)
            fail();
    }
    std::function<void()> fail;
};

// Both factories are set before Open, because opening the root calls makeEditor, which also fills
// in content. The frame belongs to the tree below the root frame, so the fixture never deletes it.
class ErrorAndAboutFrameTest : public ::testing::Test, public EditorFixtureBase {
protected:
    ErrorAndAboutFrameTest() : EditorFixtureBase(kWidth, kHeight) {}

    void SetUp() override {
        UseHeadlessEditorPlatform();
        core.makeEditor = [this](PluginUIRoot* r) {
            content = new FailingFrame(r->GetRootFrame(), "content", 0, 0, kWidth, kHeight, 0, RGB(40, 90, 160), &log);
            return content;
        };
        core.makeAbout = [](PluginUIRoot* r, Frame* replaced) {
            return new AboutFrame(r->GetRootFrame(), replaced, r, 2200, Point{632, 419}, "1.0.2", Point{0, 0});
        };
        ASSERT_TRUE(root.Open());
        // Tests start from an editor that is already painted, so later pixel checks see only their
        // own changes.
        root.PaintAll();
    }
    void TearDown() override {
        root.Close();
        Win32TestReleaseTickCount();
    }

    // The next idle pass of the editor, inside its drawing scope as a binding runs it.
    void HostIdle() {
        PluginUIRoot::DrawingScope scope(&root, true);
        root.HostIdle();
    }
    // Opening a scope with true and closing it at once draws the frames that are queued.
    void Flush() { PluginUIRoot::DrawingScope scope(&root, true); }

    // Looks only at the front overlay; null means there is none or that it is of another type.
    ErrorFrame* ShownErrorFrame() {
        const auto& overlays = root.GetOverlayFrames();
        return overlays.empty() ? nullptr : dynamic_cast<ErrorFrame*>(overlays.front());
    }
    static std::string PngPath(const char* name) { return std::string(THRUMVANE_BINARY_DIR) + "/" + name; }
    // The pixel of a bitmap resource.
    static COLORREF PictureAt(std::uint16_t id, int x, int y) {
        // Loads the bitmap and reads all of its pixels for one lookup, which suits spot checks but
        // not scans of an area.
        OGWorld picture(id, nullptr);
        return TestingReadPixels(picture.GetDC()).At(x, y);
    }

    FailingFrame* content = nullptr;
};

// Dark pixels (text) within a window rectangle.
int DarkPixels(const TestingPixels& pixels, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = pixels.At(x, y);
            // Adds one for each pixel whose channels sum to less than 150. The editor's blue (40,
            // 90, 160) sums to 290 and is not counted; black text is.
            n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 150;
        }
    return n;
}

TEST_F(ErrorAndAboutFrameTest, AFailingPressShowsTheErrorFrameOverTheEditor) {
    content->fail = [] { throw std::bad_alloc(); };
    // The exception must not leave MouseDown: the root turns it into an error frame, with a title
    // for the failed action and a text for the kind of exception.
    root.MouseDown(300, 200);
    ErrorFrame* error = ShownErrorFrame();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetTitle(), "Cannot handle mouse click.");
    EXPECT_EQ(error->GetMessageText(), "There is insufficient memory available.");
    EXPECT_EQ(error->GetSeverity(), 2);
    // The frame is 260 by 100 and centred across the window: (632 - 260) / 2 = 186.
    EXPECT_EQ(error->GetWindowRect(), (Rect{186, 134, 446, 234}));
    EXPECT_TRUE(Win32TestMessageBoxes().empty());

    // Drawn by the next flushing scope, above the editor, which cannot draw over it.
    Flush();
    root.PaintAll();
    const TestingPixels pixels = root.window->Pixels();
    ASSERT_TRUE(TestingWritePng(pixels, PngPath("error-frame.png")));
    // Columns 185 and 446 are the first ones outside the frame, since its right edge is exclusive.
    EXPECT_EQ(pixels.At(185, 180), RGB(40, 90, 160));
    EXPECT_EQ(pixels.At(446, 180), RGB(40, 90, 160));
    // The warning and error picture where no text lies; text inside the text rectangle.
    EXPECT_EQ(pixels.At(186 + 1, 134 + 60), PictureAt(ErrorFrame::kErrorPicture, 1, 60));
    EXPECT_EQ(pixels.At(186 + 258, 134 + 2), PictureAt(ErrorFrame::kErrorPicture, 258, 2));
    EXPECT_GT(DarkPixels(pixels, Rect{186 + 37, 134 + 17, 186 + 255, 134 + 87}), 100);

    // The editor redrawing itself stays outside the overlay's area.
    {
        PluginUIRoot::DrawingScope scope(&root, false);
        // The content frame fills the whole window, so without the overlay's protection this
        // redraw would paint over the error.
        content->Redraw(nullptr, true);
    }
    EXPECT_EQ(root.window->Pixels().colours, pixels.colours);
}

TEST_F(ErrorAndAboutFrameTest, APressAnywhereDismissesTheErrorFrameAtTheNextIdleAndReachesNothingElse) {
    PluginUIRoot::ReportError(&core, "Unable to load settings.", "The file could not be read.", 0, 2);
    ErrorFrame* error = ShownErrorFrame();
    ASSERT_NE(error, nullptr);
    // Subscribed to the frame's own message class, so its end can be seen once the pointer is no
    // longer valid.
    MessageLog messages(core.GetMessagingServer(), error->GetMsgClassId());
    log.clear();
    // The point (5, 5) lies far outside the error frame, which still takes the press. The frame is
    // not deleted during its own press but stays until the idle pass.
    root.MouseDown(5, 5);
    root.MouseDown(6, 6); // a second press before the idle changes nothing
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ShownErrorFrame(), error);
    EXPECT_EQ(root.GetOverlayFrames().size(), 1u);

    HostIdle();
    EXPECT_EQ(ShownErrorFrame(), nullptr);
    EXPECT_EQ(messages.Codes().back(), kMsgClassDestroyed);
    EXPECT_TRUE(root.window->GetOverlays().empty());
    EXPECT_EQ(root.GetInvalidFrames(), (std::vector<Frame*>{root.GetRootFrame()}));
    HostIdle(); // repaints the editor beneath
    // This point lay under the error frame, so the editor's blue here shows that the area was
    // repainted.
    EXPECT_EQ(root.window->Pixels().At(300, 180), RGB(40, 90, 160));
    root.MouseDown(5, 5);
    EXPECT_EQ(log.back(), "press content 5,5");
}

TEST_F(ErrorAndAboutFrameTest, ErrorFrameTextsAndPictures) {
    struct Case {
        const char* title;
        const char* text;
        int severity;
        const char* shownTitle;
        std::uint16_t picture;
    };
    const Case cases[] = {
        {nullptr, "Details.", 2, "<unknown error>", ErrorFrame::kErrorPicture},
        {"Note", nullptr, 1, "Note", ErrorFrame::kInformationPicture},
        {"Careful", "", 0, "Careful", ErrorFrame::kErrorPicture},
    };
    for (const Case& c : cases) {
        PluginUIRoot::ReportError(&core, c.title, c.text, 0, c.severity);
        ErrorFrame* error = ShownErrorFrame();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetTitle(), c.shownTitle);
        EXPECT_EQ(error->GetMessageText(), c.text ? c.text : "");
        Flush();
        EXPECT_EQ(root.window->Pixels().At(186 + 1, 134 + 60), PictureAt(c.picture, 1, 60)) << c.shownTitle;
        // Deleting the frame takes it off the overlay list at once, so the next round finds its
        // own frame at the front.
        delete error;
        Flush();
    }
    // The two pictures differ where the test looks.
    EXPECT_NE(PictureAt(ErrorFrame::kInformationPicture, 1, 60), PictureAt(ErrorFrame::kErrorPicture, 1, 60));
}

TEST_F(ErrorAndAboutFrameTest, WithoutAnOpenEditorErrorsGoToTheMessageBox) {
    // TearDown closes the root again, so Close has to accept a root that is already closed.
    root.Close();
    PluginUIRoot::ReportError(&core, "Unable to save settings", "The selected file could not be opened or created.", 0,
                              2);
    PluginUIRoot::ReportError(nullptr, "An unknown error occurred.", "", 0, 1);
    const auto boxes = Win32TestMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Unable to save settings\n\nThe selected file could not be opened or created.\n\n");
    // The icon is only part of the type bits, so it is masked out before the comparison.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(boxes[1].text, "\nAn unknown error occurred.        \n\n");
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONINFORMATION);
    // Directly, an error frame refuses a core without an open editor.
    EXPECT_THROW((void)ErrorFrame(&core, "t", "m", 0, 2), AppFrame::BadParameter);
}

TEST_F(ErrorAndAboutFrameTest, AnErrorInTheIdlePassIsShownToo) {
    MessagingServer* server = core.GetMessagingServer();
    MsgClassId failing = server->CreateMsgClass('fail');
    server->Subscribe(
        failing,
        [](MsgSubscriptionId, MsgWord, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord) {
            // Throws for code 1 alone; the class also announces its destruction, and the
            // DestroyMsgClass call below must not set off the failure again.
            if (code == 1)
                throw std::runtime_error("handler");
        },
        0, 1);
    server->Enqueue(failing, 1, 0, nullptr, false);
    HostIdle();
    ErrorFrame* error = ShownErrorFrame();
    ASSERT_NE(error, nullptr);
    // An exception from the idle pass gets the general title and no text; the "handler" text it
    // carried is not shown.
    EXPECT_EQ(error->GetTitle(), "An unknown error occurred.");
    EXPECT_EQ(error->GetMessageText(), "");
    server->DestroyMsgClass(failing);
}

TEST_F(ErrorAndAboutFrameTest, TheAboutFrameReplacesTheContentFrameAndGivesItBack) {
    root.ShowAboutFrame();
    Frame* about = root.GetAboutFrame();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(root.GetContentFrame(), about);
    EXPECT_FALSE(content->IsVisible());
    EXPECT_EQ(about->GetSize(), (Point{kWidth, kHeight}));
    root.PaintAll();
    const TestingPixels pixels = root.window->Pixels();
    ASSERT_TRUE(TestingWritePng(pixels, PngPath("about-frame.png")));
    // The picture fills the frame; the version text ends at the right edge near the top.
    EXPECT_EQ(pixels.At(300, 300), PictureAt(2200, 300, 300));
    // Compares the top right corner with a top left corner of equal size, so the check does not
    // depend on the exact glyphs.
    EXPECT_GT(DarkPixels(pixels, Rect{kWidth - 30, 0, kWidth, 12}), DarkPixels(pixels, Rect{0, 0, 30, 12}));

    log.clear();
    root.MouseDown(300, 200);
    EXPECT_TRUE(log.empty()); // the press went to the about frame
    EXPECT_EQ(root.GetContentFrame(), content);
    EXPECT_TRUE(content->IsVisible());
    EXPECT_FALSE(about->IsVisible());
    root.PaintAll();
    EXPECT_EQ(root.window->Pixels().At(300, 300), RGB(40, 90, 160));

    root.ShowAboutFrame();
    // The same address comes back, so the about frame was only hidden by the press and is shown
    // again, not rebuilt.
    EXPECT_EQ(root.GetAboutFrame(), about);
    EXPECT_EQ(root.GetContentFrame(), about);
}

TEST_F(ErrorAndAboutFrameTest, TheAboutPictureIsCentredOnBlackInALargerFrame) {
    // A second editor of 652 by 429, open beside the fixture's own. The 632 by 419 picture leaves
    // margins of (652 - 632) / 2 = 10 at the sides and (429 - 419) / 2 = 5 above and below.
    struct Bigger : EditorFixtureBase {
        Bigger() : EditorFixtureBase(kWidth + 20, kHeight + 10) {}
    } editor;
    editor.core.makeEditor = [](PluginUIRoot* r) {
        return new RecordingFrame(r->GetRootFrame(), "content", 0, 0, kWidth + 20, kHeight + 10, 0, RGB(1, 2, 3),
                                  nullptr);
    };
    editor.core.makeAbout = [](PluginUIRoot* r, Frame* replaced) {
        return new AboutFrame(r->GetRootFrame(), replaced, r, 2200, Point{632, 419}, nullptr, Point{0, 0});
    };
    ASSERT_TRUE(editor.root.Open());
    editor.root.ShowAboutFrame();
    editor.root.PaintAll();
    const TestingPixels pixels = editor.root.window->Pixels();
    EXPECT_EQ(pixels.At(5, 200), RGB(0, 0, 0));
    EXPECT_EQ(pixels.At(kWidth + 15, 200), RGB(0, 0, 0));
    EXPECT_EQ(pixels.At(300, 2), RGB(0, 0, 0));
    EXPECT_EQ(pixels.At(10 + 300, 5 + 300), PictureAt(2200, 300, 300));
}

} // namespace
