// Frame time of the fixed benchmark world, for 10, 50, 200, 1000 and 2000 projectiles: the whole
// frame and the physics step alone (reported as the counter "physics_ms").
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "scenes/Scenes.h"

static void BM_BenchWorld(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    LaunchOptions::benchProjectiles = static_cast<int>(state.range(0));
    eng::Engine::Options o;
    eng::Engine engine(o);
    engine.TimePhysicsSteps(true);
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

// Leaving a scene: the switch to an empty one, which destroys every object, collider and body.
// Timed alone; building the scene and running it first are not.
static void TimeTeardown(benchmark::State& state, const char* scene, int frames,
                         std::function<void(eng::Engine&)> build = {}) {
    eng::Log::SetQuiet(true);
    double contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Engine::Options o;
        auto engine = std::make_unique<eng::Engine>(o);
        engine->random.Seed(7);
        RegisterAllScenes(*engine);
        if (build) engine->RegisterScene(scene, build);
        engine->RegisterScene("Empty", [](eng::Engine&) {});
        engine->LoadScene(scene);
        engine->ApplyPendingScene();
        engine->Frames(frames);
        contacts = static_cast<double>(engine->physics().LibraryContactCount());
        engine->LoadScene("Empty");
        state.ResumeTiming();
        engine->ApplyPendingScene();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["contacts"] = contacts;
}

// The Bench world after 600 frames.
static void BM_BenchTeardown(benchmark::State& state) {
    LaunchOptions::benchProjectiles = static_cast<int>(state.range(0));
    TimeTeardown(state, "Bench", 600);
}
BENCHMARK(BM_BenchTeardown)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// N boxes standing in columns of ten on the ground, side by side, each touching the boxes around
// it: about two touching pairs a collider.
static void BM_PileTeardown(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    TimeTeardown(state, "Pile", 60, [n](eng::Engine& e) {
        e.physics().SetGravity({0, -9.81f});
        auto* ground = e.CreateObject("Ground")->Add<eng::EdgeCollider>();
        ground->points = {{-1000, 0}, {1000, 0}};
        for (int i = 0; i < n; ++i) {
            eng::Object* o = e.CreateObject("Box");
            o->SetLocalPosition(
                {static_cast<float>(i / 10) * 0.5f, 0.25f + static_cast<float>(i % 10) * 0.5f});
            o->Add<eng::RigidBody>();
            o->Add<eng::BoxCollider>()->size = {0.5f, 0.5f};
        }
    });
}
BENCHMARK(BM_PileTeardown)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
