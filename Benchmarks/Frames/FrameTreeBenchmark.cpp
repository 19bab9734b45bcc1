// The editor's frame tree at the size of the product editor: a full repaint straight into the
// window and through the back buffer, hit testing and a press dispatched to the deepest frame.
#include <benchmark/benchmark.h>

#include "Tests/VSTFramework/Support/EditorFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 455;

// A grid of panels with a row of controls each, as the editor lays out its sections.
struct Editor : EditorFixtureBase {
    explicit Editor(std::uint32_t flags) : EditorFixtureBase(kWidth, kHeight) {
        UseHeadlessEditorPlatform();
        core.makeEditor = [flags](PluginUIRoot* r) {
            auto* top =
                new RecordingFrame(r->GetRootFrame(), "editor", 0, 0, kWidth, kHeight, flags, RGB(30, 30, 30), nullptr);
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column) {
                    auto* panel = new RecordingFrame(top, "panel", 10 + column * 175, 10 + row * 110, 165, 100, flags,
                                                     RGB(60, 60, 90), nullptr);
                    for (int i = 0; i < 4; ++i)
                        new RecordingFrame(panel, "control", 5 + i * 40, 20, 35, 60, flags, RGB(200, 120, 40), nullptr);
                }
            return top;
        };
        root.Open();
        root.PaintAll();
    }
};

void RepaintEverything(benchmark::State& state) {
    Editor editor(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        editor.root.PaintAll();
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "buffered" : "straight");
}
BENCHMARK(RepaintEverything)->Arg(0)->Arg(Frame::kBuffered);

void FindDeepestFrame(benchmark::State& state) {
    Editor editor(0);
    Frame* rootFrame = editor.root.GetRootFrame();
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % kWidth;
        benchmark::DoNotOptimize(rootFrame->FindFrameAt(Point{x, (x * 7) % kHeight}, true));
    }
}
BENCHMARK(FindDeepestFrame);

void PressAControl(benchmark::State& state) {
    Editor editor(0);
    for (auto _ : state)
        editor.root.MouseDown(10 + 5 + 20, 10 + 20 + 30);
}
BENCHMARK(PressAControl);

} // namespace
