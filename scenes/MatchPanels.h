#pragma once
// The panels of the match scene: the two in-match HUDs, pause, exit, game over, revive and the
// two-player result. Built on a canvas of their own; every reference the match controller needs
// is filled in.
#include "scenes/Theme.h"

// The match screen in two parts: an opaque bar along the top edge holds the whole HUD (reference
// pixels of the canvas), and the play field below it, down to the bottom edge, is the fighters'.
constexpr float kMatchHudBar = 112;
// The share of the screen's height the play field takes, from the bottom edge.
constexpr float kPlayFieldShare = 1 - kMatchHudBar / theme::kReferenceSize.y;

namespace eng {
class Engine;
class Object;
}  // namespace eng
class GameUIControl;
class MatchNews;

// Returns the canvas. Panels that set-up does not touch (the two-player pause and the revive
// panel) start hidden; the rest are shown or hidden by the controller's set-up.
eng::Object* BuildMatchPanels(eng::Engine& e, GameUIControl& ui);
// The match's news on that canvas: the banner below the bar, the streak pop, and the enemy number
// on the one-player HUD.
void BuildMatchNews(eng::Engine& e, eng::Object* canvas, GameUIControl& ui, MatchNews& news);
