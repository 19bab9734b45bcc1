// A plug-in's editor opened the way Linux VST 2 hosts open it: an X11 window of the editor's
// size whose id is handed to effEditOpen, idle calls every 30 ms while the host pumps its
// events, and the window's pixels read back for a picture.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class VstHostedPlugin;

struct EditorPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, rows top to bottom
};

class EditorWindow {
public:
    // Throws std::runtime_error without an X display ($DISPLAY), an editor or its rectangle.
    explicit EditorWindow(VstHostedPlugin& plugin);
    // Closes the editor, then the window.
    ~EditorWindow();

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // Idles the editor for the given time; false once the user closed the window.
    bool IdleFor(int milliseconds);
    EditorPixels Capture();
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

private:
    struct X11;
    VstHostedPlugin& mPlugin;
    std::unique_ptr<X11> mX;
    int mWidth = 0;
    int mHeight = 0;
    bool mEditorOpen = false;
};
