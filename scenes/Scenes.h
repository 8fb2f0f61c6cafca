#pragma once
// Every scene of the game, registered by name with the engine.
namespace eng {
class Engine;
}

// Launch settings that scenes read (from the command line).
struct LaunchOptions {
    static inline int benchProjectiles = 50;
    static inline int enemyNumber = 0;  // 0: a fresh match
};

// Mean projectiles in flight per physics step of the Bench scene so far; negative when it has not
// run a step.
double BenchProjectilesInFlight();
// Where the top box of the Bench scene's fighter 0 (left) or 1 (right) stands now; false when no
// Bench world is running.
bool BenchFighterPosition(int fighter, float& x, float& y);

void RegisterAllScenes(eng::Engine& engine);
void RegisterSandboxScene(eng::Engine& engine);
void RegisterBenchScene(eng::Engine& engine);
void RegisterStartupScene(eng::Engine& engine);
void RegisterGameOnePlayerScene(eng::Engine& engine);
void RegisterArtPreviewScene(eng::Engine& engine);
void RegisterMainMenuScene(eng::Engine& engine);
void RegisterPanelPreviewScene(eng::Engine& engine);
