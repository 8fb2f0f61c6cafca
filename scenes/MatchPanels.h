#pragma once
// The panels of the match scene: the two in-match HUDs, pause, exit, game over, revive and the
// two-player result. Built on a canvas of their own; every reference the match controller needs
// is filled in.
namespace eng {
class Engine;
class Object;
}  // namespace eng
class GameUIControl;

// Returns the canvas. Panels that set-up does not touch (the two-player pause and the revive
// panel) start hidden; the rest are shown or hidden by the controller's set-up.
eng::Object* BuildMatchPanels(eng::Engine& e, GameUIControl& ui);
