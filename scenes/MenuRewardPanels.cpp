// The main menu's two reward panels, the prize wheel (scenes/WheelPanel.cpp) and the daily reward
// calendar (scenes/CalendarPanel.cpp), built into the menu and wired to its controller.
#include "economy/DailyChallangeScript.h"
#include "economy/SpinWheel.h"
#include "frontend/UIControl.h"
#include "scenes/MenuPanels.h"
#include "scenes/RewardPanels.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace menu {

void BuildRewardPanels(Engine& e, Object* canvas, Object* effects, UIControl& ui) {
    // A spin that a kill cut short is paid before anything shows the coins.
    SpinWheel::SettleInterruptedSpin();
    Object* card = nullptr;
    SpinWheel* wheel = BuildSpinPanel(e, canvas, &card);
    CloseButton(e, card, "HideSpinMenu", MenuClick(ui, &UIControl::HideSpinMenu));
    ui.spinMenu = wheel->wholeMenuGO;

    DailyChallangeScript* daily = BuildDailyRewardPanel(e, canvas, effects);
    daily->object().SetActive(false);
    ui.dailyRewardMenu = &daily->object();
}

}  // namespace menu
