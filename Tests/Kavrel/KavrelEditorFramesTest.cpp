/*
 * Opens the product's editor in a test root and checks which frame fills it, then where a settings
 * error is reported. The fixture supplies a product instance and a root around it; each test opens
 * and closes that root itself, because the error's destination depends on whether an editor is
 * open.
 */
#include <gtest/gtest.h>

#include "Resources/ThrumvaneResources.h"
#include "Tests/Kavrel/Support/ProductFixture.h"
#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AboutFrame.h"
#include "VSTFramework/Source/CoreFramework/Controls/ErrorFrame.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

class KavrelEditorFramesTest : public ProductFixture {
protected:
    KavrelEditorFramesTest() {
        RegisterThrumvaneResources();
        Win32TestSetMessageBoxEcho(false);
        // Starts each test with an empty list, so the counts below cover its own message boxes
        // only.
        Win32TestClearMessageBoxes();
    }
    TestUIRoot root{core.get(), Rect{0, 0, 632, 419}};
};

} // namespace

TEST_F(KavrelEditorFramesTest, EditorOfTheEditorSizeAndTheAboutFrameInItsPlace) {
    ASSERT_TRUE(root.Open());
    Frame* editor = root.GetContentFrame();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetParent(), root.GetRootFrame());
    EXPECT_EQ(editor->GetSize(), (Point{632, 419}));
    root.ShowAboutFrame();
    auto* about = dynamic_cast<AboutFrame*>(root.GetContentFrame());
    ASSERT_NE(about, nullptr);
    // The about frame keeps hold of the editor frame it stands in for.
    EXPECT_EQ(about->GetReplacedFrame(), editor);
    EXPECT_EQ(about->GetSize(), (Point{632, 419}));
    root.PaintAll();
    root.Close();
}

TEST_F(KavrelEditorFramesTest, SettingsErrorsShowInTheOpenEditor) {
    ASSERT_TRUE(root.Open());
    const std::string bad = "not a chunk of ours";
    core->SetChunk(bad.data(), int(bad.size()), true);
    // Fatal on purpose: the next line indexes the first overlay.
    ASSERT_EQ(root.GetOverlayFrames().size(), 1u);
    EXPECT_NE(dynamic_cast<ErrorFrame*>(root.GetOverlayFrames()[0]), nullptr);
    EXPECT_TRUE(Win32TestMessageBoxes().empty());
    root.Close();
    // Without an editor the report goes to a message box; chunk errors only once per instance.
    core->SetChunk(bad.data(), int(bad.size()), true);
    // Still empty, because this instance already spent its one chunk report on the overlay.
    EXPECT_TRUE(Win32TestMessageBoxes().empty());
    // A fresh instance has not reported yet and has no editor open, so its error reaches a message
    // box.
    auto other = NewInstance();
    other->SetChunk(bad.data(), int(bad.size()), true);
    EXPECT_EQ(Win32TestMessageBoxes().size(), 1u);
}
