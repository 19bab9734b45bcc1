// The in-place text entry of the editor window: the "EDIT" child over the area, Return commits,
// Escape, focus loss and presses elsewhere cancel, presses inside stay with it, and clients that
// go away early or entries still open when the window goes crash nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tests/VSTFramework/Support/HostedWindowFixture.h"
#include "Tests/VSTFramework/Support/TestMetaClass.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUserProxy.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

// What reached a client: nothing yet, a cancel (empty text), or the text.
struct Outcome {
    int calls = 0;
    // No text can mean a cancel or no call at all; `calls` tells the two apart.
    std::optional<std::string> text;
    bool deleted = false;
};

class RecordingUser : public TextEditDialogUser {
public:
    explicit RecordingUser(Outcome& outcome) : mOutcome(outcome) {}
    // The tests never delete a user given to an entry, so this flag shows whether the context did.
    ~RecordingUser() override { mOutcome.deleted = true; }
    void TextEditDone(const std::string* text) override {
        ++mOutcome.calls;
        // A null pointer is a cancel. The text is copied, so the result does not depend on the
        // string after the call.
        mOutcome.text = text ? std::optional<std::string>(*text) : std::nullopt;
    }

private:
    Outcome& mOutcome;
};

const Rect kArea{20, 30, 80, 46};

class TextEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestingUserUseHeadless();
        Win32TestSetMessageBoxEcho(false);
        context = std::make_unique<HostedWindowContext>(&root, root.GetBounds(), host.window);
        root.context = context.get();
        Win32PumpWindowMessages();
        // Whatever creation and the first messages logged is dropped, so a test sees only what its
        // own input caused.
        root.log.clear();
    }
    HWND OpenEntry(const std::string& text = "-12.5") {
        // The user is handed over with the call: the context deletes it when the entry ends.
        context->OpenTextEditDialog(kArea, text, new RecordingUser(outcome));
        return context->GetTextEditControl();
    }
    std::string ControlText(HWND control) {
        // Room for the 64 characters an entry accepts and the terminating NUL.
        char text[80] = {};
        GetWindowText(control, text, sizeof text);
        return text;
    }

    HostWindow host;
    RecordingRoot root;
    std::unique_ptr<HostedWindowContext> context;
    Outcome outcome;
};

TEST_F(TextEditTest, TheEntryCoversTheAreaWithItsTextSelectedAndTheFocus) {
    HWND control = OpenEntry();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(context->IsTextEditOpen());
    EXPECT_EQ(GetParent(control), context->GetWindow());
    EXPECT_EQ(GetFocus(), control);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE)), 0x50801084u);
    RECT r{};
    GetWindowRect(control, &r);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates, so the client origin is converted too and
    // subtracted below.
    ClientToScreen(context->GetWindow(), &origin);
    // The control starts one pixel left of and two above the area's (20, 30). It keeps the width
    // of 60 and is 4 higher than the area's 16.
    EXPECT_EQ(r.left - origin.x, 19);
    EXPECT_EQ(r.top - origin.y, 28);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(ControlText(control), "-12.5");
    // Start and end begin with wrong values, so 0 and 5, the whole of \"-12.5\", must come from
    // the control.
    DWORD start = 1, end = 0;
    SendMessage(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    // By asking for all keys the control gets Return and Escape itself, before a host's dialog
    // handling can use them.
    EXPECT_EQ(SendMessage(control, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(TextEditTest, ReturnCommitsWhatWasTypedAndEscapeAndFocusLossCancel) {
    struct Case {
        const char* name;
        // Captureless lambdas fit this plain function pointer. Only the focus case needs the
        // window it is given.
        void (*end)(HWND host);
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"return", [](HWND) { TestingUserKey(VK_RETURN); }, "7"},
        {"escape", [](HWND) { TestingUserKey(VK_ESCAPE); }, std::nullopt},
        {"focus loss", [](HWND other) { SetFocus(other); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcome = Outcome{};
        HWND control = OpenEntry();
        // The whole text is selected, so the key leaves \"7\" and not \"-12.57\".
        TestingUserKey('7', '7'); // replaces the selection
        c.end(host.window);
        // Exactly one call: closing the control also takes the focus from it, and that must not
        // report a cancel on top of a commit.
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_TRUE(outcome.deleted);
        EXPECT_FALSE(IsWindow(control));
        EXPECT_FALSE(context->IsTextEditOpen());
    }
}

TEST_F(TextEditTest, TheTextIsLimitedToSixtyFourCharacters) {
    OpenEntry("");
    // Seventy keys are typed, and the last six must have no effect.
    for (int i = 0; i < 70; ++i)
        TestingUserKey('a' + i % 26, static_cast<char>('a' + i % 26));
    TestingUserKey(VK_RETURN);
    // The next line dereferences the optional, so a missing text has to stop the test here.
    ASSERT_TRUE(outcome.text);
    EXPECT_EQ(outcome.text->size(), 64u);
}

TEST_F(TextEditTest, APressElsewhereCancelsAndIsNotAPressPressesInsideStay) {
    HWND control = OpenEntry();
    // (5, 5) is relative to the control and therefore inside it.
    TestingUserMouse(control, WM_LBUTTONDOWN, 5, 5);
    TestingUserMouse(control, WM_LBUTTONUP, 5, 5);
    EXPECT_TRUE(context->IsTextEditOpen());
    EXPECT_EQ(outcome.calls, 0);

    // (150, 100) is in the editor but outside the area, which ends at (80, 46).
    TestingUserMouse(context->GetWindow(), WM_LBUTTONDOWN, 150, 100);
    TestingUserMouse(context->GetWindow(), WM_LBUTTONUP, 150, 100);
    EXPECT_FALSE(context->IsTextEditOpen());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.text);
    // The press is used up by the cancel and never reaches the root; only the release does.
    EXPECT_EQ(root.log, (std::vector<std::string>{"root up 150,100 drawing"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TextEditTest, OnlyPointsStrictlyInsideTheAreaAreInTheEntry) {
    OpenEntry();
    struct Case {
        int x, y;
        bool inside;
    };
    // Each edge is tested with the point on it and the point next to it inside. Inside means 20 <
    // x < 80 and 30 < y < 46, so all four edges are out.
    const Case cases[] = {{20, 38, false}, {21, 38, true}, {79, 38, true}, {80, 38, false},
                          {50, 30, false}, {50, 31, true}, {50, 45, true}, {50, 46, false}};
    for (const Case& c : cases)
        EXPECT_EQ(context->IsInTextEditRect(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(TextEditTest, ASecondEntryCancelsTheFirst) {
    HWND first = OpenEntry();
    // A separate outcome shows which of the two clients was told what.
    Outcome second;
    context->OpenTextEditDialog(kArea, "3", new RecordingUser(second));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.text);
    EXPECT_FALSE(IsWindow(first));
    // Nothing was typed, so the second entry commits the text it was opened with.
    TestingUserKey(VK_RETURN);
    EXPECT_EQ(second.text, "3");
}

TEST_F(TextEditTest, AClientDeletedDuringTheEntryHearsNothing) {
    Outcome frame;
    auto* client = new RecordingUser(frame);
    // The entry owns the proxy and the test keeps the client, so the client can go while the entry
    // is open.
    context->OpenTextEditDialog(kArea, "1", new TextEditDialogUserProxy(client));
    delete client;
    // Return still closes the entry, but the proxy has no user left to tell.
    TestingUserKey(VK_RETURN);
    EXPECT_EQ(frame.calls, 0);
    EXPECT_FALSE(context->IsTextEditOpen());
}

// A second entry for the same client (a press passed on twice) cancels the first; the first
// proxy's end leaves the second one linked, so the client's end still reaches it.
TEST_F(TextEditTest, AProxyUnlinksOnlyItself) {
    for (const bool clientFirst : {true, false}) {
        SCOPED_TRACE(clientFirst ? "client deleted first" : "entry ended first");
        Outcome frame;
        auto* client = new RecordingUser(frame);
        context->OpenTextEditDialog(kArea, "1", new TextEditDialogUserProxy(client));
        // This proxy links itself to the client while the first one still exists. The first is
        // deleted later, inside the call below, and must not clear a link that is no longer its
        // own.
        auto* second = new TextEditDialogUserProxy(client);
        context->OpenTextEditDialog(kArea, "2", second);
        EXPECT_EQ(frame.calls, 1) << "the first entry was cancelled";
        EXPECT_EQ(client->GetProxy(), second);
        if (clientFirst) {
            delete client;
            // The client's destructor has cleared the proxy's pointer, so the Return below does
            // not reach a deleted object.
            EXPECT_EQ(second->GetUser(), nullptr);
            TestingUserKey(VK_RETURN);
            EXPECT_EQ(frame.calls, 1);
        } else {
            TestingUserKey(VK_RETURN);
            EXPECT_EQ(frame.text, "2");
            // The entry deleted its proxy, which unlinked itself first; the client can then be
            // deleted without touching it.
            EXPECT_EQ(client->GetProxy(), nullptr);
            delete client;
        }
        EXPECT_FALSE(context->IsTextEditOpen());
    }
}

TEST_F(TextEditTest, AWindowClosedDuringTheEntryDeletesTheClientUntold) {
    HWND control = OpenEntry();
    // Destroying the context ends the entry without reporting a cancel, yet the client is still
    // deleted.
    context.reset();
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_TRUE(outcome.deleted);
    EXPECT_FALSE(IsWindow(control));
}

TEST_F(TextEditTest, ATextEntryWithoutAWindowOnlyDeletesItsClient) {
    // Built without a host window, so there is nowhere to put the control. The user still passes
    // to the context, which has to delete it at once.
    WinWindowContext windowless(&root, root.GetBounds());
    windowless.OpenTextEditDialog(kArea, "1", new RecordingUser(outcome));
    EXPECT_TRUE(outcome.deleted);
    EXPECT_FALSE(windowless.IsTextEditOpen());
}

} // namespace
