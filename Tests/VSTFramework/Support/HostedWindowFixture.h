#pragma once
// The editor window context inside a host window of the tests' own on the headless platform,
// and an editor root that records what the window routes to it.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/OGWorld.h"
#include "VSTFramework/Source/Win/WinWindowContext.h"

// A plain top-level window standing in for the window a host hands to the editor.
class HostWindow {
public:
    explicit HostWindow(int width = 400, int height = 300) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Host Test Window";
        RegisterClass(&wc); // already there after the first host
        window = CreateWindowEx(0, "Host Test Window", "Host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                nullptr, nullptr, nullptr);
    }
    ~HostWindow() { DestroyWindow(window); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND window;
};

// The editor's child window at the host's top-left corner, as a host window context makes it.
class HostedWindowContext : public WinWindowContext {
public:
    HostedWindowContext(PluginUIRoot* root, const Rect& bounds, HWND parent) : WinWindowContext(root, bounds) {
        CreateEditorWindow(
            WindowPlacement{parent, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top, "Window", CS_OWNDC});
    }
};

// Records the window's calls; a press starts a capture when asked to.
class RecordingRoot : public PluginUIRoot {
public:
    explicit RecordingRoot(const Rect& bounds = Rect{0, 0, 200, 120}) : PluginUIRoot(nullptr, bounds) {}

    void CaptureMouseMoved(const Point& p) override { Note("root move", p); }
    void CaptureMouseUp(const Point& p) override { Note("root up", p); }
    void CaptureIdle() override { log.push_back("root idle"); }
    void MouseDown(int x, int y) override {
        Note("root down", Point{x, y});
        if (throwOnDown)
            throw std::runtime_error("press");
        if (capturesOnDown && context)
            context->SetMouseCapturer(this);
    }
    void Paint(const Rect* area) override {
        Note("paint", Point{area ? area->right : -1, area ? area->bottom : -1});
        if (onPaint)
            onPaint();
        if (context && paintColour >= 0) {
            context->BeginDraw();
            context->SetForeColor(RGBColor{static_cast<std::uint16_t>(paintColour), 0, 0});
            context->FillRect(Rect{0, 0, 10, 10});
            context->EndDraw();
        }
    }
    bool DisablesOffscreenDrawing() override { return false; }
    OGWorld* CreatePicture(int id) override { return new OGWorld(static_cast<std::uint16_t>(id), nullptr); }
    OGWorld* CreateOffscreen(const Rect& rect) override { return new OGWorld(rect, nullptr); }
    DrawContext* CreateWindowContext() override { return nullptr; }

    void Note(const std::string& what, const Point& p) {
        log.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y) + (IsDrawing() ? " drawing" : ""));
    }

    WinWindowContext* context = nullptr;
    std::vector<std::string> log;
    bool capturesOnDown = false;
    bool throwOnDown = false;
    int paintColour = -1;
    std::function<void()> onPaint;
};

// A capturer of the tests' own.
class RecordingCapturer : public DrawContext::MouseCapturer {
public:
    void CaptureMouseMoved(const Point& p) override { log.push_back("move " + Text(p)); }
    void CaptureMouseUp(const Point& p) override { log.push_back("up " + Text(p)); }
    void CaptureIdle() override { log.push_back("idle"); }

    static std::string Text(const Point& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    std::vector<std::string> log;
};

inline bool IsWindowClassRegistered() {
    WNDCLASS wc{};
    return GetClassInfo(WinContext::GetModuleInstance(), WinWindowContext::kWindowClassName, &wc) != FALSE;
}
