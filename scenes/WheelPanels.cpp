// The prize wheel panel and the daily reward panel of the main menu.
#include "economy/DailyChallangeScript.h"
#include "frontend/UIControl.h"
#include "scenes/MenuPanels.h"
#include "scenes/RewardPanels.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace menu {

void BuildWheelPanels(Engine& e, Object* canvas, UIControl& ui) {
    Object* card = nullptr;
    Object* dim = Modal(e, canvas, "SpinMenu", {700, 560}, "PRIZE WHEEL", nullptr, &card, kRed, kRedTop);
    CloseButton(e, card, "HideSpinMenu", MenuClick(ui, &UIControl::HideSpinMenu));
    dim->SetActive(false);
    ui.spinMenu = dim;

    DailyChallangeScript* daily = BuildDailyRewardPanel(e, canvas);
    daily->object().SetActive(false);
    ui.dailyRewardMenu = &daily->object();
}

}  // namespace menu
