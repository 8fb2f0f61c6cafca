#pragma once
// The names the game's scenes are registered and loaded by.
namespace SceneNames {

constexpr const char* kStartup = "Varnholt";     // the loading screen the game opens with
constexpr const char* kMainMenu = "MainMenu";    // the menu, shop and prize wheel
constexpr const char* kMatch = "GameOnePlayer";  // every match: one player, two players, tutorial

}  // namespace SceneNames
