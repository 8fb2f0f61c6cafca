#pragma once
// Everything of the match scene around the duel: the match controller with its panels, the
// collectables, the heal effect and the ice, the tutorial hint and the dotted flight preview,
// and the two touch regions of a two-player match.
namespace eng {
class Engine;
}
class GameUIControl;

// Call at the end of the match scene's builder, once the player archer, the platforms and the
// walls' holder ("ScreenWalls") exist.
GameUIControl* BuildMatchFlow(eng::Engine& e);
