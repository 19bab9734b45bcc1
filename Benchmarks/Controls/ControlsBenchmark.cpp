// What the editor's metering timer and a slider drag cost: the seven level meters redrawn
// through the back buffer at each level update, the overload lamps faded, and a gain slider
// dragged along its track with its masked thumb.
#include <benchmark/benchmark.h>

#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"
#include "VSTFramework/Source/CoreFramework/Controls/GainReductionMeter.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"

// Times three kinds of editor redraw on a headless editor that each benchmark builds for itself.
// The fixture's makeEditor callback builds the controls and records them in members, which the
// timed loops then drive directly or through the root. Level changes, fade passes and mouse moves
// are made inside a DrawingScope on that root. Time comes from the test tick count, so a fade
// needs no real waiting.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

constexpr int kWidth = 632;
constexpr int kHeight = 419;

struct MeteringEditor : EditorFixtureBase {
    MeteringEditor() : EditorFixtureBase(kWidth, kHeight) {
        UseHeadlessEditorPlatform();
        // Must be set before root.Open(), because the benchmarks rely on the skin, meters, lamps
        // and slider it stores in this object.
        core.makeEditor = [this](PluginUIRoot* r) {
            auto* top =
                new RecordingFrame(r->GetRootFrame(), "editor", 0, 0, kWidth, kHeight, 0, RGB(30, 30, 30), nullptr);
            skin = r->AcquirePicture(5555);
            // Columns start at x = 450, 462, up to 510; a width of 9 leaves 3 pixels between them.
            // Each lamp ends at y = 27, just above its meter's top at 31.
            for (int k = 0; k < 6; ++k) {
                auto* meter = new AudioMeter(top, 450 + 12 * k, 31, 9, 220, 0, 'metr', -1000.0f);
                meter->SetScaleFloor(-60.0f);
                meters.push_back(meter);
                lamps.push_back(new AudioOverloadIndicator(r->GetServices(), top, 450 + 12 * k, 18, 9, 9, skin, 638,
                                                           129, 0, 'lamp'));
            }
            auto* reduction = new GainReductionMeter(top, 530, 31, 4, 220, 0, 'grm ');
            reduction->SetScaleFloor(-60.0f);
            // Has to stay the last entry: MeterLevelUpdate recognises the reduction meter by
            // meters.back().
            meters.push_back(reduction);
            slider = new PixMapSlider(top, 300, 53, 12, 161, Point{460, 113}, Point{633, 50}, Point{12, 14}, skin,
                                      Frame::kBuffered, -73, 73, 0, 'insl');
            slider->SetMaskOrigin(Point{646, 50});
            return top;
        };
        root.Open();
        root.PaintAll();
    }
    ~MeteringEditor() {
        root.Close();
        // Balances the AcquirePicture in makeEditor. The lamps and the slider were given this
        // picture, so it is released after the editor closes.
        root.ReleasePicture(skin);
    }
    OGWorld* skin = nullptr;
    std::vector<AudioMeter*> meters;
    std::vector<AudioOverloadIndicator*> lamps;
    PixMapSlider* slider = nullptr;
};

void MeterLevelUpdate(benchmark::State& state) {
    MeteringEditor editor;
    float level = -40.0f;
    for (auto _ : state) {
        // Sweeps from -40 in steps of 0.7 up to about 0.6, then starts again, so successive
        // iterations never set the same level.
        level = level > 0.0f ? -40.0f : level + 0.7f;
        PluginUIRoot::DrawingScope scope(&editor.root, true);
        // The reduction meter runs against the others: a level of -40 gives it 0, and a level of 0
        // gives it -40.
        for (AudioMeter* meter : editor.meters)
            meter->SetLevel(meter == editor.meters.back() ? -level - 40.0f : level);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(editor.meters.size()));
}
BENCHMARK(MeterLevelUpdate);

void LampFade(benchmark::State& state) {
    MeteringEditor editor;
    {
        // The inner block ends this scope before timing starts, which keeps the triggering out of
        // the loop.
        PluginUIRoot::DrawingScope scope(&editor.root, true);
        for (AudioOverloadIndicator* lamp : editor.lamps)
            lamp->Trigger();
    }
    for (auto _ : state) {
        // One fade period, then the timer pass that redraws every lamp.
        Win32TestAdvanceTickCount(17 * AudioOverloadIndicator::kFadeTicks);
        PluginUIRoot::DrawingScope scope(&editor.root, true);
        editor.root.Idle();
    }
}
BENCHMARK(LampFade);

void SliderDrag(benchmark::State& state) {
    MeteringEditor editor;
    // Declared after the editor, so it ends before the editor closes. It also spans the whole
    // drag, so the loop times the moves without opening or closing a scope.
    PluginUIRoot::DrawingScope scope(&editor.root, true);
    editor.root.MouseDown(305, 120);
    // The moves below go through the mouse capture, so they measure the slider only if the press
    // landed on it.
    if (editor.root.GetCapture() != editor.slider)
        state.SkipWithError("the press missed the slider");
    int y = 60;
    for (auto _ : state) {
        // Keeps y between 60 and 210, inside the slider's extent of 53 to 214, then jumps back to
        // the top.
        y = y >= 210 ? 60 : y + 3;
        editor.root.CaptureMouseMoved(Point{305, y});
    }
    editor.root.CaptureMouseUp(Point{305, y});
}
BENCHMARK(SliderDrag);

} // namespace
