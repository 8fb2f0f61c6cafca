// The prize wheel panel and the daily reward panel of the main menu.
#include "economy/DailyChallangeScript.h"
#include "economy/SpinWheel.h"
#include "frontend/UIControl.h"
#include "scenes/MenuPanels.h"
#include "scenes/RewardPanels.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace menu {

void BuildWheelPanels(Engine& e, Object* canvas, UIControl& ui) {
    // A spin that a kill cut short is paid before anything shows the coins.
    SpinWheel::SettleInterruptedSpin();
    Object* card = nullptr;
    SpinWheel* wheel = BuildSpinPanel(e, canvas, &card);
    CloseButton(e, card, "HideSpinMenu", MenuClick(ui, &UIControl::HideSpinMenu));
    ui.spinMenu = wheel->wholeMenuGO;

    DailyChallangeScript* daily = BuildDailyRewardPanel(e, canvas);
    daily->object().SetActive(false);
    ui.dailyRewardMenu = &daily->object();
}

}  // namespace menu
