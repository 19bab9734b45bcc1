#pragma once
// The editor's window as a drawing context: the child window of class "ZUR Window Class" inside
// the host's window, its own device context and 30 ms timer, the routing of its messages to the
// editor root and the mouse capturer, the modifier keys, the in-place "EDIT" text entry, and the
// settings-file open and save dialogs with the last directory kept in the registry.
//
// The host window contexts derive from it: their constructors place the window
// (CreateEditorWindow) and the protected hooks adjust the routing: the editor's paint, press and
// timer entries, messages answered 0, the default procedure, the system capture around presses,
// and the text entry's placement, opening and end. The window class is registered for the first
// window of the module and unregistered after the last. Both dialogs let go of the system's mouse
// capture first, so subclasses need not.
//
// UI thread only.
#include "VSTFramework/Source/SettingsTextFormat.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Win32/Win32.h"
#include "VSTFramework/Source/Win/WinContext.h"

class PluginUIRoot;

class WinWindowContext : public WinContext {
public:
    static constexpr const char* kWindowClassName = "ZUR Window Class";
    static constexpr UINT kTimerPeriod = 30; // ms
    static constexpr int kTextEditLimit = 64;
    // Larger settings files are refused as unreadable rather than read into memory.
    static constexpr std::size_t kMaxSettingsFileSize = SettingsTextFormat::kMaxTextSize;

    // root is not owned. The window is made by the subclass.
    WinWindowContext(PluginUIRoot* root, const Rect& bounds);
    // Cancels an open text entry, then destroys the window and its timer.
    ~WinWindowContext() override;

    void GetBounds(Rect& bounds) override { bounds = mBounds; }
    // The cursor in client coordinates, each taken as signed 16 bits.
    void GetMousePosition(Point& where) override;
    void ShowHoverHelp(std::int16_t) override {}
    void HideHoverHelp() override {}
    // The right mouse button counts as Ctrl; Ctrl and Shift both read false while both keys are down.
    bool IsControlDown() override;
    bool IsShiftDown() override;
    bool IsControlShiftDown() override;
    bool IsExtraModifierDown() override { return false; }
    void SetMouseCapturer(MouseCapturer* capturer) override { mCapturer = capturer; }
    void ReleaseMouseCapturer() override { mCapturer = nullptr; }
    // Client coordinates; no origin applied.
    void ValidateRect(const Rect& rect) override;
    void InvalidateRect(const Rect& rect) override;
    // The open dialog and the whole file, with one zero byte after it that length does not count
    // (so the text of a file without a zero byte ends at the end of the file); null when cancelled
    // or when the file could not be read (reported). The caller deletes the buffer with delete[].
    char* OpenSettingsFile(const std::string& extension, std::size_t& length) override;
    // The save dialog and the whole data written; failures are reported.
    void SaveSettingsFile(const char* data, std::size_t length, const std::string& defaultName,
                          const std::string& extension) override;
    // On Linux a dialog leaves the host running while it is open (the host may close the editor
    // meanwhile); on Windows it has ended before the host's call returns.
    void EndSettingsFileDialogs() override;
    // An "EDIT" child over the area with the text selected and the focus; Return commits,
    // Escape, a focus loss or a press elsewhere cancel. Takes ownership of user.
    void OpenTextEditDialog(const Rect& area, const std::string& text, TextEditDialogUser* user) override;
    virtual bool IsTextEditOpen() { return mTextEditControl != nullptr; }

    // Strictly inside the open entry's rectangle.
    bool IsInTextEditRect(std::int32_t x, std::int32_t y) const;

    HWND GetWindow() const { return mWindow; }
    HWND GetTextEditControl() const { return mTextEditControl; }
    MouseCapturer* GetMouseCapturer() const { return mCapturer; }
    bool IsControlLatched() const { return mControlLatch; }
    PluginUIRoot* GetRoot() const { return mRoot; }
    const std::string& GetRecentDirectoriesKey() const { return mRecentDirectoriesKey; }

    // Delivers the editor windows' due messages (paint, input, timers). Linux hosts run no message
    // loop of ours, so the bindings call this from the host's editor idle; on Windows the host's
    // loop delivers them and this does nothing. Calls from inside a delivery do nothing.
    static void DeliverWindowMessages();
    // The module's living contexts with a window, oldest first.
    static const std::vector<WinWindowContext*>& GetOpenContexts();
    static bool IsOpenContext(const WinWindowContext* context);

protected:
    struct WindowPlacement {
        HWND parent;
        int x, y, width, height;
        const char* title;
        UINT classStyle; // used by the module's first window, which registers the class
    };
    struct TextEditPlacement {
        Rect entry;              // the rectangle presses are tested against
        int x, y, width, height; // the control, client coordinates
        DWORD style;
    };

    // Registers the class when no context has a window yet, makes the child window, takes its
    // device context and starts the timer. Throws AppFrame::ResAlloc after undoing what it made.
    void CreateEditorWindow(const WindowPlacement& placement);
    // The inverse; does nothing without a window. The last window unregisters the class.
    void DestroyEditorWindow() noexcept;

    // Every message of the window, before anything else.
    virtual void BeforeWindowMessage() {}
    // Messages answered 0 and otherwise ignored.
    virtual bool IsIgnoredMessage(UINT message);
    // Messages the window does not handle.
    virtual LRESULT DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Around presses and releases: the system's capture for the window.
    virtual void CaptureSystemMouse();
    virtual void ReleaseSystemMouse();
    // The editor's entries; area and points in client coordinates. The defaults go to the root.
    virtual void PaintEditor(const Rect& area);
    virtual void EditorMouseDown(int x, int y);
    // The timer while no capturer is set.
    virtual void EditorTimer();
    // Where the entry's control goes for an area given by the root.
    virtual TextEditPlacement PlaceTextEdit(const Rect& area);
    // Right after the control was made and subclassed, and right after it was destroyed.
    virtual void OnTextEditOpened(HWND control);
    virtual void OnTextEditEnded() {}
    // Messages of the entry's control while it is subclassed.
    virtual LRESULT TextEditMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

    // The window procedure's body for a window with a context.
    LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Paint, timer and mouse messages.
    void HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Hands the text (or none) to the client, deletes it and destroys the control.
    void EndTextEdit(bool commit);
    // The control's own procedure.
    LRESULT CallTextEditProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    // Reports what an entry from the window threw.
    void ReportWindowError(bool outOfMemory) noexcept;

    std::string mRecentDirectoriesKey;
    HWND mWindow = nullptr;
    HWND mTextEditControl = nullptr;
    PluginUIRoot* mRoot;
    MouseCapturer* mCapturer = nullptr;
    bool mControlLatch = false;
    Rect mBounds;
    TextEditDialogUser* mTextEditUser = nullptr;
    Rect mTextEditRect{0, 0, 0, 0};
    WNDPROC mTextEditProcedure = nullptr;
    bool mTimerRunning = false;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK TextEditProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    // Directory memory of the settings-file dialogs.
    std::string InitialDirectory(const std::string& valueName) const;
    void RememberDirectory(const std::string& valueName, const std::string& path) const;
    void ReportFileError(const char* title, const char* text) const noexcept;
};
