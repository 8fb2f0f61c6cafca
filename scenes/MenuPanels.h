#pragma once
// The pieces of the "MainMenu" scene, each built into the menu's canvas and wired to the menu's
// controller.
#include <string>

#include "platform/Engine.h"

class UIControl;

namespace menu {

// The bow and arrow shop panel (hidden), set as the menu's shopPanel.
void BuildShopPanel(eng::Engine& e, eng::Object* canvas, UIControl& ui);
// The prize wheel panel (the menu's spinMenu) and the daily reward panel (dailyRewardMenu),
// both hidden; the menu shows them. The calendar's collect burst plays in `effects`, a layer of the
// canvas under every panel.
void BuildRewardPanels(eng::Engine& e, eng::Object* canvas, eng::Object* effects, UIControl& ui);
// Settings, rate prompt, exit menu and coins-short popup, all hidden.
void BuildMenuPopups(eng::Engine& e, eng::Object* canvas, UIControl& ui);
// The intro splash with its fake progress and continue control, over everything.
void BuildIntroSplash(eng::Engine& e, eng::Object* canvas, UIControl& ui);

// A tap handler that plays the click sound, then runs op on the menu while it lives.
std::function<void()> MenuClick(UIControl& ui, void (UIControl::*op)());
// A panel over the whole of parent, shaded from bottom (below) to top (above), square-cornered.
eng::UIPanel* FullScreenGradient(eng::Engine& e, eng::Object* parent, const std::string& name,
                                 eng::Color bottom, eng::Color top);
// A close button inside the top-right corner of a modal card.
eng::Object* CloseButton(eng::Engine& e, eng::Object* card, const std::string& name,
                         std::function<void()> onClick);

}  // namespace menu
