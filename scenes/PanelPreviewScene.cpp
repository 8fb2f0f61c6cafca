// The menu's reward panels alone over a plain backdrop, opened at once, for screenshots and for
// trying their art: "CalendarPreview" and "WheelPreview".
#include "economy/DailyChallangeScript.h"
#include "economy/SpinWheel.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "scenes/RewardPanels.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "services/Ads.h"

using namespace eng;

namespace {

Object* PreviewCanvas(Engine& e) {
    e.CreateObject("Main Camera")->Add<Camera>()->background = palette::kBlue;
    Ads::EnsureExists(e);
    AudioManager::CreateIfMissing(e);
    Object* canvas = theme::MakeCanvas(e, "MenuCanvas");
    auto* sky = theme::Panel(e, canvas, "Sky", {0.5f, 0.5f}, {}, {}, palette::kBlue, 0);
    sky->object().Get<UIRect>()->Stretch();
    sky->gradientTop = palette::kBlueTop;
    return canvas;
}

}  // namespace

void RegisterPanelPreviewScene(Engine& engine) {
    engine.RegisterScene("CalendarPreview", [](Engine& e) {
        BuildDailyRewardPanel(e, PreviewCanvas(e))->object().SetActive(true);
    });
    engine.RegisterScene("WheelPreview", [](Engine& e) {
        SpinWheel::SettleInterruptedSpin();
        BuildSpinPanel(e, PreviewCanvas(e), nullptr)->wholeMenuGO->SetActive(true);
    });
}
