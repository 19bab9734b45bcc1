// The "EDIT" control as the in-place text entry drives it: subclassed, Return commits, Escape
// and focus loss cancel, typing replaces the selection within the text limit; X11 keys type
// what Windows types for them.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"

namespace {

// A text entry like the editor's: the control's own procedure kept, Return, Escape and focus
// loss end the entry.
struct Entry {
    // Null once the entry has ended; End relies on this to act only once.
    HWND control = nullptr;
    WNDPROC original = nullptr;
    std::optional<std::string> result; // set at the end: the text, or empty optional for cancel
    bool ended = false;
};
// A window procedure gets no pointer to the test, so it finds the entry here. EntryProcedure uses
// it unchecked, so it has to stay set as long as the subclassed control can receive messages.
Entry* gEntry = nullptr;

// Ends the entry once: the text is read while the control still exists, the outcome is stored, and
// the control is destroyed last. A call after the entry has ended does nothing.
void End(bool commit) {
    Entry* e = gEntry;
    if (!e || !e->control)
        return;
    HWND control = e->control;
    // Room for the 64 characters that SetUp allows, and the terminator.
    char text[65] = {};
    if (commit)
        GetWindowText(control, text, sizeof text);
    e->control = nullptr; // before destroying: the destruction's focus loss must not end it twice
    e->result = commit ? std::optional<std::string>(text) : std::nullopt;
    e->ended = true;
    DestroyWindow(control);
}

LRESULT CALLBACK EntryProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Asks a dialog's keyboard handling to leave all keys, Return and Escape among them, to
        // the control.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            End(wParam == VK_RETURN);
            // Nothing is passed on, because End has destroyed the window by now.
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // This also runs while End destroys a focused control; the control pointer is null by
        // then, so the nested call returns at once and a commit is not turned into a cancel.
        End(false);
        return 0;
    default:
        break;
    }
    // Whatever the entry does not handle goes to the control's own procedure, including the
    // messages of its destruction after the entry has ended.
    return CallWindowProc(gEntry->original, window, message, wParam, lParam);
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestingUserUseHeadless();
        WNDCLASS wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "Editor Test Class";
        RegisterClass(&wc);
        editor = CreateWindowEx(0, "Editor Test Class", "Window", WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
        font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        // Set before the control is subclassed below, since EntryProcedure reads it.
        gEntry = &entry;
        entry.control = CreateWindowEx(0, "EDIT", "", 0x50801084, 19, 28, 60, 18, editor, nullptr, nullptr, nullptr);
        ASSERT_NE(entry.control, nullptr);
        SendMessage(entry.control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SendMessage(entry.control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        SendMessage(entry.control, EM_LIMITTEXT, 64, 0);
        SetWindowText(entry.control, "-12.5");
        // From 0 to -1 selects the whole text, so the first character a test types replaces
        // "-12.5".
        SendMessage(entry.control, EM_SETSEL, 0, -1);
        SetFocus(entry.control);
        // The call returns the procedure it replaces, which is kept for EntryProcedure. Text,
        // limit, selection and focus are set first, so those messages go straight to the control's
        // own procedure.
        entry.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(entry.control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EntryProcedure)));
    }
    void TearDown() override {
        // After an ended entry the pointer is null and IsWindow is false, so only a control still
        // alive is destroyed here.
        if (IsWindow(entry.control))
            DestroyWindow(entry.control);
        DestroyWindow(editor);
        UnregisterClass("Editor Test Class", nullptr);
        DeleteObject(font);
        gEntry = nullptr;
    }
    // The virtual key of a letter is the code of its capital, so 'a' is sent as key 'A' (65) with
    // the character 'a'.
    void Type(const std::string& text) {
        for (char c : text)
            TestingUserKey(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, c);
    }
    HWND editor = nullptr;
    HFONT font = nullptr;
    Entry entry;
};

TEST_F(EditTest, ReturnCommitsTheTypedText) {
    EXPECT_EQ(SendMessage(entry.control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    // Both start at 9, so the 0 and 5 expected below must have been written by the control; 5 is
    // the length of "-12.5".
    DWORD start = 9, end = 9;
    SendMessage(entry.control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    Type("-6"); // replaces the selected text
    // Takes back the '6', leaving "-", which the next characters complete to "-3.5".
    TestingUserKey(VK_BACK, '\b');
    Type("3.5");
    // Kept because End clears entry.control, and the handle is needed to show that the window is
    // gone.
    HWND control = entry.control;
    TestingUserKey(VK_RETURN, '\r');
    ASSERT_TRUE(entry.ended);
    ASSERT_TRUE(entry.result.has_value());
    EXPECT_EQ(*entry.result, "-3.5");
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(EditTest, EscapeCancels) {
    Type("99");
    TestingUserKey(VK_ESCAPE, 0x1B);
    ASSERT_TRUE(entry.ended);
    EXPECT_FALSE(entry.result.has_value());
}

TEST_F(EditTest, FocusLossCancels) {
    // Moving the focus sends WM_KILLFOCUS to the control, which cancels and destroys itself during
    // this call. The focus must still end up on the editor.
    SetFocus(editor);
    ASSERT_TRUE(entry.ended);
    EXPECT_FALSE(entry.result.has_value());
    EXPECT_EQ(GetFocus(), editor);
}

TEST_F(EditTest, TheTextLimitRefusesFurtherCharacters) {
    SendMessage(entry.control, EM_LIMITTEXT, 6, 0);
    // The 'a' replaces the selected text, so the limit counts only what is typed: 'g' and 'h' are
    // refused.
    Type("abcdefgh");
    char text[16] = {};
    GetWindowText(entry.control, text, sizeof text);
    EXPECT_STREQ(text, "abcdef");
    // With the text full, Home and Delete remove the 'a' and free one place at the front, which
    // the 'z' then takes.
    TestingUserKey(VK_HOME);
    TestingUserKey(VK_DELETE);
    TestingUserKey('Z', 'z');
    GetWindowText(entry.control, text, sizeof text);
    EXPECT_STREQ(text, "zbcdef");
}

TEST_F(EditTest, TheControlPaintsItsTextWithItsFont) {
    // Handles the waiting messages first, so that the paint has been done when the pixels are
    // read.
    Win32PumpWindowMessages();
    TestingPixels editorPixels = TestingUserReadWindow(editor);
    // The whole text is selected: white letters on the selection colour, inside a white box.
    int selection = 0, white = 0;
    // The control's own rectangle in the editor: 60 by 18 pixels from (19, 28), so x ends at 78
    // and y at 45.
    for (int y = 28; y < 46; ++y)
        for (int x = 19; x < 79; ++x) {
            COLORREF c = editorPixels.At(x, y);
            // Counts little red with much blue as selection, a range rather than one exact colour.
            selection += GetRValue(c) < 64 && GetBValue(c) > 160;
            white += c == RGB(255, 255, 255);
        }
    EXPECT_GT(selection, 50);
    EXPECT_GT(white, 300);
    EXPECT_TRUE(TestingWritePng(editorPixels, std::string(THRUMVANE_BINARY_DIR) + "/EditControl.png"));
}

// Every character that typed values are read with, from the main keys and the keypad, as the
// X11 backend gets them: the keysym with the modifiers held and the key's own.
TEST_F(EditTest, X11KeysTypeEveryCharacterOfATypedValue) {
    struct Key {
        unsigned long keysym, base;
    };
    std::vector<Key> keys;
    std::string expected;
    // Grows the keys and the expected text together, so the two cannot drift apart.
    auto add = [&](unsigned long keysym, unsigned long base, char c) {
        keys.push_back({keysym, base});
        expected += c;
    };
    for (unsigned long d = 0; d < 10; ++d) {
        add(XK_0 + d, XK_0 + d, static_cast<char>('0' + d));
        add(XK_KP_0 + d, XK_KP_Insert, static_cast<char>('0' + d)); // Num Lock on
    }
    const struct {
        unsigned long keysym, base;
        char c;
    } signs[] = {
        {XK_minus, XK_minus, '-'},   {XK_KP_Subtract, XK_KP_Subtract, '-'}, {XK_plus, XK_equal, '+'},
        {XK_KP_Add, XK_KP_Add, '+'}, {XK_period, XK_period, '.'},           {XK_KP_Decimal, XK_KP_Delete, '.'},
        {XK_comma, XK_comma, ','},   {XK_KP_Separator, XK_KP_Delete, ','},  {XK_space, XK_space, ' '},
        {XK_mu, XK_m, '\xB5'}, // AltGr+M
        {XK_E, XK_e, 'E'},
    };
    for (const auto& sign : signs)
        add(sign.keysym, sign.base, sign.c);
    for (unsigned long l = 0; l < 26; ++l)
        add(XK_a + l, XK_a + l, static_cast<char>('a' + l));
    // The keys make 57 characters: 20 digits, 11 signs and 26 letters. None may be lost to the
    // limit, and the buffer below holds 200 and the terminator.
    SendMessage(entry.control, EM_LIMITTEXT, 200, 0);
    // The first key replaces the selected "-12.5", so the control ends up with exactly the
    // expected text.
    for (const Key& key : keys)
        TestingUserX11Key(key.keysym, key.base);
    char text[201] = {};
    GetWindowText(entry.control, text, sizeof text);
    EXPECT_EQ(std::string(text), expected);
    // Backspace and Return go through as their keys.
    TestingUserX11Key(XK_BackSpace, XK_BackSpace);
    // The keypad's Enter has to commit as Return does. The result lacks only the final 'z', which
    // Backspace removed.
    TestingUserX11Key(XK_KP_Enter, XK_KP_Enter);
    ASSERT_TRUE(entry.result.has_value());
    EXPECT_EQ(*entry.result, expected.substr(0, expected.size() - 1));
}

std::vector<std::pair<WPARAM, WPARAM>> gStrokes; // WM_KEYDOWN's key, WM_CHAR's character (0: none)

// Pairs each character with the latest key press: a WM_CHAR fills in the last stroke, and a key
// that types nothing keeps its 0. A character with no press before it is dropped.
LRESULT CALLBACK KeyRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN)
        gStrokes.push_back({wParam, 0});
    else if (message == WM_CHAR && !gStrokes.empty())
        gStrokes.back().second = wParam;
    return DefWindowProc(window, message, wParam, lParam);
}

// The virtual keys of WM_KEYDOWN: the keypad's own with Num Lock, the cursor keys without it,
// and the US layout's names for the sign keys.
TEST(X11Keys, KeysAndCharactersAreThoseOfWindows) {
    TestingUserUseHeadless();
    WNDCLASS wc{};
    wc.lpfnWndProc = KeyRecorder;
    wc.lpszClassName = "Key Recorder";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window = CreateWindowEx(0, "Key Recorder", "", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Key messages go to the window with the focus, so without this the recorder might see none.
    SetFocus(window);
    const struct {
        unsigned long keysym, base;
        // Characters are Windows-1252 codes, in which 0xB5 is the micro sign and 0x80 the euro
        // sign; the key stays that of the unmodified letter, 'M' or 'E'.
        WPARAM key, character;
    } table[] = {
        {XK_KP_7, XK_KP_Home, VK_NUMPAD0 + 7, '7'},
        {XK_KP_Home, XK_KP_Home, VK_HOME, 0},
        {XK_KP_Decimal, XK_KP_Delete, VK_DECIMAL, '.'},
        {XK_KP_Delete, XK_KP_Delete, VK_DELETE, 0},
        {XK_KP_Subtract, XK_KP_Subtract, VK_SUBTRACT, '-'},
        {XK_minus, XK_minus, VK_OEM_MINUS, '-'},
        {XK_underscore, XK_minus, VK_OEM_MINUS, '_'},
        {XK_period, XK_period, VK_OEM_PERIOD, '.'},
        {XK_comma, XK_comma, VK_OEM_COMMA, ','},
        {XK_space, XK_space, VK_SPACE, ' '},
        {XK_mu, XK_m, 'M', 0xB5},
        {XK_EuroSign, XK_e, 'E', 0x80},
        {XK_K, XK_k, 'K', 'K'},
        {XK_Delete, XK_Delete, VK_DELETE, 0},
        {XK_Escape, XK_Escape, VK_ESCAPE, 0x1B},
        {XK_KP_Enter, XK_KP_Enter, VK_RETURN, '\r'},
    };
    for (const auto& row : table) {
        gStrokes.clear();
        TestingUserX11Key(row.keysym, row.base);
        // Stops the test before gStrokes[0] is read from an empty list, and also catches a key
        // reported twice.
        ASSERT_EQ(gStrokes.size(), 1u) << row.keysym;
        EXPECT_EQ(gStrokes[0].first, row.key) << row.keysym;
        EXPECT_EQ(gStrokes[0].second, row.character) << row.keysym;
    }
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(window);
    UnregisterClass("Key Recorder", nullptr);
}

} // namespace
