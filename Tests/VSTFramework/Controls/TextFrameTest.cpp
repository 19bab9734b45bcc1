// Text frames drawing their line, picture frames, and the in-place text entry opened from a
// text frame through the window's "EDIT" child: what reaches the 'edit' class on Return,
// Escape and loss of focus.
#include <gtest/gtest.h>

#include <optional>

#include "Tests/VSTFramework/Support/ControlsFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapDrawFrame.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextFrame.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

// What a text frame's 'edit' class delivered: the codes, and the text of an entry.
struct EditRecord {
    // The object's own address is the target word of the subscription, and Record casts it back,
    // so an EditRecord must stay at one address for its whole life. The fixture holds it through a
    // unique_ptr for that.
    explicit EditRecord(MessagingServer* s, TextFrame* frame) : server(s), msgClass(frame->GetEditMsgClassId()) {
        sub = server->Subscribe(msgClass, &Record, reinterpret_cast<MsgWord>(this), 0);
    }
    // sub is null once the class has announced its end, so the record unsubscribes only from a
    // class that still exists. The server itself must still be alive here.
    ~EditRecord() {
        if (sub)
            server->Unsubscribe(msgClass, sub);
    }
    // The meaning of b depends on the code: for kEditEntered it points to an EditResult holding
    // frame and text, for the other edit codes it is the frame itself.
    static void Record(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord a, MsgWord b) {
        auto* self = reinterpret_cast<EditRecord*>(target);
        // The class's end carries no frame, so it must leave before b is read as one. Clearing sub
        // also keeps the destructor from unsubscribing, and the code stays out of codes.
        if (code == kMsgClassDestroyed) {
            self->sub = nullptr;
            return;
        }
        EXPECT_EQ(a, 0);
        self->codes.push_back(code);
        if (code == TextFrame::kEditEntered) {
            const auto* result = reinterpret_cast<const TextFrame::EditResult*>(b);
            self->frames.push_back(result->frame);
            // Copies the string, so the test can read it after the delivery has ended.
            self->text = *result->text;
        } else {
            self->frames.push_back(reinterpret_cast<TextFrame*>(b));
        }
    }
    MessagingServer* server;
    MsgClassId msgClass;
    MsgSubscriptionId sub = nullptr;
    std::vector<MsgCode> codes;
    std::vector<TextFrame*> frames;
    // Empty until an entry is delivered, which tells a cancelled entry from one that delivered an
    // empty string.
    std::optional<std::string> text;
};

class TextFrameTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        readout = new TextFrame(content, 40, 60, 60, 14, 0, 'rdot');
        readout->SetText("-12.5", false);
        readout->SetEditMode(TextFrame::kEditOnPress);
        record = std::make_unique<EditRecord>(core.GetServices()->GetMessagingServer(), readout);
    }
    // The record goes first, because its destructor still calls the messaging server that the base
    // fixture tears down.
    void TearDown() override {
        record.reset();
        ControlsTest::TearDown();
    }
    void Type(const std::string& text) {
        for (char c : text)
            TestingUserKey(c, c);
    }
    // Holds at most 79 characters, as GetWindowText cuts the text to leave room for the
    // terminator.
    std::string EntryText() {
        char text[80] = {};
        GetWindowText(Context().textEditControl, text, sizeof text);
        return text;
    }
    // Pixels of a window rectangle.
    std::vector<std::uint32_t> Block(const TestingPixels& p, int x, int y, int w, int h) {
        // Filled row by row, so two blocks of equal size compare pixel by pixel wherever they lie
        // in the window.
        std::vector<std::uint32_t> block;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                block.push_back(p.At(i, j));
        return block;
    }

    TextFrame* readout = nullptr;
    std::unique_ptr<EditRecord> record;
};

// Each case draws the same text twice: once with the justification under test, once left-justified
// with the expected start as its offset. Equal pixels then prove the start without any stored
// picture.
TEST_F(TextFrameTest, TheLineStartsWhereItsJustificationPutsIt) {
    const std::string text = "Ratio 4.0";
    DrawContext& window = *root.GetWindowContext();
    // The font must be set before the width is measured. The expected starts hold only while the
    // frames draw in this same font.
    window.SetFont(1, RGBColor{0, 0, 0});
    const int w = window.GetStringWidth(text.c_str());
    ASSERT_GT(w, 20);
    // With w = 41, w / 2 is 20: centred text starts at 30, or at 36 with offset 6. Right-justified
    // with offset 3 it starts at 100 - 3 - 41 = 56, so a right offset moves the text to the left.
    struct Case {
        std::int16_t justification;
        int offset;
        int start; // in a frame 100 wide
    } cases[] = {{TextFrame::kCentre, 0, 50 - w / 2},
                 {TextFrame::kCentre, 6, 56 - w / 2},
                 {TextFrame::kRight, 3, 100 - 3 - w},
                 {TextFrame::kLeft, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto* shown = new TextFrame(content, 10, 150, 100, 14, 0, 'a   ');
        auto* reference = new TextFrame(content, 10, 180, 100, 14, 0, 'b   ');
        for (TextFrame* f : {shown, reference})
            f->SetText(text, false);
        shown->SetJustification(c.justification, false);
        shown->SetTextOffset(c.offset, 2, false);
        reference->SetJustification(TextFrame::kLeft, false);
        reference->SetTextOffset(c.start, 2, false);
        root.PaintAll();
        const TestingPixels p = Pixels();
        EXPECT_EQ(Block(p, 10, 150, 100, 14), Block(p, 10, 180, 100, 14));
        // No frame covers the strip at y = 120, so it shows plain background. Without this check
        // two blank frames would pass as equal.
        EXPECT_NE(Block(p, 10, 150, 100, 14), Block(p, 10, 120, 100, 14)) << "some text was drawn";
        // Both frames go before the next case, which places its own at the same spots.
        delete shown;
        delete reference;
    }
}

TEST_F(TextFrameTest, ReturnDeliversTheTypedTextAndLeavesTheFrameAlone) {
    // The point lies inside the readout, which covers x 40 to 99 and y 60 to 73.
    Click(50, 65);
    ASSERT_NE(Context().textEditControl, nullptr);
    EXPECT_NE(readout->GetProxy(), nullptr);
    EXPECT_EQ(record->codes, std::vector<MsgCode>{TextFrame::kEditStarting});
    EXPECT_EQ(record->frames, std::vector<TextFrame*>{readout});
    EXPECT_EQ(EntryText(), "-12.5");
    // Over the frame, one pixel left and two up, four taller.
    RECT r{};
    // GetWindowRect answers in screen coordinates, so 40 - 1 = 39 and 60 - 2 = 58 match only while
    // the editor's client area begins at the screen's origin.
    GetWindowRect(Context().textEditControl, &r);
    EXPECT_EQ(r.left, 39);
    EXPECT_EQ(r.top, 58);
    EXPECT_EQ(r.bottom - r.top, 18);
    Type("-6"); // replaces the selected text
    TestingUserKey(VK_RETURN, '\r');
    EXPECT_EQ(Context().textEditControl, nullptr);
    EXPECT_EQ(record->codes, (std::vector<MsgCode>{TextFrame::kEditStarting, TextFrame::kEditEntered}));
    EXPECT_EQ(record->text, "-6");
    EXPECT_EQ(record->frames.back(), readout);
    // The frame keeps its old text: applying the entry is left to whoever subscribes to the edit
    // class.
    EXPECT_EQ(readout->GetText(), "-12.5");
    EXPECT_EQ(readout->GetProxy(), nullptr) << "the entry's proxy is gone and unlinked";
}

TEST_F(TextFrameTest, EscapeAndLossOfFocusCancel) {
    Click(50, 65);
    Type("99");
    TestingUserKey(VK_ESCAPE, 0x1B);
    EXPECT_EQ(record->codes, (std::vector<MsgCode>{TextFrame::kEditStarting, TextFrame::kEditCancelled}));
    EXPECT_EQ(record->frames.back(), readout);

    record->codes.clear();
    Click(50, 65);
    Click(200, 200); // a press elsewhere in the editor ends the entry
    EXPECT_EQ(Context().textEditControl, nullptr);
    EXPECT_EQ(record->codes, (std::vector<MsgCode>{TextFrame::kEditStarting, TextFrame::kEditCancelled}));

    record->codes.clear();
    Click(50, 65);
    // Moves the focus without any mouse press, so the loss of focus alone has to cancel.
    SetFocus(Window());
    EXPECT_EQ(record->codes, (std::vector<MsgCode>{TextFrame::kEditStarting, TextFrame::kEditCancelled}));
    // Checked after all three endings: the typed 99 never arrived as an entry.
    EXPECT_FALSE(record->text.has_value());
}

TEST_F(TextFrameTest, ModifiersAndADisabledFrameOpenNoEntry) {
    const struct {
        const char* what;
        int key;
        UINT down, up;
    } cases[] = {{"Shift", VK_SHIFT, WM_LBUTTONDOWN, WM_LBUTTONUP},
                 {"Ctrl", VK_CONTROL, WM_LBUTTONDOWN, WM_LBUTTONUP},
                 {"right button", 0, WM_RBUTTONDOWN, WM_RBUTTONUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.key)
            Hold(c.key, true);
        Mouse(c.down, 50, 65);
        Mouse(c.up, 50, 65);
        if (c.key)
            Hold(c.key, false);
        // A running count, so an entry that opened and closed again at once would show here too.
        EXPECT_EQ(Context().entriesOpened, 0);
    }
    // The same plain click opens an entry on an enabled frame in this mode, so only the disabling
    // can stop it.
    readout->SetEnabled(false);
    Click(50, 65);
    EXPECT_EQ(Context().entriesOpened, 0);
    EXPECT_TRUE(record->codes.empty());
}

TEST_F(TextFrameTest, DoubleClickModeOpensOnlyOnADoubleClick) {
    readout->SetEditMode(TextFrame::kEditOnDoubleClick);
    Click(50, 65);
    EXPECT_EQ(Context().entriesOpened, 0);
    AdvanceTicks(15);
    Click(50, 65); // too late: a single click again
    EXPECT_EQ(Context().entriesOpened, 0);
    // The late click counts as a new first click, so this one is 14 ticks after it. Being 4 pixels
    // off in both directions still makes a double click.
    AdvanceTicks(14);
    Click(54, 69);
    EXPECT_EQ(Context().entriesOpened, 1);
    TestingUserKey(VK_ESCAPE, 0x1B);
}

TEST_F(TextFrameTest, AFrameDeletedDuringItsEntryHearsNothingOfItsEnd) {
    Click(50, 65);
    // The record unsubscribes while the frame still exists. After the delete the entry stays open,
    // and Return must close it without reaching the frame.
    record.reset();
    delete readout;
    ASSERT_NE(Context().textEditControl, nullptr);
    Type("7");
    TestingUserKey(VK_RETURN, '\r');
    EXPECT_EQ(Context().textEditControl, nullptr);
}

TEST_F(TextFrameTest, ClosingTheEditorDuringAnEntryEndsItSilently) {
    Click(50, 65);
    ASSERT_EQ(Context().entriesOpened, 1);
    record.reset(); // the frame and its class go with the editor
    root.Close();
    EXPECT_EQ(root.editing, nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(TextFrameTest, PictureFramesDrawTheirPartOfThePictureOrNothing) {
    OGWorld* skin = root.AcquirePicture(5555);
    // A null picture makes the frame draw nothing, so the point 10 pixels in from its corner keeps
    // the parent's grey.
    auto* none = new PixMapDrawFrame(content, 150, 20, 30, 20, 0, 0, nullptr, 0, 'none');
    auto* part = new PixMapDrawFrame(content, 150, 60, 30, 20, 460, 113, skin, 0, 'part');
    auto* label = new StaticTextPMFrame(content, 150, 100, 34, 12, 439, 286, skin, 0, 'labl');
    EXPECT_NE(label->GetFlags() & Frame::kBuffered, 0u) << "always buffered";
    root.PaintAll();
    const TestingPixels p = Pixels();
    EXPECT_EQ(p.At(160, 30), RGB(128, 128, 128)) << "the parent shows through";
    const TestingPixels skinPixels = TestingReadPixels(skin->GetDC());
    // Samples every third pixel. For x = 3 and y = 6, window pixel (153, 66) must equal picture
    // pixel (463, 119).
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 30; x += 3)
            ASSERT_EQ(p.At(150 + x, 60 + y), skinPixels.At(460 + x, 113 + y));
    // One pixel in from the label's corner, so its source is (439 + 1, 286 + 1) in the picture.
    EXPECT_EQ(p.At(151, 101), skinPixels.At(440, 287)) << "the label's own background";
    (void)none;
    (void)part;
    root.ReleasePicture(skin);
}

} // namespace
