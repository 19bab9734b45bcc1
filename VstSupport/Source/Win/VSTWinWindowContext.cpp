/*
 * Hands the editor window's paint, press and timer events to the VSTEditor through a plain
 * pointer, so the editor must outlive the window.
 */
#include "VstSupport/Source/Win/VSTWinWindowContext.h"

#include "VstSupport/Source/Win/VSTControlWordScope.h"
#include "VstSupport/Source/Win/VSTEditor.h"

VSTWinWindowContext::VSTWinWindowContext(HWND systemWindow, VSTEditor* editor, const Rect& bounds)
    : WinWindowContext(editor, bounds), mEditor(editor) {
    // Only the size of bounds counts for placement: (10, 20) to (310, 220) gives a 300 by 200
    // child.
    CreateEditorWindow(WindowPlacement{systemWindow, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                       "Window", CS_OWNDC});
}

void VSTWinWindowContext::BeforeWindowMessage() { VSTControlWordScope::Set(); }

void VSTWinWindowContext::PaintEditor(const Rect& area) { mEditor->PaintEntry(area); }

void VSTWinWindowContext::EditorMouseDown(int x, int y) {
    mEditor->MouseDownEntry(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void VSTWinWindowContext::EditorTimer() { mEditor->IdleEntry(); }
