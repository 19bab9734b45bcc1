// A plug-in's editor opened the way VST 2 hosts open it: on Linux an X11 window of the editor's
// size whose id is handed to effEditOpen, on Windows a top-level window whose HWND is; idle calls
// every 30 ms while the host pumps its events, and the window's pixels read back for a picture.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class VstHostedPlugin;

struct EditorPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB, rows top to bottom
};

class EditorWindow {
public:
    // Throws std::runtime_error without an X display on Linux ($DISPLAY), an editor or its rectangle.
    explicit EditorWindow(VstHostedPlugin& plugin);
    // Closes the editor, then the window.
    ~EditorWindow();

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // Idles the editor for the given time; false once the user closed the window.
    bool IdleFor(int milliseconds);
    EditorPixels Capture();
    // A left click at a point of the editor, handed to the window under it (Windows only).
    void Click(int x, int y);
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

private:
    struct Native;
    VstHostedPlugin& mPlugin;
    std::unique_ptr<Native> mX;
    int mWidth = 0;
    int mHeight = 0;
    bool mEditorOpen = false;
};
