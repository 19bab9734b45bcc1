// Cost per frame of the editor's drawing: a full-editor block copy, fills and text.
#include <benchmark/benchmark.h>

#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

// Times single drawing operations on off-screen worlds that each benchmark creates before its
// loop. The copies go straight from world to world; the fills and the text call BeginDraw once
// first, and the text benchmarks then choose a font, so neither step is part of the measured time.
constexpr int kEditorWidth = 720;
constexpr int kEditorHeight = 455; // the editor bitmap below its top 60 rows

void FullEditorCopy(benchmark::State& state) {
    OGWorld back(Rect{0, 0, kEditorWidth, kEditorHeight}, nullptr);
    OGWorld window(Rect{0, 0, kEditorWidth, kEditorHeight}, nullptr);
    for (auto _ : state)
        window.CopyBits(back, Rect{0, 0, kEditorWidth, kEditorHeight}, Point{0, 0}, false);
    // Items are pixels: 720 by 455 makes 327,600 per iteration.
    state.SetItemsProcessed(state.iterations() * kEditorWidth * kEditorHeight);
}
BENCHMARK(FullEditorCopy);

void MaskedCopy(benchmark::State& state) {
    OGWorld source(Rect{0, 0, 64, 64}, nullptr), mask(Rect{0, 0, 64, 64}, nullptr);
    OGWorld dest(Rect{0, 0, 64, 64}, nullptr);
    for (auto _ : state)
        dest.CopyBitsMasked(source, Rect{0, 0, 64, 64}, mask, Point{0, 0}, Point{0, 0});
}
BENCHMARK(MaskedCopy);

void FillRects(benchmark::State& state) {
    OGWorld world(Rect{0, 0, kEditorWidth, kEditorHeight}, nullptr);
    world.BeginDraw();
    const RGBColor colours[] = {{0x2020, 0x4040, 0x8080}, {0xFFFF, 0, 0}, {0, 0, 0}};
    int i = 0;
    for (auto _ : state) {
        // Cycles through three different colours, so each fill follows a real colour change and
        // that change is timed with it.
        world.SetForeColor(colours[i++ % 3]);
        world.FillRect(Rect{10, 10, 110, 40}); // a meter-sized block
    }
}
BENCHMARK(FillRects);

void ClippedFill(benchmark::State& state) {
    OGWorld world(Rect{0, 0, kEditorWidth, kEditorHeight}, nullptr);
    world.BeginDraw();
    int overlay = 0;
    // The address of the local variable identifies the overlay. Its rectangle is 260 by 100, so it
    // covers 26,000 of the world's 327,600 pixels.
    world.AddOverlay(&overlay, Rect{230, 170, 490, 270}, 1);
    for (auto _ : state) {
        // Set again in every iteration, so the cost of working out the clip is included with the
        // fill.
        world.ClipToRectOutsideOverlays(Rect{0, 0, kEditorWidth, kEditorHeight});
        world.FillRect(Rect{0, 0, kEditorWidth, kEditorHeight});
    }
}
BENCHMARK(ClippedFill);

void DrawReadOut(benchmark::State& state) {
    OGWorld world(Rect{0, 0, 200, 40}, nullptr);
    world.BeginDraw();
    world.SetFont(0, RGBColor{0, 0, 0});
    for (auto _ : state) {
        // Puts the pen back, so that every string starts at the same point wherever the last one
        // left it.
        world.MoveTo(Point{4, 20});
        world.DrawString("-24.0 dB");
    }
}
BENCHMARK(DrawReadOut);

void MeasureText(benchmark::State& state) {
    // Only a width is asked for, so the world can be far smaller than the text.
    OGWorld world(Rect{0, 0, 8, 8}, nullptr);
    world.BeginDraw();
    world.SetFont(1, RGBColor{0, 0, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(world.GetStringWidth("Release 250 ms"));
}
BENCHMARK(MeasureText);

void WrappedText(benchmark::State& state) {
    OGWorld world(Rect{0, 0, 260, 100}, nullptr);
    world.BeginDraw();
    world.SetFont(0, RGBColor{0, 0, 0});
    // The sentence is too long for one line of the 240 pixel wide box, so line breaking is part of
    // the cost.
    for (auto _ : state)
        world.DrawTextInRect("There was an error reading from the file and the settings could not be loaded.",
                             Rect{10, 10, 250, 90});
}
BENCHMARK(WrappedText);

} // namespace
