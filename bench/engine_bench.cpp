// Frame time of the fixed benchmark world, for 10, 50, 200, 1000 and 2000 projectiles: the whole
// frame and the physics step alone (reported as the counter "physics_ms").
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "scenes/Scenes.h"

static void BM_BenchWorld(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    LaunchOptions::benchProjectiles = static_cast<int>(state.range(0));
    eng::Engine::Options o;
    eng::Engine engine(o);
    engine.random.Seed(7);
    RegisterAllScenes(engine);
    engine.LoadScene("Bench");
    engine.ApplyPendingScene();
    engine.Frames(600);  // past the start, when every projectile leaves the launch point at once
    double lib0 = engine.physics().libraryStepMs(), step0 = engine.physicsMs();
    long steps0 = engine.physicsSteps();
    for (auto _ : state) engine.Frame();
    long steps = engine.physicsSteps() - steps0;
    // The physics library's step alone, and with the engine's work around it.
    state.counters["physics_ms"] = steps ? (engine.physics().libraryStepMs() - lib0) / steps : 0;
    state.counters["step_ms"] = steps ? (engine.physicsMs() - step0) / steps : 0;
    state.counters["bodies"] = static_cast<double>(engine.physics().BodyCount());
    // The physics library's broad-phase pair buffer, which all projectiles leaving the launch
    // point together once grew to N²/2 pairs.
    state.counters["pair_capacity"] = static_cast<double>(engine.physics().LibraryPairCapacity());
}
BENCHMARK(BM_BenchWorld)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
