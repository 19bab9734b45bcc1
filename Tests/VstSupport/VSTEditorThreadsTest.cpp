// The plug-in mutex between a host's program changes on its own thread and the open editor on
// the UI thread: presses, drags, paints and idle passes, while programs keep changing. The last
// program asked for is the one in force once the editor has idled after the last drag.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/Win32/Testing.h"
#include "Resources/ThrumvaneResources.h"
#include "Tests/VSTFramework/Support/HostedWindowFixture.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VstSupport/Source/Win/QRBVstKavrelMetaClass.h"
#include "VstSupport/Source/Win/VSTEditor.h"
#include "VstSupport/Source/Win/VSTPlugin.h"
#include "VstSupport/Source/Win/VSTWinWindowContext.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBVstKavrelMetaClass(); }

namespace {

VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(VstEditorThreads, HostProgramChangesAgainstEditorActivity) {
    TestingUserUseHeadless();
    RegisterThrumvaneResources();
    HostWindow host(800, 600);
    VSTPlugin* plugin = VSTPlugin::Create(Host);
    ASSERT_NE(plugin, nullptr);
    AEffect* e = plugin->getAeffect();
    ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, host.window, 0.0f), 1);
    HWND window = static_cast<VSTWinWindowContext*>(plugin->GetVstEditor()->GetWindowContext())->GetWindow();

    std::atomic<bool> stop{false};
    std::atomic<int> last{-1};
    std::thread programs([&] {
        for (int round = 0; !stop; ++round) {
            const int program = round % 21;
            e->dispatcher(e, effSetProgram, 0, program, nullptr, 0.0f);
            last = program;
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 60; ++round) {
        // A drag on the input gain thumb, then a plain click, then idle time.
        TestingUserMouse(window, WM_LBUTTONDOWN, 466, 133);
        TestingUserMouse(window, WM_MOUSEMOVE, 466, 133 - round % 20);
        e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
        TestingUserMouse(window, WM_LBUTTONUP, 466, 133 - round % 20);
        TestingUserMouse(window, WM_LBUTTONDOWN, 3, 3);
        TestingUserMouse(window, WM_LBUTTONUP, 3, 3);
        TestingUserAdvanceTime(35);
        e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
    }
    stop = true;
    programs.join();
    e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_FALSE(plugin->GetVstEditor()->IsDragLockHeld());
    EXPECT_EQ(plugin->GetCore()->GetCurrentProgram(), last.load());
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

} // namespace
