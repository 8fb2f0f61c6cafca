// The drawn frame of the busiest stage (enemy 40): building its draw list, and building it and
// drawing it into the headless screen, against the simulation of the same frames.
#include <benchmark/benchmark.h>

#include "bench/HeavyStage.h"
#include "platform/Draw.h"
#include "platform/Physics.h"

namespace {

// The simulation alone: the budget the draw list is held to.
void BM_HeavyStageSimulation(benchmark::State& state) {
    bench::HeavyStage stage;
    eng::Engine& e = stage.engine();
    e.SetRender(false);
    e.TimePhysicsSteps(true);
    double step0 = e.physicsMs();
    long steps0 = e.physicsSteps();
    for (auto _ : state) stage.Frame();
    long steps = e.physicsSteps() - steps0;
    state.counters["step_ms"] = steps ? (e.physicsMs() - step0) / static_cast<double>(steps) : 0;
    state.counters["arrows"] = stage.Arrows();
}

// Building the draw list of one frame, the frame itself already simulated. With a swaying
// camera (a hundredth of a pixel each way, every frame) no renderer draws what it drew last
// frame, so nothing of the backdrop is kept: a shaking camera, a resized window.
void DrawListFrames(benchmark::State& state, bool swayCamera) {
    bench::HeavyStage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng::Engine& e = stage.engine();
    e.SetRender(false);
    eng::Object& camera = e.mainCamera()->object();
    const eng::Vec3 home = camera.position();
    const float sway = 0.01f / e.mainCamera()->pixelsPerUnit();
    size_t triangles = 0, kept = 0;
    long frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.Frame();
        if (swayCamera) camera.SetPosition(home + eng::Vec3((frame++ % 2) ? sway : -sway, 0, 0));
        state.ResumeTiming();
        e.BuildDrawList();
        triangles = e.lastDrawList()->indices().size() / 3;
        kept += e.lastDrawList()->unchangedIndices();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    // Indices a frame keeps in place from the frame before (the backdrop).
    state.counters["kept_indices"] =
        benchmark::Counter(static_cast<double>(kept), benchmark::Counter::kAvgIterations);
}

void BM_HeavyStageDrawList(benchmark::State& state) {
    DrawListFrames(state, false);
}

void BM_HeavyStageDrawListCameraMoving(benchmark::State& state) {
    DrawListFrames(state, true);
}

// Building the draw list and drawing it into the memory screen, as a screenshot frame does.
void BM_HeavyStageHeadlessFrame(benchmark::State& state) {
    bench::HeavyStage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng::Engine& e = stage.engine();
    e.SetRender(false);
    for (auto _ : state) {
        state.PauseTiming();
        stage.Frame();
        state.ResumeTiming();
        eng::Color clear = e.BuildDrawList();
        stage.backend()->Render(*e.lastDrawList(), clear);
    }
}

}  // namespace

BENCHMARK(BM_HeavyStageSimulation)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HeavyStageDrawList)
    ->Args({2340, 1080})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_HeavyStageDrawListCameraMoving)->Args({2340, 1080})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HeavyStageHeadlessFrame)
    ->Args({1280, 720})
    ->Args({2340, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
