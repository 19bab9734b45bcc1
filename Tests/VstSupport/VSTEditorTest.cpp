// The VST editor bridge in this process on the headless platform: the host's window, the
// editor's rectangle, the plug-in mutex around presses and drags, pending program changes, the
// host idle request and the shared window class.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Resources/ThrumvaneResources.h"
#include "Tests/VSTFramework/Support/HostedWindowFixture.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VstSupport/Source/Win/QRBVstKavrelMetaClass.h"
#include "VstSupport/Source/Win/VSTEditor.h"
#include "VstSupport/Source/Win/VSTPlugin.h"
#include "VstSupport/Source/Win/VSTWinWindowContext.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBVstKavrelMetaClass(); }

namespace {

// The input gain slider's thumb at 0 dB, in window coordinates: a press there starts a drag.
constexpr int kThumbX = 466;
constexpr int kThumbY = 133;

struct TestHost {
    // Opcodes not listed answer 0. The callback gets no pointer to the fixture, so what it counts
    // and reports lives in statics shared by all plug-ins of a test.
    static VstIntPtr Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
        switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterIdle:
            ++idles;
            return 0;
        case audioMasterGetProductString:
            std::strcpy(static_cast<char*>(ptr), product.c_str());
            return 1;
        default:
            return 0;
        }
    }
    static inline std::atomic<int> idles{0};
    static inline std::string product = "Test Host";
};

// Another thread's try at the plug-in's mutex, as a host's program change makes it.
bool OtherThreadGetsMutex(VSTPlugin& plugin) {
    bool got = false;
    // The try has to come from another thread, since the test's own thread is the one that holds
    // the mutex during a drag. Lock(true) must return without waiting, or the join would hang
    // there. The join also makes the plain bool readable afterwards.
    std::thread([&] {
        got = plugin.Lock(true);
        if (got)
            plugin.Unlock();
    }).join();
    return got;
}

class VstEditorBridge : public ::testing::Test {
protected:
    // Runs once, before the first fixture is built, so the platform and the resources are in place
    // before a window or plug-in is made.
    static void SetUpTestSuite() {
        TestingUserUseHeadless();
        RegisterThrumvaneResources();
    }

    VstEditorBridge() {
        // Reset before Create, because the idle test leaves another product name in the static.
        TestHost::product = "Test Host";
        TestHost::idles = 0;
        plugin = VSTPlugin::Create(TestHost::Callback);
    }
    ~VstEditorBridge() override {
        // The body runs before the members are destroyed, so the plug-in closes, with its editor
        // if still open, while the host window exists.
        if (plugin)
            plugin->getAeffect()->dispatcher(plugin->getAeffect(), effClose, 0, 0, nullptr, 0.0f);
    }

    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
        AEffect* e = plugin->getAeffect();
        return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
    }
    void OpenEditor() {
        ASSERT_EQ(Dispatch(effEditOpen, 0, 0, host.window), 1);
        Dispatch(effEditIdle);
        // Moves the test clock so that the tests start from an editor that has painted.
        TestingUserAdvanceTime(50);
        ASSERT_TRUE(plugin->GetVstEditor()->HasPainted());
    }
    HWND EditorWindow() {
        return static_cast<VSTWinWindowContext*>(plugin->GetVstEditor()->GetWindowContext())->GetWindow();
    }
    void Mouse(UINT message, int x, int y) { TestingUserMouse(EditorWindow(), message, x, y); }
    int Program() { return plugin->GetCore()->GetCurrentProgram(); }

    HostWindow host{800, 600};
    VSTPlugin* plugin = nullptr;
};

TEST_F(VstEditorBridge, RectangleIsTheEditorSizeAtTheOrigin) {
    ASSERT_NE(plugin, nullptr);
    OpenEditor();
    ERect* rect = nullptr;
    EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    const auto [width, height] = plugin->GetCore()->GetEditorSize();
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, width);
    EXPECT_EQ(rect->bottom, height);
    ERect* direct = nullptr;
    // The editor's own getRect returns false yet still sets the pointer, so the dispatcher's 1
    // above is not a copy of that result. Both ways lend the same ERect.
    EXPECT_FALSE(plugin->GetVstEditor()->getRect(&direct));
    EXPECT_EQ(direct, rect);
}

TEST_F(VstEditorBridge, EditorOpenStateReachesTheCore) {
    EXPECT_FALSE(plugin->IsEditorOpen());
    // Editor calls before open and idle without an editor window do nothing.
    Dispatch(effEditIdle);
    Dispatch(effEditClose);
    OpenEditor();
    EXPECT_TRUE(plugin->IsEditorOpen());
    EXPECT_TRUE(plugin->GetCore()->IsEditorOpen());
    Dispatch(effEditClose);
    EXPECT_FALSE(plugin->IsEditorOpen());
}

TEST_F(VstEditorBridge, PressWithoutDragLetsTheMutexGoAtOnce) {
    OpenEditor();
    Mouse(WM_LBUTTONDOWN, 3, 3);
    // A press that captures nothing must release the mutex before the message returns, not at the
    // button's release; hence the check on both sides of WM_LBUTTONUP.
    EXPECT_EQ(plugin->GetVstEditor()->GetCapture(), nullptr);
    EXPECT_FALSE(plugin->GetVstEditor()->IsDragLockHeld());
    EXPECT_TRUE(OtherThreadGetsMutex(*plugin));
    Mouse(WM_LBUTTONUP, 3, 3);
    EXPECT_TRUE(OtherThreadGetsMutex(*plugin));
}

TEST_F(VstEditorBridge, ProgramChangeDuringADragWaitsForTheIdleAfterTheRelease) {
    OpenEditor();
    Mouse(WM_LBUTTONDOWN, kThumbX, kThumbY);
    // Without a capture there is no drag, and the mutex checks below would prove nothing.
    ASSERT_NE(plugin->GetVstEditor()->GetCapture(), nullptr) << "the press did not start a drag";
    EXPECT_TRUE(plugin->GetVstEditor()->IsDragLockHeld());
    EXPECT_FALSE(OtherThreadGetsMutex(*plugin));

    // From another thread and from the editor's own: both wait, the later one wins.
    std::thread([&] { Dispatch(effSetProgram, 0, 3); }).join();
    Dispatch(effSetProgram, 0, 4);
    // The host already reads back the program it asked for, 4, while the core still runs 0.
    EXPECT_EQ(Dispatch(effGetProgram), 4);
    EXPECT_EQ(Program(), 0);
    Mouse(WM_MOUSEMOVE, kThumbX, kThumbY - 10);
    // An idle pass in mid-drag must leave the request pending.
    Dispatch(effEditIdle);
    EXPECT_EQ(Program(), 0);

    Mouse(WM_LBUTTONUP, kThumbX, kThumbY - 10);
    EXPECT_FALSE(plugin->GetVstEditor()->IsDragLockHeld());
    EXPECT_TRUE(OtherThreadGetsMutex(*plugin));
    // The release frees the mutex but applies nothing. The core stays at 0 until the next idle
    // takes it to 4; program 3, overwritten while waiting, is never loaded.
    EXPECT_EQ(Program(), 0);
    Dispatch(effEditIdle);
    EXPECT_EQ(Program(), 4);
}

TEST_F(VstEditorBridge, ClosingTheEditorAppliesThePendingProgramAndEndsTheDrag) {
    OpenEditor();
    Mouse(WM_LBUTTONDOWN, kThumbX, kThumbY);
    ASSERT_TRUE(plugin->GetVstEditor()->IsDragLockHeld());
    Dispatch(effSetProgram, 0, 7);
    EXPECT_EQ(Program(), 0);
    // No button release and no idle come first: closing alone must apply 7 and give up the drag's
    // lock.
    Dispatch(effEditClose);
    EXPECT_EQ(Program(), 7);
    EXPECT_FALSE(plugin->GetVstEditor()->IsDragLockHeld());
    EXPECT_TRUE(OtherThreadGetsMutex(*plugin));
    // Without an editor the host's program changes land at once.
    Dispatch(effSetProgram, 0, 2);
    EXPECT_EQ(Program(), 2);
}

TEST_F(VstEditorBridge, HostIdleIsAskedForAfterEveryIdlePassExceptInOneHost) {
    OpenEditor();
    // Opening has already idled, so only the difference counts. It is a lower bound, as the
    // timer's passes add to the same counter.
    const int before = TestHost::idles;
    Dispatch(effEditIdle);
    Dispatch(effEditIdle);
    EXPECT_GE(TestHost::idles - before, 2);
    // The window's own timer runs the same pass without the host's idle.
    const int timed = TestHost::idles;
    TestingUserAdvanceTime(WinWindowContext::kTimerPeriod);
    EXPECT_GE(TestHost::idles - timed, 1);

    // Set before Create, so the second plug-in sees this name from its first question on.
    TestHost::product = "sonicWORX Pro";
    VSTPlugin* quiet = VSTPlugin::Create(TestHost::Callback);
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->GetVstEditor()->WantsHostIdle());
    AEffect* e = quiet->getAeffect();
    HostWindow other;
    ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, other.window, 0.0f), 1);
    const int quietBefore = TestHost::idles;
    // The first editor is still open and counts into the same static. The clock stands still in
    // this loop, so its timer gets no time to add requests.
    for (int i = 0; i < 3; ++i)
        e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(TestHost::idles, quietBefore);
    // Closed by hand before the local window goes out of scope; the fixture closes only its own
    // plug-in.
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

TEST_F(VstEditorBridge, TwoEditorsShareTheWindowClass) {
    OpenEditor();
    VSTPlugin* second = VSTPlugin::Create(TestHost::Callback);
    ASSERT_NE(second, nullptr);
    AEffect* e = second->getAeffect();
    HostWindow other;
    ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, other.window, 0.0f), 1);
    Dispatch(effEditClose);
    // The first editor's close must keep the class for the second, and the last close removes it.
    // Both plug-ins still exist then, so the class follows open editors, not instances.
    EXPECT_TRUE(IsWindowClassRegistered());
    e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_FALSE(IsWindowClassRegistered());
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

TEST_F(VstEditorBridge, WindowMessagesRunUnderTheModulesControlWord) {
    OpenEditor();
    _controlfp(_PC_64 | _RC_UP, _MCW_PC | _MCW_RC);
    Mouse(WM_MOUSEMOVE, 10, 10);
    // A zero mask only reads the word. The message leaves the module's word in force on this
    // thread, not the one set just before.
    EXPECT_EQ(_controlfp(0, 0) & 0xFFFFFu, 0x9001Fu);
    // The dispatcher's own scope gives the host's word back.
    _controlfp(_PC_64 | _RC_UP, _MCW_PC | _MCW_RC);
    const unsigned int host = _controlfp(0, 0);
    Dispatch(effEditIdle);
    EXPECT_EQ(_controlfp(0, 0), host);
    // The control word belongs to the thread and outlives the test, so later tests would otherwise
    // round upwards.
    _controlfp(_PC_64 | _RC_NEAR, _MCW_PC | _MCW_RC);
}

} // namespace
