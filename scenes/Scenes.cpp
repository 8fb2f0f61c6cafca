#include "scenes/Scenes.h"

#include "platform/Engine.h"

void RegisterAllScenes(eng::Engine& engine) {
    RegisterSandboxScene(engine);
    RegisterBenchScene(engine);
    RegisterGameOnePlayerScene(engine);
    RegisterArtPreviewScene(engine);
    RegisterMainMenuScene(engine);
    RegisterStartupScene(engine);
}
