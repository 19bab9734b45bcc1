/*
 * Carries host calls and window events into the editor's frames under the plug-in's mutex, and
 * turns exceptions into error reports so that they do not reach the host. Most entries hold the
 * mutex through an EntryLock for their own duration; a mouse press takes it directly, because a
 * drag must keep it after the call returns. mDragLock records that state: MouseDownEntry sets it,
 * EndDragLock clears it, and entries arriving in between either skip the locking or return at
 * once.
 */
#include "VstSupport/Source/Win/VSTEditor.h"

#include <new>

#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/Win/OGWorld.h"
#include "VstSupport/Source/Win/VSTPlugin.h"
#include "VstSupport/Source/Win/VSTWinWindowContext.h"

namespace {

constexpr const char* kNoMemory = "There is insufficient memory available.";
constexpr const char* kCannotOpen = "Cannot open editor window.";

// The plug-in's mutex for one entry, unless the drag already holds it on this thread.
class EntryLock {
public:
    // The choice is made once and kept as a null mPlugin, so the destructor unlocks exactly when
    // the constructor locked, even if the drag ends in between.
    EntryLock(VSTPlugin* plugin, bool dragHolds) : mPlugin(dragHolds ? nullptr : plugin) {
        if (mPlugin)
            mPlugin->Lock(false);
    }
    ~EntryLock() {
        if (mPlugin)
            mPlugin->Unlock();
    }
    EntryLock(const EntryLock&) = delete;
    EntryLock& operator=(const EntryLock&) = delete;

private:
    VSTPlugin* mPlugin;
};

} // namespace

// The plug-in must already have its core, which is used here for the base class and the host name.
// mHostIdle is settled once: it is false only for a host whose name contains this text.
VSTEditor::VSTEditor(VSTPlugin* plugin, std::int16_t width, std::int16_t height)
    : PluginUIRoot(plugin->GetCore(), Rect{0, 0, width, height}), AEffEditor(plugin), mPlugin(plugin),
      mHostIdle(plugin->GetCore()->GetHostName().find("sonicWORX") == std::string::npos) {}

VSTEditor::~VSTEditor() {
    // Comes first so that a drag still under way gives the mutex back before the window goes.
    EndDragLock();
    Close();
}

// ---- towards the host ----

bool VSTEditor::getRect(ERect** rect) {
    const Rect bounds = GetBounds();
    // Kept in a member because the host receives a pointer to it and reads it after this call has
    // returned.
    mSizeRecord = ERect{static_cast<VstInt16>(bounds.top), static_cast<VstInt16>(bounds.left),
                        static_cast<VstInt16>(bounds.bottom), static_cast<VstInt16>(bounds.right)};
    *rect = &mSizeRecord;
    return false;
}

bool VSTEditor::open(void* ptr) {
    try {
        EntryLock lock(mPlugin, IsDragLockHeld());
        // Must be set before Open, since CreateWindowContext gets the host's window through
        // getSystemWindow.
        systemWindow = ptr;
        if (!Open())
            return false;
        // Stored before the flag: a thread that sees mOpenForHost set is then sure to read this
        // thread's id.
        mEditorThread.store(std::this_thread::get_id());
        mOpenForHost.store(true, std::memory_order_release);
        return true;
    } catch (const std::bad_alloc&) {
        ReportError(mCore, kCannotOpen, kNoMemory, 0, 2);
    } catch (...) {
        ReportError(mCore, "An unknown error has occurred.", "", 0, 2);
    }
    return false;
}

void VSTEditor::close() {
    try {
        // A drag cut off by the close would keep the mutex for good.
        EndDragLock();
        EntryLock lock(mPlugin, false);
        mOpenForHost.store(false, std::memory_order_release);
        Close();
        AEffEditor::close();
        // IdleEntry does nothing once the editor is closed, so a program still pending is applied
        // here.
        ApplyPendingProgram();
    } catch (const std::bad_alloc&) {
        ReportError(mCore, "Cannot destroy editor window.", kNoMemory, 0, 2);
    } catch (...) {
        ReportError(mCore, "An unknown error has occurred.", "", 0, 2);
    }
}

void VSTEditor::idle() {
    if (mInIdle)
        return;
    mInIdle = true;
    // Clears the flag on every way out, exceptions included; otherwise idle would stay blocked.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mInIdle};
    try {
        // No lock is held here, because the window's own entries take the mutex themselves.
        WinWindowContext::DeliverWindowMessages();
    } catch (...) {
        ReportError(mCore, "An unknown error has occurred.", "", 0, 2);
    }
    IdleEntry();
}

void VSTEditor::IdleEntry() {
    // During a drag the whole pass is skipped, so a pending program waits until the release.
    if (!IsOpen() || IsDragLockHeld())
        return;
    try {
        {
            EntryLock lock(mPlugin, false);
            DrawingScope scope(this, HasPainted());
            ApplyPendingProgram();
            HostIdle();
        }
        // Asked outside the mutex and the scope: the host may answer with calls of its own.
        if (mHostIdle)
            mPlugin->masterIdle();
    } catch (...) {
        ReportError(mCore, "An unknown error has occurred.", "", 0, 2);
    }
}

// Both callers hold the mutex. Taking the program also clears it, so it is applied once; -1 means
// that none is pending.
void VSTEditor::ApplyPendingProgram() {
    const std::int32_t program = mPlugin->TakePendingProgram();
    if (program != -1 && mCore)
        mCore->SetCurrentProgram(program);
}

// ---- the window's entries ----

void VSTEditor::PaintEntry(const Rect&) {
    try {
        EntryLock lock(mPlugin, IsDragLockHeld());
        DrawingScope scope(this, false);
        mPainted = true;
        const Rect bounds = GetBounds();
        Paint(&bounds);
    } catch (const std::bad_alloc&) {
        ReportError(mCore, kCannotOpen, kNoMemory, 0, 2);
    } catch (...) {
        ReportError(mCore, "An unknown error occurred.", "", 0, 2);
    }
}

void VSTEditor::MouseDownEntry(std::int16_t x, std::int16_t y) {
    // A second press during a drag is ignored: it would lock the mutex again, while EndDragLock
    // unlocks only once.
    if (!IsOpen() || IsDragLockHeld())
        return;
    try {
        mPlugin->Lock(false);
        // Set only after the mutex is held, and before MouseDown, so that entries reached from
        // inside the press do not lock again.
        mDragLock.store(true, std::memory_order_release);
        DrawingScope scope(this, true);
        MouseDown(x, y);
        // A press that started no drag lets go at once; a drag keeps the mutex until its release.
        if (!GetCapture())
            EndDragLock();
    } catch (const std::bad_alloc&) {
        // Released before the report, so that the mutex is not held while the error is shown.
        EndDragLock();
        ReportError(mCore, kCannotOpen, kNoMemory, 0, 2);
    } catch (...) {
        EndDragLock();
        ReportError(mCore, "An unknown error occurred.", "", 0, 2);
    }
}

// Only the call that turns the flag from true to false unlocks, so release, close and destructor
// may all call this.
void VSTEditor::EndDragLock() {
    if (mDragLock.exchange(false, std::memory_order_acq_rel))
        mPlugin->Unlock();
}

// ---- PluginUIRoot ----

void VSTEditor::CaptureMouseUp(const Point& where) {
    // Gives the mutex back after the base class has handled the release, even if that throws.
    struct Release {
        VSTEditor* editor;
        ~Release() { editor->EndDragLock(); }
    } release{this};
    PluginUIRoot::CaptureMouseUp(where);
}

// Takes no lock of its own: the press that began the drag still holds the mutex.
void VSTEditor::CaptureIdle() {
    DrawingScope scope(this, true);
    PluginUIRoot::CaptureIdle();
}

void VSTEditor::GetWindowOrigin(Point& origin) { origin = Point{mSizeRecord.left, mSizeRecord.top}; }

void VSTEditor::Idle() {
    PluginUIRoot::Idle();
    if (mHostIdle)
        mPlugin->masterIdle();
}

// Before a window context exists the picture is made with a null window. The cast relies on
// CreateWindowContext, which creates this context type.
OGWorld* VSTEditor::CreatePicture(int resourceId) {
    auto* context = static_cast<VSTWinWindowContext*>(GetWindowContext());
    return new OGWorld(static_cast<std::uint16_t>(resourceId), context ? context->GetWindow() : nullptr);
}

OGWorld* VSTEditor::CreateOffscreen(const Rect& rect) {
    auto* context = static_cast<VSTWinWindowContext*>(GetWindowContext());
    return new OGWorld(rect, context ? context->GetWindow() : nullptr);
}

DrawContext* VSTEditor::CreateWindowContext() {
    return new VSTWinWindowContext(static_cast<HWND>(getSystemWindow()), this, GetBounds());
}
