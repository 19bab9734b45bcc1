#pragma once
// The transfer-map editor of IOMapEditor.h open in a headless editor window. The mouse goes
// through the window as real messages; the modifiers are the key state; time is frozen and moved
// in ticks.
//
// A test executable that uses it defines the module's meta class factory:
//   QRBPluginMetaClass* CreatePluginMetaClass() { return new IOMapMetaClass; }
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/ThrumvaneResources.h"
#include "Tests/Kavrel/Support/IOMapEditor.h"
#include "Tests/VSTFramework/Support/ControlsFixture.h"

class IOMapEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestingUserUseHeadless();
        RegisterThrumvaneResources();
        Win32TestSetMessageBoxEcho(false);
        Win32TestSetTickCount(17 * 1000);
        for (int key : {VK_CONTROL, VK_SHIFT})
            TestingUserSetKeyState(key, false);
        core = std::make_unique<IOMapKavrel>(&platform, ChannelConfiguration{2, 2});
        root = std::make_unique<ControlsRoot>(core.get(), Rect{0, 0, IOMapContent::kWidth, IOMapContent::kHeight});
        ASSERT_TRUE(root->Open());
        root->PaintAll();
    }
    void TearDown() override {
        // Closed while the root is whole: its window context calls back into it when it goes.
        root->Close();
        root.reset();
        core.reset();
        for (int key : {VK_CONTROL, VK_SHIFT})
            TestingUserSetKeyState(key, false);
        Win32TestReleaseTickCount();
    }

    KavrelIOMap& map() { return *core->content->map; }
    KavrelWorkspace& ws() { return *core->GetEditorCommon()->GetWorkspace(-1); }

    // Mouse messages at a point of the map's own coordinates.
    void Mouse(UINT message, int x, int y) {
        const Point p = map().LocalToWindow(x, y);
        TestingUserMouse(root->window->window, message, p.x, p.y);
    }
    void Press(int x, int y) { Mouse(WM_LBUTTONDOWN, x, y); }
    void Drag(int x, int y) { Mouse(WM_MOUSEMOVE, x, y); }
    void Release(int x, int y) { Mouse(WM_LBUTTONUP, x, y); }
    // The pointer over the map without a button: the root's hover tracking.
    void Hover(int x, int y) {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        const Point p = map().LocalToWindow(x, y);
        if (root->GetHoverFrame() != &map())
            root->UpdateHover(&map(), p);
        root->UpdateHover(&map(), p);
    }
    void Hold(int key, bool down) { TestingUserSetKeyState(key, down); }
    // Moves the tick counter on and runs the editor's idle pass (timers, then messages).
    void AdvanceTicks(int ticks) {
        Win32TestAdvanceTickCount(17u * static_cast<DWORD>(ticks));
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->Idle();
    }
    void Flush() { PluginUIRoot::DrawingScope scope(root.get(), true); }

    // The window's pixel at a point of the map (COLORREF, as RGBColor::ToColorValue gives it).
    std::uint32_t PixelAt(int x, int y) { return PixelIn(root->window->Pixels(), x, y); }
    // The same from one reading of the window, for tests that look at many pixels.
    TestingPixels Snapshot() { return root->window->Pixels(); }
    std::uint32_t PixelIn(const TestingPixels& pixels, int x, int y) {
        const Point p = map().LocalToWindow(x, y);
        return pixels.At(p.x, p.y);
    }
    void WritePng(const std::string& name) {
        TestingWritePng(root->window->Pixels(), std::string(THRUMVANE_BINARY_DIR) + "/" + name);
    }

    TestPlatform platform;
    std::unique_ptr<IOMapKavrel> core;
    std::unique_ptr<ControlsRoot> root;
};
