/*
 * Checks the message box that ShowErrorAlert puts up, using the headless platform's record of
 * boxes instead of a screen. Each alert follows a cleared record, so exactly one box is expected.
 * Echoing is off during the tests and switched on again at their end.
 */
#include <gtest/gtest.h>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Tests/VSTFramework/Support/TestMetaClass.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/Win/ShowErrorAlert.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

struct AlertCase {
    const char* message;
    const char* detail;
    std::int32_t code;
    int severity;
    const char* text;
    UINT icon;
};

TEST(ShowErrorAlertTest, TextTitleAndIconFollowTheArguments) {
    // A code of 0 is left out of the text. Otherwise it follows the detail as " : -42", or the
    // message as " (7)" when there is no detail. Severities 0, 1 and 2 choose the icon, and 5
    // shows none.
    const AlertCase cases[] = {
        {"Unable to load settings.", nullptr, 0, 0, "\nUnable to load settings.        \n\n", MB_ICONWARNING},
        {"Bad thing.", "The detail", 0, 1, "Bad thing.\n\nThe detail\n\n", MB_ICONINFORMATION},
        {"Bad thing.", "The detail", -42, 2, "Bad thing.\n\nThe detail : -42    \n\n", MB_ICONERROR},
        {"Bad thing.", nullptr, 7, 5, "\nBad thing. (7)        \n\n", 0},
        {nullptr, nullptr, 0, 2, "\n        \n\n", MB_ICONERROR},
    };
    Win32TestSetMessageBoxEcho(false);
    for (const AlertCase& c : cases) {
        Win32TestClearMessageBoxes();
        ShowErrorAlert(nullptr, c.message, c.detail, c.code, c.severity);
        const auto boxes = Win32TestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "Quorbalix Audio Systems: Testvane");
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].type, MB_OK | c.icon | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
    }
    // The meta class was only borrowed for the title.
    EXPECT_EQ(GetMetaClass(), nullptr);
    Win32TestSetMessageBoxEcho(true);
}

TEST(ShowErrorAlertTest, OverlongDetailIsCutToTheBuffer) {
    Win32TestSetMessageBoxEcho(false);
    Win32TestClearMessageBoxes();
    const std::string detail(5000, 'x');
    ShowErrorAlert(nullptr, "M", detail.c_str(), 0, 2);
    const auto boxes = Win32TestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Of the 5000 characters 1023 remain, and the line breaks after them are still added.
    EXPECT_EQ(boxes[0].text, "M\n\n" + std::string(1023, 'x') + "\n\n");
    Win32TestSetMessageBoxEcho(true);
}

} // namespace
