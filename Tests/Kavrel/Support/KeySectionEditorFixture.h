#pragma once
// A product instance with an open headless editor whose content the test builds: a plain frame
// laid out like the main editor (bitmap coordinates, shown from row 60), so that frames placed at
// their bitmap positions draw over their own skin background. Mouse input goes through the root
// as the window delivers it, in the frame's local coordinates.
//
// A test executable that uses it defines the module's meta class factory:
//   QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/ThrumvaneResources.h"
#include "Tests/Kavrel/Support/ProductFixture.h"
#include "Tests/VSTFramework/Support/EditorFixture.h"

// The product instance with the test's own editor content.
class KeySectionKavrel : public Kavrel {
public:
    using Kavrel::Kavrel;
    Frame* CreateEditor(PluginUIRoot* root) override {
        auto* content = new Frame(root->GetRootFrame(), 0, 0, 632, 419, 0, 0);
        content->SetChildOffset(Point{0, -60});
        if (buildContent)
            buildContent(content);
        return content;
    }
    std::function<void(Frame*)> buildContent;
};

// Modifiers as the editor window reports them: Ctrl and Shift each read false while both are held.
class ModifierWindowContext : public TestWindowContext {
public:
    using TestWindowContext::TestWindowContext;
    bool IsControlDown() override { return control && !shift; }
    bool IsShiftDown() override { return shift && !control; }
    bool IsControlShiftDown() override { return control && shift; }
};

class KeySectionRoot : public TestUIRoot {
public:
    using TestUIRoot::TestUIRoot;
    DrawContext* CreateWindowContext() override {
        auto* context = new ModifierWindowContext(mBounds.right - mBounds.left, mBounds.bottom - mBounds.top);
        window = context;
        context->onDelete = [this] { window = nullptr; };
        return context;
    }
};

class KeySectionEditor {
public:
    static constexpr int kRowOffset = 60; // bitmap row shown at the window's top

    explicit KeySectionEditor(float rate = 44100.0f, int channels = 2) {
        UseHeadlessEditorPlatform(RegisterThrumvaneResources);
        kavrel = std::make_unique<KeySectionKavrel>(&platform, ChannelConfiguration{channels, channels});
        kavrel->SetSampleRate(rate);
        kavrel->SetBlockSize(1024);
        root = std::make_unique<KeySectionRoot>(kavrel.get(), Rect{0, 0, 632, 419});
    }
    ~KeySectionEditor() {
        root.reset();
        kavrel.reset();
        Win32TestReleaseTickCount();
    }

    // Opens the editor with the content that build makes (children at bitmap positions).
    void Open(std::function<void(Frame*)> build) {
        kavrel->buildContent = std::move(build);
        ASSERT_TRUE(root->Open());
        root->PaintAll();
    }

    KavrelWorkspace& ws() { return *kavrel->GetEditorCommon()->GetWorkspace(-1); }
    KavrelProcessor& processor() { return *kavrel->GetProcessor(); }
    ModifierWindowContext& window() { return *static_cast<ModifierWindowContext*>(root->window); }
    void SetModifiers(bool control, bool shift) {
        window().control = control;
        window().shift = shift;
    }

    // Mouse input at a frame's local point.
    void Press(Frame& frame, int x, int y) {
        const Point p = frame.LocalToWindow(x, y);
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->MouseDown(p.x, p.y);
    }
    void DragTo(Frame& frame, int x, int y) {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->CaptureMouseMoved(frame.LocalToWindow(x, y));
    }
    void Release(Frame& frame, int x, int y) {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        root->CaptureMouseUp(frame.LocalToWindow(x, y));
    }
    // Enters the frame first when the pointer comes from elsewhere, then moves there.
    void Hover(Frame& frame, int x, int y) {
        PluginUIRoot::DrawingScope scope(root.get(), true);
        if (root->GetHoverFrame() != &frame)
            root->UpdateHover(&frame, frame.LocalToWindow(x, y));
        root->UpdateHover(&frame, frame.LocalToWindow(x, y));
    }
    // Draws what is queued.
    void Flush() { PluginUIRoot::DrawingScope scope(root.get(), true); }

    // The window's pixel at a frame's local point.
    COLORREF PixelAt(Frame& frame, int x, int y) {
        const Point p = frame.LocalToWindow(x, y);
        return window().Pixels().At(p.x, p.y);
    }
    void WritePng(const std::string& name) {
        TestingWritePng(window().Pixels(), std::string(THRUMVANE_BINARY_DIR) + "/" + name);
    }

    TestPlatform platform;
    std::unique_ptr<KeySectionKavrel> kavrel;
    std::unique_ptr<KeySectionRoot> root;
};
