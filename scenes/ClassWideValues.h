#pragma once
// The launch settings' reset, and the reset of every class-wide value of the game.
namespace scenes {
// Puts the launch settings back to the values the game starts with.
void ResetClassWideValues();
}  // namespace scenes

// Every game folder's ResetClassWideValues, for a fresh start within one process (tests,
// benchmarks). A new folder with class-wide values adds its reset here.
void ResetGameClassWideValues();
