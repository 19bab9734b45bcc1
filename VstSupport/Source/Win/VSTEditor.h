#pragma once
// The product's editor in a VST host: the editor root and, towards the host, the SDK's editor
// (size, open into the host's window, idle, close). Its window context is a VSTWinWindowContext.
//
// Every entry that reaches the frames waits for the plug-in's mutex, so that a host program
// change never lands in the middle of one; a press that starts a drag keeps the mutex until the
// drag's release (the drag lock), and a program change that finds it busy waits as the pending
// program for the next idle pass or the editor's close.
//
// UI thread only, except IsDragLockHeld.
#include <atomic>
#include <cstdint>
#include <thread>

#include "Platform/VstSdk/AEffEditor.h"
#include "Platform/VstSdk/VstTypes.h"
#include "VSTFramework/Source/PluginUIRoot.h"

class VSTPlugin;

class VSTEditor : public PluginUIRoot, public AEffEditor {
public:
    VSTEditor(VSTPlugin* plugin, std::int16_t width, std::int16_t height);
    ~VSTEditor() override;

    // AEffEditor
    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    // Delivers the editor window's messages (Linux hosts run no loop of ours), then the idle pass.
    void idle() override;
    bool isOpen() override { return IsOpen(); }

    // PluginUIRoot
    void CaptureMouseUp(const Point& where) override;
    void CaptureIdle() override;
    void GetWindowOrigin(Point& origin) override;
    void Idle() override;
    bool DisablesOffscreenDrawing() override { return false; }
    OGWorld* CreatePicture(int resourceId) override;
    OGWorld* CreateOffscreen(const Rect& rect) override;
    void OnCaptureStarted(Frame*) override {}
    void OnCaptureEnded(Frame*) override {}
    DrawContext* CreateWindowContext() override;

    // The window context's entries (client coordinates).
    void PaintEntry(const Rect& area);
    void MouseDownEntry(std::int16_t x, std::int16_t y);
    // The idle pass of the host's idle and of the window's timer.
    void IdleEntry();

    // The pending program of the plug-in, applied now.
    void ApplyPendingProgram();
    bool IsDragLockHeld() const { return mDragLock.load(std::memory_order_acquire); }
    // Whether the editor is open on a thread other than the caller's. A host call on another
    // thread must then leave the frames to the editor's thread. Changes only under the
    // plug-in's mutex, so callers holding it get a stable answer.
    bool IsOpenOnAnotherThread() const {
        return mOpenForHost.load(std::memory_order_acquire) && mEditorThread.load() != std::this_thread::get_id();
    }
    bool WantsHostIdle() const { return mHostIdle; }

private:
    // Releases the drag's mutex when a drag holds it.
    void EndDragLock();

    VSTPlugin* mPlugin;
    bool mHostIdle;
    // Read by the host's program changes on any thread.
    std::atomic<bool> mDragLock{false};
    ERect mSizeRecord{0, 0, 0, 0};
    std::atomic<bool> mOpenForHost{false};
    std::atomic<std::thread::id> mEditorThread{};
    // A host that answers the idle request with another editor idle does not recurse.
    bool mInIdle = false;
};
