/*
 * Calls AllowHostMessages, then passes the engine to each scene's own register function; a new
 * scene needs its call here.
 */
#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "services/HostMessages.h"

void RegisterAllScenes(eng::Engine& engine) {
    AllowHostMessages(engine);
    RegisterSandboxScene(engine);
    RegisterBenchScene(engine);
    RegisterGameOnePlayerScene(engine);
    RegisterArtPreviewScene(engine);
    RegisterMainMenuScene(engine);
    RegisterPanelPreviewScene(engine);
    RegisterStartupScene(engine);
}
