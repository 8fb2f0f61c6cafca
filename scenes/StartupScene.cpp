// The start-up scene "Varnholt": the loading screen, which brings in the main menu.
#include "frontend/LevelAsyncLoading.h"
#include "frontend/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "services/Ads.h"

using namespace eng;
using namespace theme;

namespace {

void BuildStartup(Engine& e) {
    e.CreateObject("Main Camera")->Add<Camera>()->background = kCard;
    Ads::EnsureExists(e);
    Object* canvas = MakeCanvas(e, "LoadingCanvas");
    Object* back = e.CreateObject("Backdrop", canvas);
    back->Add<UIRect>()->Stretch();
    auto* sky = back->Add<UIPanel>();
    sky->cornerRadius = 0;
    sky->color = kInk;
    sky->gradientTop = kCardTop;
    sky->raycastTarget = false;

    UILabel* title = Label(e, canvas, "Title", "VARNHOLT", {0.5f, 0.5f}, {0, 150}, {900, 130}, type::kHero);
    title->outline = kCardEdge;
    Image(e, canvas, "Emblem", IconPicture(Icon::Target), {0.5f, 0.5f}, {0, 10}, {120, 120}, kGold);

    // The bar: a dark track with a gold fill on top of it.
    auto* track = Panel(e, canvas, "ProgressTrack", {0.5f, 0.5f}, {0, -110}, {620, 34}, kCardEdge, 17);
    track->outline = kCream.WithAlpha(0.5f);
    track->outlineWidth = 3;
    track->raycastTarget = false;
    UIImage* fill =
        Image(e, &track->object(), "LoadingProgress", nullptr, {0, 0.5f}, {0, 0}, {620, 34}, kGold);
    fill->object().Get<UIRect>()->Stretch(5);
    fill->fillMethod = UIImage::Fill::Horizontal;
    fill->fillAmount = 0;

    Object* loadingObject = e.CreateObject(LevelAsyncLoading::kObjectName);
    auto* loading = loadingObject->Add<LevelAsyncLoading>();
    UILabel* indicator = Label(e, canvas, "LoadingGO", "LOADING...", {0.5f, 0.5f}, {0, -190}, {600, 60},
                               type::kButton, kCream.WithAlpha(0.8f));
    Ref<LevelAsyncLoading> ref(loading);
    Object* cont = PillButton(e, canvas, "OpenScene", Icon::Play, "CONTINUE", {0.5f, 0.5f}, {0, -200},
                              {360, 96}, Green(), [ref] {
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
