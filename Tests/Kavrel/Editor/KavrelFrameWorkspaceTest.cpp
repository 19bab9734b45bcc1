// The main editor's workspace buttons (A/B, copy, clear), settings files loaded and saved through
// the answered dialogs, and the about picture.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "Tests/Kavrel/Support/MainEditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AboutFrame.h"
#include "VSTFramework/Source/CoreFramework/Controls/ErrorFrame.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "VSTFramework/Source/CoreFramework/Controls/StaticTextPMFrame.h"

// Drives an open main editor by clicks and compares three things: the values held by the two
// workspaces, what the frame shows, and the settings text the core writes. The fixture opens the
// editor before a test body runs; tests then change a workspace directly or through a button and
// read the result back from the other side. File tests set the dialog's answer before the click
// that asks for it, and compare texts with object ids blanked. The factory here supplies the
// plug-in class under test.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

// Reads in binary and builds the string from the whole stream, so zero bytes and line endings
// survive for the size checks. A file that can't be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Object ids count on from one archive to the next; the rest of the text is the settings.
std::string WithoutIds(std::string text) {
    // Matches the end of a longer attribute name too, since only the closing letters, the equals
    // sign and the quote are compared.
    const std::string key = "id=\"";
    // Ten characters are overwritten with ten zeros, so the text keeps its length and the search
    // can go on from the next position. This relies on ids being ten characters wide.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
        text.replace(at + key.size(), 10, "0000000000");
    return text;
}

class KavrelFrameWorkspaceTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use the frame
    // without checking it.
    void SetUp() override { ASSERT_TRUE(editor.Open()); }
    KavrelFrame& frame() { return *editor.frame(); }
    // Picks a workspace by index whether or not it is selected; editor.ws() gives the selected
    // one.
    KavrelWorkspace& workspace(int index) { return *editor.common().GetWorkspace(index); }
    void ClickKey(std::int32_t key) { editor.Click(*frame().GetButton(key)); }
    // Asks the core directly, without buttons or dialogs, which makes it an independent reference
    // for what the save button writes.
    std::string SettingsText() {
        std::ostringstream out;
        editor.core->SaveSettingsXML(out);
        return out.str();
    }

    MainEditor editor;
};

TEST_F(KavrelFrameWorkspaceTest, SwitchingWorkspacesRebindsEveryControl) {
    workspace(0).SetInputGain(4.5f, true);
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "4.5");
    editor.Click(*frame().GetWorkspaceButtons()[1]);
    ASSERT_EQ(editor.common().GetWorkspaceSelector()->GetValue(), 1);
    EXPECT_EQ(&editor.ws(), &workspace(1));
    // B's values are shown, and the controls now change B.
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "0.0");
    // The slider counts half-decibel steps: 0.0 dB is 0 here, and A's 4.5 dB reads 9 further down.
    EXPECT_EQ(frame().GetInputGainSlider()->GetValue(), 0);
    editor.Click(*frame().GetRMSButton());
    EXPECT_EQ(workspace(1).GetRMSController()->GetValue(), 1);
    // A must stay at 0, which proves the click reached B alone.
    EXPECT_EQ(workspace(0).GetRMSController()->GetValue(), 0);
    workspace(1).SetKeyGain(2.0f, true);
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), "2.0 dB");
    // A's announcements no longer reach the frame.
    workspace(0).SetKeyGain(-6.0f, true);
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), "2.0 dB");
    editor.Click(*frame().GetWorkspaceButtons()[0]);
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "4.5");
    EXPECT_EQ(frame().GetInputGainSlider()->GetValue(), 9);
    // This value was set while A was hidden, so the frame has to read A's values afresh on the
    // switch instead of relying on earlier messages.
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), "-6.0 dB");
    EXPECT_EQ(frame().GetRMSButton()->GetValue(), 0);
    EXPECT_EQ(frame().GetWorkspaceButtons()[0]->GetValue(), 1);
    EXPECT_EQ(frame().GetWorkspaceButtons()[1]->GetValue(), 0);
}

TEST_F(KavrelFrameWorkspaceTest, CopyAndClear) {
    workspace(0).SetInputGain(-3.0f, true);
    // Times are in seconds: 0.01 becomes "10 ms" in the readout once B is shown.
    workspace(0).SetZoneAttack(2, 0.01f, true);
    ClickKey(KavrelFrame::kKeyCopy);
    EXPECT_NEAR(workspace(1).GetInputGainDb(), -3.0f, 1e-4);
    EXPECT_EQ(editor.common().GetWorkspaceSelector()->GetValue(), 0) << "copying stays in A";
    editor.Click(*frame().GetWorkspaceButtons()[1]);
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "-3.0");
    EXPECT_EQ(frame().GetZoneRow(2).attackReadout->GetText(), "10 ms");

    // Clear restores the current workspace (B) only.
    ClickKey(KavrelFrame::kKeyClear);
    EXPECT_NEAR(workspace(1).GetInputGainDb(), 0.0f, 1e-4);
    EXPECT_NEAR(workspace(0).GetInputGainDb(), -3.0f, 1e-4);
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "0.0");
    // The expected text is formatted from B's own value, so the test doesn't depend on what the
    // cleared attack time is.
    EXPECT_EQ(frame().GetZoneRow(2).attackReadout->GetText(),
              KavrelFrame::FormatTimeReadout(workspace(1).GetZoneAttack(2)));
    EXPECT_EQ(frame().GetInputGainSlider()->GetValue(), 0);
}

TEST_F(KavrelFrameWorkspaceTest, SavedSettingsFileLoadsBack) {
    editor.ws().SetInputGain(6.0f, true);
    editor.ws().SetLookAheadTime(0.004f, true);
    // Taken before the save and before the values change, as the reference for both the file and
    // the reload.
    const std::string text = SettingsText();
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\0') << "the archive text ends with its NUL";
    const std::string path = editor.dir + "/mine.thr";
    TestingUserAnswerFileDialog(path);
    ClickKey(KavrelFrame::kKeySave);
    const auto requests = TestingUserFileDialogs();
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().save);
    EXPECT_EQ(requests.back().initialFile, "Thrumvane Settings");
    EXPECT_EQ(requests.back().defaultExtension.find("thr") != std::string::npos, true);
    // n characters of text, then one more zero byte.
    const std::string saved = Bytes(path);
    // The text's size already counts its own NUL, so a 500-character text makes a 501-byte file
    // ending in two zero bytes.
    EXPECT_EQ(saved.size(), text.size() + 1);
    EXPECT_EQ(saved.back(), '\0');
    EXPECT_EQ(WithoutIds(saved), WithoutIds(text + std::string(1, '\0')));

    // Both values are moved away from the saved ones, so only a working load can bring back 6.0 dB
    // and 4 ms.
    editor.ws().SetInputGain(-12.0f, true);
    editor.ws().SetLookAheadTime(0.0f, true);
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "-12.0");
    TestingUserAnswerFileDialog(path);
    ClickKey(KavrelFrame::kKeyLoad);
    // The save request is already in the list; if the load click opened no dialog, the last entry
    // would still be that one and this would fail.
    EXPECT_FALSE(TestingUserFileDialogs().back().save);
    EXPECT_NEAR(editor.ws().GetInputGainDb(), 6.0f, 1e-4);
    EXPECT_NEAR(editor.ws().GetLookAheadTime(), 0.004f, 1e-6);
    EXPECT_EQ(frame().GetInputGainReadout()->GetText(), "6.0");
    EXPECT_EQ(frame().GetInputGainSlider()->GetValue(), 12);
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutLookAhead)->GetText(), "4.0 ms");
    // Compares the complete settings, catching changes to values the checks above don't name.
    EXPECT_EQ(WithoutIds(SettingsText()), WithoutIds(text));
}

TEST_F(KavrelFrameWorkspaceTest, LoadingTakesTheTextUpToItsFirstZeroByte) {
    editor.ws().SetKeyGain(3.0f, true);
    const std::string text = SettingsText();
    const std::string path = editor.dir + "/trailing.thr";
    // A text without its NUL, then a zero byte and stray bytes after it.
    std::ofstream(path, std::ios::binary) << text.substr(0, text.size() - 1) << std::string(1, '\0') << "garbage";
    // Without this reset the gain would already be 3.0 and the load would prove nothing.
    editor.ws().SetKeyGain(0.0f, true);
    TestingUserAnswerFileDialog(path);
    ClickKey(KavrelFrame::kKeyLoad);
    EXPECT_NEAR(editor.ws().GetKeyGain(), 3.0f, 1e-6);
    EXPECT_TRUE(editor.root->GetOverlayFrames().empty()) << "no error reported";
}

TEST_F(KavrelFrameWorkspaceTest, CancelledOrBadLoadsKeepTheSettings) {
    editor.ws().SetKeyGain(-4.0f, true);
    // Serves both halves of the test, since neither load may change anything.
    const std::string before = SettingsText();
    TestingUserAnswerFileDialog("");
    ClickKey(KavrelFrame::kKeyLoad);
    EXPECT_EQ(WithoutIds(SettingsText()), WithoutIds(before)) << "cancelled";
    EXPECT_TRUE(editor.root->GetOverlayFrames().empty());

    const std::string path = editor.dir + "/bad.thr";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the click reads it.
    std::ofstream(path, std::ios::binary) << "<not settings>";
    TestingUserAnswerFileDialog(path);
    ClickKey(KavrelFrame::kKeyLoad);
    EXPECT_EQ(WithoutIds(SettingsText()), WithoutIds(before)) << "not settings";
    // Has to be fatal, because the next line indexes the first overlay.
    ASSERT_EQ(editor.root->GetOverlayFrames().size(), 1u) << "reported inside the open editor";
    EXPECT_NE(dynamic_cast<ErrorFrame*>(editor.root->GetOverlayFrames()[0]), nullptr);
    EXPECT_EQ(frame().GetKeyReadout(KavrelFrame::kReadoutKeyGain)->GetText(), "-4.0 dB");
}

TEST_F(KavrelFrameWorkspaceTest, LogoAndProductPictureShowTheAboutPicture) {
    // The second pass also needs the first to have put the editor back, as its click goes to the
    // same frame.
    for (std::int32_t key : {KavrelFrame::kKeyLogo, KavrelFrame::kKeyProductPicture}) {
        // Remembered before the click, because the about frame takes its place as the root's
        // content.
        Frame* editorFrame = &frame();
        ClickKey(key);
        auto* about = dynamic_cast<AboutFrame*>(editor.root->GetContentFrame());
        ASSERT_NE(about, nullptr) << key;
        EXPECT_EQ(about->GetReplacedFrame(), editorFrame);
        // The editor frame is hidden, not destroyed: the same pointer must come back as content
        // after the press.
        EXPECT_FALSE(editorFrame->IsShown());
        editor.Flush();
        if (key == KavrelFrame::kKeyLogo) {
            ASSERT_TRUE(editor.WritePng("kavrel-main-editor-about.png"));
        }
        // A press anywhere gives the editor back.
        editor.Press(*about, 300, 200);
        // Still addressed to the about frame, so that frame has to outlive the press.
        editor.Release(*about, 300, 200);
        EXPECT_EQ(editor.root->GetContentFrame(), editorFrame);
        EXPECT_TRUE(editorFrame->IsShown());
    }
}

} // namespace
