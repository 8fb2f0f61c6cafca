#pragma once
// The prize wheel and daily reward panels of the main menu, built hidden under the menu's canvas.
namespace eng {
class Engine;
class Object;
}  // namespace eng
class DailyChallangeScript;
class SpinWheel;

// The daily reward calendar; the returned script sits on the panel object that the menu shows.
// Its collect burst plays in `effects` (the canvas when null): a layer drawn under every panel, so
// that a panel opened while it plays covers it.
DailyChallangeScript* BuildDailyRewardPanel(eng::Engine& e, eng::Object* canvas,
                                            eng::Object* effects = nullptr);
// The prize wheel; the returned wheel sits inside the panel object (its wholeMenuGO), and *card
// receives the panel's card for the menu's close control.
SpinWheel* BuildSpinPanel(eng::Engine& e, eng::Object* canvas, eng::Object** card);
