// The editor root on the headless platform: opening and closing, painting, the idle passes and
// their order, double clicks, the drawing scope, the picture cache and failed opens.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PictureRef.h"

// Sits outside the unnamed namespace below because code in other translation units has to link
// against it.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 60;

class PluginUIRootTest : public ::testing::Test, public EditorFixtureBase {
protected:
    PluginUIRootTest() : EditorFixtureBase(kWidth, kHeight) {}

    void SetUp() override {
        UseHeadlessEditorPlatform();
        core.makeEditor = [this](PluginUIRoot* r) {
            content = new RecordingFrame(r->GetRootFrame(), "content", 0, 0, kWidth, kHeight, 0, RGB(9, 99, 199), &log);
            return content;
        };
    }
    void TearDown() override {
        root.Close();
        Win32TestReleaseTickCount();
    }

    RecordingFrame* content = nullptr;
};

TEST_F(PluginUIRootTest, OpenBuildsTheTreeAndCloseTakesItDown) {
    ASSERT_TRUE(root.Open());
    EXPECT_TRUE(root.IsOpen());
    EXPECT_EQ(core.GetEditor(), &root);
    Frame* rootFrame = root.GetRootFrame();
    ASSERT_NE(rootFrame, nullptr);
    EXPECT_EQ(rootFrame->GetTag(), PluginUIRoot::kRootFrameTag);
    EXPECT_EQ(rootFrame->GetSize(), (Point{kWidth, kHeight}));
    EXPECT_EQ(root.GetContentFrame(), content);
    EXPECT_TRUE(content->IsShown());
    EXPECT_TRUE(content->IsActive());
    EXPECT_TRUE(root.GetInvalidFrames().empty());
    EXPECT_FALSE(core.IsInternalChange()); // raised only while the editor was built
    EXPECT_TRUE(root.Open());              // already open

    // Subscribed before Close so that it hears the whole teardown. Close destroys the frame's
    // message class while this log is in scope, and the log's release hook then clears its
    // subscription, so its destructor does not unsubscribe from a class that is gone.
    MessageLog messages(core.GetMessagingServer(), content->GetMsgClassId());
    root.Close();
    EXPECT_FALSE(root.IsOpen());
    EXPECT_EQ(core.GetEditor(), nullptr);
    EXPECT_EQ(root.GetRootFrame(), nullptr);
    EXPECT_EQ(root.GetContentFrame(), nullptr);
    EXPECT_EQ(root.window, nullptr);
    // Code 6 has to arrive while the class still exists, and the class's own destruction notice
    // comes last.
    EXPECT_EQ(messages.Codes(), (std::vector<MsgCode>{6, kMsgClassDestroyed}));
    // And again.
    ASSERT_TRUE(root.Open());
    EXPECT_NE(root.window, nullptr);
}

TEST_F(PluginUIRootTest, PaintDrawsOnlyWhileOpenAndInsideADrawingScope) {
    // Opens a drawing scope on a closed root, which must be tolerated and must not count as a
    // first paint.
    root.PaintAll();
    EXPECT_FALSE(root.HasPainted());
    ASSERT_TRUE(root.Open());
    root.Paint(nullptr); // no scope: only queued
    EXPECT_TRUE(log.empty());
    root.PaintAll();
    EXPECT_TRUE(root.HasPainted());
    // The point lies well away from the black mark RecordingFrame puts near its origin, so it
    // shows the fill colour.
    EXPECT_EQ(root.window->Pixels().At(50, 30), RGB(9, 99, 199));
    log.clear();
    const Rect area{10, 20, 30, 40};
    {
        // This scope does not flush, so the log holds just the one explicit Paint. The content
        // frame starts at 0,0, which is why the area arrives with its numbers unchanged.
        PluginUIRoot::DrawingScope scope(&root, false);
        root.Paint(&area);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"draw content 10,20,30,40"}));
}

TEST_F(PluginUIRootTest, DrawingScopesNestAndFlushTheQueueInOrder) {
    ASSERT_TRUE(root.Open());
    auto* a = new RecordingFrame(content, "a", 0, 0, 10, 10, 0, RGB(1, 2, 3), &log);
    auto* b = new RecordingFrame(content, "b", 20, 0, 10, 10, 0, RGB(1, 2, 3), &log);
    // New frames queue themselves for drawing in the order they were made, without any Invalidate
    // call here.
    EXPECT_EQ(root.GetInvalidFrames(), (std::vector<Frame*>{a, b}));
    {
        PluginUIRoot::DrawingScope outer(&root, false);
        EXPECT_TRUE(root.IsDrawing());
        EXPECT_TRUE(log.empty());
        {
            // The flush happens as the inner scope opens, not as it closes, since the log is
            // checked while it is alive. Each area is in the frame's own coordinates: b sits at
            // 20,0 but is drawn with 0,0,10,10.
            PluginUIRoot::DrawingScope inner(&root, true);
            EXPECT_EQ(log, (std::vector<std::string>{"draw a 0,0,10,10", "draw b 0,0,10,10"}));
        }
        EXPECT_TRUE(root.IsDrawing());
    }
    EXPECT_FALSE(root.IsDrawing());
    EXPECT_TRUE(root.GetInvalidFrames().empty());
}

// What the timer and message steps of the idle passes leave in one shared list.
class IdleWitness : public TimerClient<IdleWitness> {
public:
    // Listens on a message class of its own and starts a periodic timer with period 0, which is
    // due again on each timer pass even though the tick counter stands still. The object's address
    // serves as the subscription target, so the witness must not move while subscribed.
    IdleWitness(PluginCore& core, std::vector<std::string>& log)
        : TimerClient<IdleWitness>(&core, this), mServer(core.GetMessagingServer()), mLog(log) {
        mClass = mServer->CreateMsgClass('idle');
        mServer->Subscribe(mClass, &IdleWitness::Hear, reinterpret_cast<MsgWord>(this), 1);
        StartTimer(kTimerPeriodic, 0, &IdleWitness::OnTimer, 1);
    }
    ~IdleWitness() override { mServer->DestroyMsgClass(mClass); }
    void Queue() { mServer->Enqueue(mClass, 'tick', 0, nullptr, false); }

private:
    static void Hear(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord) {
        // Other codes on the class are ignored, so the notice sent when the destructor takes the
        // class down leaves no entry in the log.
        if (code == 'tick')
            reinterpret_cast<IdleWitness*>(target)->mLog.push_back("message");
    }
    void OnTimer() { mLog.push_back("timer"); }
    MessagingServer* mServer;
    MsgClassId mClass;
    std::vector<std::string>& mLog;
};

TEST_F(PluginUIRootTest, HostIdleWaitsForTheFirstPaintThenSyncsHoversTicksAndDelivers) {
    ASSERT_TRUE(root.Open());
    core.onSync = [this] { log.push_back("sync"); };
    IdleWitness witness(core, log);
    // The changed value waits until an idle pass syncs it to the controls, which is what makes
    // onSync write "sync" below.
    core.SetParameterValueByIndex(0, 3.0f);
    witness.Queue();
    root.window->mouse = Point{40, 30};
    log.clear();
    // Everything is pending by now: a parameter, a message, a due timer and a mouse over the
    // content. The pass must still do nothing, because the root has not painted yet.
    root.HostIdle();
    EXPECT_TRUE(log.empty());

    root.PaintAll();
    // Removes the draw entry of the first paint, so the next comparison sees the idle steps alone.
    log.clear();
    root.HostIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"sync", "enter content 40,30", "timer", "message"}));

    // Idle alone runs only the timers and the queue.
    witness.Queue();
    // Left pending on purpose: if Idle also synced parameters, a "sync" entry would turn up ahead
    // of the timer.
    core.SetParameterValueByIndex(0, 4.0f);
    root.window->mouse = Point{41, 30};
    log.clear();
    root.Idle();
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "message"}));
}

TEST_F(PluginUIRootTest, HoverTrackingSendsMovesOnlyToFramesThatAskForThem) {
    ASSERT_TRUE(root.Open());
    auto* mover = new RecordingFrame(content, "mover", 10, 10, 20, 20, Frame::kWantsHoverMoves, RGB(1, 2, 3), &log);
    root.PaintAll();
    log.clear();
    // The first point enters content. 51,40 stays inside it and is not reported, because content
    // lacks kWantsHoverMoves. 15,15 leaves content, with -1,-1 as the position, and enters mover
    // at 15-10, 15-10 = 5,5. 16,15 is then a move to 6,5.
    for (Point p : {Point{50, 40}, Point{51, 40}, Point{51, 40}, Point{15, 15}, Point{16, 15}}) {
        root.window->mouse = p;
        root.HostIdle();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"enter content 50,40", "leave content -1,-1", "enter mover 5,5",
                                             "move mover 6,5"}));
    EXPECT_EQ(root.GetHoverFrame(), mover);
}

// The second press of a pair, given relative to the first one at 50,30: ticks of 17 ms later, and
// the offset in pixels.
struct ClickCase {
    int ticksLater;
    int dx;
    int dy;
    bool doubleClick;
};

class DoubleClickTest : public PluginUIRootTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTest, SecondPressCountsWithinFifteenTicksAndFourPixels) {
    const ClickCase c = GetParam();
    ASSERT_TRUE(root.Open());
    root.MouseDown(50, 30);
    EXPECT_FALSE(root.IsDoubleClick());
    // The counter only moves when told to, so the gap is exact: 14 ticks are 238 ms and still
    // count, 15 ticks are 255 ms and no longer do.
    Win32TestAdvanceTickCount(static_cast<DWORD>(c.ticksLater * 17));
    root.MouseDown(50 + c.dx, 30 + c.dy);
    EXPECT_EQ(root.IsDoubleClick(), c.doubleClick);
}

// The accepted rows sit on both limits at once, in both directions. Each rejected row breaks just
// one limit, so a failure tells which check is wrong.
INSTANTIATE_TEST_SUITE_P(Presses, DoubleClickTest,
                         ::testing::Values(ClickCase{14, 4, 4, true}, ClickCase{14, -4, -4, true},
                                           ClickCase{15, 0, 0, false}, ClickCase{14, 5, 0, false},
                                           ClickCase{14, 0, -5, false}));

TEST_F(PluginUIRootTest, PicturesAreSharedUntilTheirLastRelease) {
    ASSERT_TRUE(root.Open());
    PictureRef first(&root, 8000);
    PictureRef second(&root, 8000);
    ASSERT_NE(first.GetPicture(), nullptr);
    EXPECT_EQ(first.GetPicture(), second.GetPicture());
    EXPECT_EQ(root.picturesMade, 1);
    first.Release();
    EXPECT_EQ(first.GetPicture(), nullptr);
    // If this second release were counted, only one of two uses would be left to take away, the
    // picture would be dropped while second still holds it, and third would raise picturesMade to
    // 2.
    first.Release(); // an empty handle gives nothing back
    PictureRef third(&root, 8000);
    EXPECT_EQ(third.GetPicture(), second.GetPicture());
    EXPECT_EQ(root.picturesMade, 1);
    second.Release();
    third.Release();
    // With the last two handles released the cached picture is gone, so this one has to be made
    // anew.
    PictureRef fresh(&root, 8000);
    EXPECT_EQ(root.picturesMade, 2);
    fresh.Release();

    // A picture that cannot be made leaves nothing in the cache.
    EXPECT_THROW((void)PictureRef(&root, 4321), AppFrame::ResAlloc);
    EXPECT_THROW((void)PictureRef(&root, 4321), AppFrame::ResAlloc);
    // CreatePicture counts before it tries to load, so the two failed attempts take the count from
    // 2 to 4. A total of 3 would mean the first failure had left an entry behind.
    EXPECT_EQ(root.picturesMade, 4);
}

TEST_F(PluginUIRootTest, AFailedOpenLeavesTheEditorClosedAndReportsInAMessageBox) {
    struct Case {
        std::function<void()> fail;
        const char* text;
    };
    const Case cases[] = {
        {[] { throw std::runtime_error("editor"); },
         "Cannot open editor window.\n\nAn unknown error has occurred.\n\n"},
        {[] { throw std::bad_alloc(); }, "Cannot open editor window.\n\nThere is insufficient memory available.\n\n"},
    };
    for (const Case& c : cases) {
        Win32TestClearMessageBoxes();
        int built = 0;
        core.makeEditor = [&](PluginUIRoot* r) -> Frame* {
            new RecordingFrame(r->GetRootFrame(), "half", 0, 0, 10, 10, 0, RGB(1, 2, 3), nullptr);
            ++built;
            c.fail();
            return nullptr;
        };
        EXPECT_FALSE(root.Open());
        EXPECT_EQ(built, 1);
        EXPECT_FALSE(root.IsOpen());
        EXPECT_EQ(core.GetEditor(), nullptr);
        EXPECT_EQ(root.GetRootFrame(), nullptr);
        EXPECT_EQ(root.window, nullptr);
        EXPECT_FALSE(core.IsInternalChange());
        const auto boxes = Win32TestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "Quorbalix Audio Systems: Testvane");
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    }
    // A window that cannot be made fails the same way.
    core.makeEditor = nullptr;
    root.failWindow = [] { throw AppFrame::ResAlloc(); };
    EXPECT_FALSE(root.Open());
    EXPECT_EQ(core.GetEditor(), nullptr);
    EXPECT_EQ(GetMetaClassUseCount(), 1); // the core's own use only
}

TEST_F(PluginUIRootTest, ModifiersAndTextEntryGoThroughTheWindowContext) {
    // Without a window there is nothing to ask, and the modifiers read as not held.
    EXPECT_FALSE(root.IsControlDown());
    ASSERT_TRUE(root.Open());
    root.window->control = true;
    EXPECT_TRUE(root.IsControlDown());
    EXPECT_FALSE(root.IsShiftDown());

    struct User : TextEditDialogUser {
        // A null text means the entry was cancelled; a pointer to an empty string would be a
        // committed empty entry.
        void TextEditDone(const std::string* text) override { got = text ? *text : "<cancelled>"; }
        std::string got;
    } user;
    root.OpenTextEditDialog(Rect{1, 2, 30, 12}, "-12.0", &user);
    EXPECT_EQ(root.window->editText, "-12.0");
    ASSERT_NE(root.window->entry, nullptr);
    const std::string typed = "-6.5";
    root.window->entry->TextEditDone(&typed);
    EXPECT_EQ(user.got, "-6.5");
}

TEST_F(PluginUIRootTest, DeactivatingDropsTheCaptureAndStopsHoverTracking) {
    ASSERT_TRUE(root.Open());
    // Needed because HostIdle does nothing before the first paint; without it the empty log
    // further down would prove nothing about activation.
    root.PaintAll();
    root.SetCapture(content);
    root.Activate(false);
    EXPECT_EQ(root.GetCapture(), nullptr);
    EXPECT_FALSE(content->IsActive());
    EXPECT_EQ(root.window->hoverHelp, (std::vector<std::string>{"hide"}));
    root.window->mouse = Point{40, 30};
    log.clear();
    root.HostIdle();
    EXPECT_TRUE(log.empty());
    root.Activate(true);
    // The mouse was already over content while the editor was inactive, so tracking starts again
    // with an enter.
    root.HostIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"enter content 40,30"}));
}

TEST_F(PluginUIRootTest, AFrameThatCannotBeMadeLeavesNothingBehind) {
    // Without an instance there is no messaging server for the frame's class.
    TestUIRoot orphan(nullptr, Rect{0, 0, 20, 20});
    EXPECT_FALSE(orphan.Open());
    // Both flags concern lists the root keeps of its frames. The memory is freed when the
    // constructor throws, so a pointer left in either list would dangle.
    EXPECT_THROW(new Frame(&orphan, 0, 0, 10, 10, Frame::kRedrawOnActivate | Frame::kOverlayLevel1, 0),
                 PluginServices::PluginServicesNotReady);
    EXPECT_TRUE(orphan.GetInvalidFrames().empty());
    EXPECT_TRUE(orphan.GetOverlayFrames().empty());
}

TEST_F(PluginUIRootTest, DeletingAnOpenRootClosesIt) {
    auto* other = new TestUIRoot(&core, Rect{0, 0, 20, 20});
    // Switches off the Close in TestUIRoot's destructor, leaving the job to the base class
    // destructor.
    other->closeInDestructor = false;
    ASSERT_TRUE(other->Open());
    EXPECT_EQ(core.GetEditor(), other);
    // The callback writes to TestUIRoot::window, and by the time the base destructor deletes the
    // context that part of the object has already been destroyed.
    other->window->onDelete = nullptr;
    delete other;
    EXPECT_EQ(core.GetEditor(), nullptr);
}

} // namespace
