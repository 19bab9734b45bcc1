// What the transfer-map editor costs the UI thread: a full redraw through the back buffer in the
// normal and the advanced view, and one step of a linked handle drag (the workspace edits, their
// one announcement and the redraw).
#include <benchmark/benchmark.h>

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/Kavrel/Support/IOMapEditor.h"
#include "Tests/VSTFramework/Support/EditorFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new IOMapMetaClass; }

namespace {

struct MapEditor {
    MapEditor() {
        UseHeadlessEditorPlatform();
        root.Open();
        root.PaintAll();
    }
    ~MapEditor() {
        root.Close();
        Win32TestReleaseTickCount();
    }
    KavrelIOMap& map() { return *core.content->map; }
    KavrelWorkspace& ws() { return *core.GetEditorCommon()->GetWorkspace(-1); }
    // A curved map with a zone at its ratio limit (drawn checkered).
    void Shape() {
        ws().SetZoneBoundary(3, true, -16.0f, true);
        ws().SetZoneRatio(1, 40.0f, 0, true);
    }
    Point At(int x, int y) { return map().LocalToWindow(x, y); }

    TestPlatform platform;
    IOMapKavrel core{&platform, ChannelConfiguration{2, 2}};
    TestUIRoot root{&core, Rect{0, 0, IOMapContent::kWidth, IOMapContent::kHeight}};
};

void MapRedraw(benchmark::State& state) {
    MapEditor editor;
    editor.Shape();
    editor.ws().GetIOMapAdvancedViewController()->SetValue(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        PluginUIRoot::DrawingScope scope(&editor.root, true);
        editor.map().Redraw(nullptr, true);
    }
}
BENCHMARK(MapRedraw)->Arg(0)->Arg(1)->ArgName("advanced");

void LinkedMiddleHandleDragStep(benchmark::State& state) {
    MapEditor editor;
    editor.ws().GetIOMapAdvancedViewController()->SetValue(1);
    editor.ws().GetIOMapHandleLinkUpController()->SetValue(1);
    editor.ws().GetIOMapHandleLinkDownController()->SetValue(1);
    const int row = editor.map().DbToY(-20.0f);
    {
        PluginUIRoot::DrawingScope scope(&editor.root, true);
        const Point p = editor.At(77, row);
        editor.root.MouseDown(p.x, p.y);
    }
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        PluginUIRoot::DrawingScope scope(&editor.root, true);
        editor.root.CaptureMouseMoved(editor.At(77, row + step));
    }
    const Point p = editor.At(77, row);
    editor.root.CaptureMouseUp(p);
}
BENCHMARK(LinkedMiddleHandleDragStep);

} // namespace
