// What the main editor costs the UI thread: one metering tick with every meter, histogram and
// floating meter moving, a full repaint of the editor, and a switch between workspaces A and B
// (every control rebound).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelFrame.h"
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "Tests/VSTFramework/Support/EditorFixture.h"
#include "VSTFramework/Source/MetaClassHolder.h"

namespace {

// Runs the product's core with its editor on a headless platform and times three kinds of UI work.
// MainEditorBench makes the core through the meta class, opens the root and paints once, so every
// loop starts from a drawn editor. Levels go from Post into the meters of the editor common and
// are picked up by Idle once the tick count has moved on; the workspace switch goes through the
// selector's controller.
class BenchmarkMetaClass : public QRBKavrelMetaClass {
public:
    bool ProgramsKeepSettings() override { return true; }
};

struct MainEditorBench {
    MainEditorBench() {
        UseHeadlessEditorPlatform();
        // The downcast is unchecked and relies on the meta class creating a Kavrel. The unique_ptr
        // takes ownership of it.
        core.reset(static_cast<Kavrel*>(metaClass->CreatePluginCore(&platform, ChannelConfiguration{2, 2})));
        root = std::make_unique<TestUIRoot>(core.get(), Rect{0, 0, 632, 419});
        root->Open();
        root->PaintAll();
    }
    ~MainEditorBench() {
        // The root was given a pointer to the core, so it goes first; the tick count is released
        // only when both are gone.
        root.reset();
        core.reset();
        Win32TestReleaseTickCount();
    }
    // Levels as a block of audio leaves them, a little different each time.
    void Post(int step) {
        KavrelEditorCommon& common = *core->GetEditorCommon();
        // Runs from 0 to 39 and repeats.
        const float wobble = float(step % 40);
        for (int channel = 0; channel < 2; ++channel) {
            // Input and output meters take linear values, hence the conversion: at step 10 the
            // input is -20 dB, posted as 0.1, and the output is -15 dB, posted as about 0.178. The
            // level and gain meters below get their values unconverted.
            common.GetInputMeter(channel)->Post(std::pow(10.0f, (-30.0f + wobble) / 20.0f));
            common.GetOutputMeter(channel)->Post(std::pow(10.0f, (-20.0f + wobble * 0.5f) / 20.0f));
        }
        common.GetLevelMeter(0)->Post(-40.0f + wobble);
        common.GetLevelMeter(1)->Post(0.1f + wobble * 0.01f);
        common.GetLevelMeter(2)->Post(-35.0f + wobble);
        common.GetGainMeter(false)->Post(-wobble * 0.3f);
        common.GetGainMeter(true)->Post(0.0f);
    }

    // The order of these members matters: the core is created with the platform's address and the
    // root with the core's, so each must outlive the one after it.
    MetaClassHolder metaClass;
    TestPlatform platform;
    std::unique_ptr<Kavrel> core;
    std::unique_ptr<TestUIRoot> root;
};

void MeteringTick(benchmark::State& state) {
    MainEditorBench editor;
    int step = 0;
    for (auto _ : state) {
        editor.Post(step++);
        // The time has to move on before Idle, so that a metering period has passed when it runs.
        Win32TestAdvanceTickCount(17u * KavrelFrame::kMeteringTicks);
        PluginUIRoot::DrawingScope scope(editor.root.get(), true);
        editor.root->Idle();
    }
}
BENCHMARK(MeteringTick);

void FullRepaint(benchmark::State& state) {
    MainEditorBench editor;
    for (auto _ : state)
        editor.root->PaintAll();
}
BENCHMARK(FullRepaint);

void WorkspaceSwitch(benchmark::State& state) {
    MainEditorBench editor;
    CentralController* selector = editor.core->GetEditorCommon()->GetWorkspaceSelector();
    for (auto _ : state) {
        PluginUIRoot::DrawingScope scope(editor.root.get(), true);
        // Toggles between 0 and 1, so every iteration sets a value that differs from the current
        // one.
        selector->SetValue(selector->GetValue() == 0 ? 1 : 0);
    }
}
BENCHMARK(WorkspaceSwitch);

} // namespace

QRBPluginMetaClass* CreatePluginMetaClass() { return new BenchmarkMetaClass; }
