// The start-up scene "Varnholt": the loading screen, which brings in the main menu.
#include "frontend/LevelAsyncLoading.h"
#include "frontend/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "scenes/Scenes.h"
#include "scenes/Splash.h"
#include "scenes/Theme.h"
#include "services/Ads.h"

using namespace eng;
using namespace theme;

namespace {

void BuildStartup(Engine& e) {
    e.CreateObject("Main Camera")->Add<Camera>()->background = kCard;
    Ads::EnsureExists(e);
    Object* canvas = MakeCanvas(e, "LoadingCanvas");
    // The same splash as the first menu's intro, which takes over from it without a jump.
    splash::Splash screen = splash::Build(e, canvas, "Backdrop");
    UIImage* fill = screen.progress;

    Object* loadingObject = e.CreateObject(LevelAsyncLoading::kObjectName);
    auto* loading = loadingObject->Add<LevelAsyncLoading>();
    UILabel* indicator = Label(e, canvas, "LoadingGO", "LOADING...", {0.5f, 0.5f}, {0, splash::kControlY},
                               {600, 60}, type::kButton, kCream.WithAlpha(0.8f));
    Ref<LevelAsyncLoading> ref(loading);
    Object* cont = PillButton(e, canvas, "OpenScene", Icon::Play, "CONTINUE", {0.5f, 0.5f},
                              {0, splash::kControlY}, {340, 90}, Green(), [ref] {
                                  if (auto* l = ref.get()) l->OpenScene();
                              });
    Keyed(indicator);
    KeyedCaption(cont);
    loading->loadingProgress = fill;
    loading->LoadingGO = &indicator->object();
    loading->ContinueBtn = cont;
}

}  // namespace

void RegisterStartupScene(Engine& engine) {
    engine.RegisterScene(SceneNames::kStartup, BuildStartup);
}
