#pragma once
// The VST editor's window: a child of the host's window, of the shared "ZUR Window Class" with
// its own device context, whose paint, press and timer messages go to the VSTEditor's entries and
// whose every message first sets the module's floating-point control word.
#include "VSTFramework/Source/Win/WinWindowContext.h"

class VSTEditor;

class VSTWinWindowContext : public WinWindowContext {
public:
    // Makes the window at (0, 0) of the host's window; throws AppFrame::ResAlloc when it cannot.
    VSTWinWindowContext(HWND systemWindow, VSTEditor* editor, const Rect& bounds);

    VSTEditor* GetEditor() const { return mEditor; }

protected:
    void BeforeWindowMessage() override;
    void PaintEditor(const Rect& area) override;
    void EditorMouseDown(int x, int y) override;
    void EditorTimer() override;

private:
    VSTEditor* mEditor;
};
