/*
 * Mouse messages enter a replaced window procedure, which gives presses to the root, and moves and
 * releases to the current capturer or, without one, to the root. An open text entry comes first
 * and keeps presses from the root. Its normal end takes a single path that reads the text, calls
 * the waiting user and then frees user and control. The root creates this context and keeps a
 * second, typed pointer to it, through which the test class reaches the entry and modifier state.
 */
#pragma once
// An open editor on the headless platform for the tests of controls, text frames and meters.
// Its window routes real mouse messages to the root as the host window contexts do (a right
// press latches Ctrl), reads the modifiers from the key state with the editor's rules (Ctrl and
// Shift each read false while both are held) and runs the in-place text entry in an "EDIT"
// child (Return commits, Escape and focus loss cancel). Time is frozen and moved in ticks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerManager.h"

class EditingWindowContext : public TestWindowContext {
public:
    static constexpr int kTextLimit = 64;

    EditingWindowContext(PluginUIRoot* root, int width, int height) : TestWindowContext(width, height), mRoot(root) {
        // The user data goes in before the procedure, because WindowProcedure finds its object
        // through it.
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
    }
    // Clearing the handle first makes the focus loss during DestroyWindow a no-op in EndEntry, so
    // a pending user is deleted without a TextEditDone call. The default procedure goes back
    // before the base destroys the window, since messages sent then would reach an object already
    // partly destroyed.
    ~EditingWindowContext() override {
        if (HWND control = textEditControl) {
            textEditControl = nullptr;
            DestroyWindow(control);
        }
        delete textEditUser;
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
    }

    bool IsControlShiftDown() override { return KeyDown(VK_CONTROL) && KeyDown(VK_SHIFT); }
    // The latch counts as Ctrl but not in the both-held test, which looks at the keys alone: a
    // right press with Shift held reads Ctrl and Shift both true.
    bool IsControlDown() override { return !IsControlShiftDown() && (KeyDown(VK_CONTROL) || controlLatch); }
    bool IsShiftDown() override { return !IsControlShiftDown() && KeyDown(VK_SHIFT); }
    bool IsExtraModifierDown() override { return false; }

    // Takes ownership of the user: EndEntry deletes it after its callback, the destructor without
    // one.
    void OpenTextEditDialog(const Rect& rect, const std::string& text, TextEditDialogUser* user) override {
        textEditRect = rect;
        delete textEditUser;
        textEditUser = user;
        ++entriesOpened;
        // The control is placed slightly outside the rectangle: {10, 20, 60, 36} gives a control
        // at (9, 18), 50 wide and 20 high.
        textEditControl = CreateWindowEx(0, "EDIT", "", 0x50801084, rect.left - 1, rect.top - 2, rect.right - rect.left,
                                         rect.bottom - rect.top + 4, window, nullptr, nullptr, nullptr);
        ASSERT_NE(textEditControl, nullptr);
        SetWindowLongPtr(textEditControl, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SendMessage(textEditControl, WM_SETFONT, reinterpret_cast<WPARAM>(GetCurrentObject(mDC, OBJ_FONT)), TRUE);
        SendMessage(textEditControl, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        // The same limit sizes the buffer in EndEntry, which adds one place for the terminating
        // zero.
        SendMessage(textEditControl, EM_LIMITTEXT, kTextLimit, 0);
        SetWindowText(textEditControl, text.c_str());
        SendMessage(textEditControl, EM_SETSEL, 0, -1);
        SetFocus(textEditControl);
        // Swapped in last, so the set-up messages above go straight to the control's own
        // procedure, which is kept for forwarding.
        mEditProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(textEditControl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EntryProcedure)));
    }

    // All four edges count as outside: with left 10 and right 60, only x from 11 to 59 is inside.
    // The test uses the requested rectangle, not the larger control.
    bool IsInTextEditRect(int x, int y) const {
        return textEditRect.left < x && x < textEditRect.right && textEditRect.top < y && y < textEditRect.bottom;
    }

    // Non-null exactly while an entry counts as open; presses and EndEntry go by it.
    HWND textEditControl = nullptr;
    TextEditDialogUser* textEditUser = nullptr;
    Rect textEditRect{0, 0, 0, 0};
    bool controlLatch = false;
    int entriesOpened = 0;

private:
    static bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }
    static EditingWindowContext* Of(HWND window) {
        return reinterpret_cast<EditingWindowContext*>(GetWindowLongPtr(window, GWLP_USERDATA));
    }

    // A cancel passes null to TextEditDone, while committing an emptied field passes a pointer to
    // an empty string. A call with no entry open does nothing.
    void EndEntry(bool commit) {
        HWND control = textEditControl;
        if (!control)
            return;
        // Cleared first: destroying the control loses its focus, which must not end it again.
        textEditControl = nullptr;
        std::string text;
        if (commit) {
            char buffer[kTextLimit + 1] = {};
            GetWindowText(control, buffer, sizeof buffer);
            text = buffer;
        }
        // Taken out of the member before the callback, because OpenTextEditDialog and the
        // destructor delete whatever the member holds.
        TextEditDialogUser* user = textEditUser;
        textEditUser = nullptr;
        // Cleans up on leaving the function, even if TextEditDone throws; the user and its control
        // both live until the callback has ended.
        struct Cleanup {
            HWND control;
            TextEditDialogUser* user;
            ~Cleanup() {
                delete user;
                DestroyWindow(control);
            }
        } cleanup{control, user};
        if (user)
            user->TextEditDone(commit ? &text : nullptr);
    }

    static LRESULT CALLBACK EntryProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
        EditingWindowContext* self = Of(control);
        switch (message) {
        case WM_GETDLGCODE:
            // Asks for all keys, so that dialog key handling leaves Return and Escape to this
            // procedure.
            return DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                self->EndEntry(wParam == VK_RETURN);
                // The control is destroyed by now, so the message must not go on to its old
                // procedure.
                return 0;
            }
            break;
        case WM_KILLFOCUS:
            self->EndEntry(false);
            return 0;
        default:
            break;
        }
        return CallWindowProc(self->mEditProcedure, control, message, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        EditingWindowContext* self = Of(window);
        if (!self)
            return DefWindowProc(window, message, wParam, lParam);
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        PluginUIRoot* root = self->mRoot;
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // The press that ends an entry is used up: the root doesn't see it and a right press
            // sets no latch, so reaching a control takes a second press.
            if (self->textEditControl) {
                // A press outside the open entry ends it as a loss of focus.
                if (!self->IsInTextEditRect(x, y))
                    self->EndEntry(false);
                return 0;
            }
            // Set before MouseDown, so that handlers already read Ctrl during the press; it holds
            // through the drag.
            if (message == WM_RBUTTONDOWN)
                self->controlLatch = true;
            {
                PluginUIRoot::DrawingScope scope(root, true);
                root->MouseDown(x, y);
            }
            return 0;
        case WM_MOUSEMOVE: {
            PluginUIRoot::DrawingScope scope(root, false);
            (self->capturer ? self->capturer : root)->CaptureMouseMoved(Point{x, y});
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            // Dropped before the release is passed on, so CaptureMouseUp sees Ctrl only if the key
            // itself is down.
            if (message == WM_RBUTTONUP)
                self->controlLatch = false;
            PluginUIRoot::DrawingScope scope(root, false);
            (self->capturer ? self->capturer : root)->CaptureMouseUp(Point{x, y});
            return 0;
        }
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    }

    PluginUIRoot* mRoot;
    WNDPROC mEditProcedure = nullptr;
};

class ControlsRoot : public TestUIRoot {
public:
    using TestUIRoot::TestUIRoot;
    DrawContext* CreateWindowContext() override {
        auto* context = new EditingWindowContext(this, mBounds.right - mBounds.left, mBounds.bottom - mBounds.top);
        window = context;
        editing = context;
        // Both pointers name the same object and are cleared together when it is deleted, so
        // neither is left dangling.
        context->onDelete = [this] { window = nullptr, editing = nullptr; };
        return context;
    }
    EditingWindowContext* editing = nullptr;
};

// An open editor whose content frame (the whole window, grey) holds what a test builds.
class ControlsTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        UseHeadlessEditorPlatform();
        // Key state belongs to the platform, not to this object, so a key left down through Hold
        // could otherwise reach the next test.
        for (int key : {VK_CONTROL, VK_SHIFT})
            TestingUserSetKeyState(key, false);
        // Must be set before Open, as CreateEditor returns null while the factory is empty.
        core.makeEditor = [this](PluginUIRoot* r) {
            content =
                new RecordingFrame(r->GetRootFrame(), "content", 0, 0, kWidth, kHeight, 0, RGB(128, 128, 128), nullptr);
            return content;
        };
        ASSERT_TRUE(root.Open());
        root.PaintAll();
    }
    void TearDown() override {
        root.Close();
        Win32TestReleaseTickCount();
    }

    HWND Window() const { return root.window->window; }
    EditingWindowContext& Context() const { return *root.editing; }
    void Mouse(UINT message, int x, int y) { TestingUserMouse(Window(), message, x, y); }
    void Press(int x, int y) { Mouse(WM_LBUTTONDOWN, x, y); }
    void Drag(int x, int y) { Mouse(WM_MOUSEMOVE, x, y); }
    void Release(int x, int y) { Mouse(WM_LBUTTONUP, x, y); }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // Moves the tick counter on (no message is delivered) and runs the editor's idle pass.
    void AdvanceTicks(int ticks) {
        // A tick is 17 counts, so AdvanceTicks(3) moves the counter by 51 but still runs Idle only
        // once. The argument must not be negative, as it is converted to an unsigned value.
        Win32TestAdvanceTickCount(17u * static_cast<DWORD>(ticks));
        PluginUIRoot::DrawingScope scope(&root, true);
        root.Idle();
    }
    void Hold(int key, bool down) { TestingUserSetKeyState(key, down); }
    TestingPixels Pixels() { return root.window->Pixels(); }

    // Declared before the root, which holds its address and, being destroyed first, can still use
    // it while closing.
    EditorCore core;
    ControlsRoot root{&core, Rect{0, 0, kWidth, kHeight}};
    Frame* content = nullptr;
};
