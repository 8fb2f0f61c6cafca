#pragma once
// The menu's and the sound manager's class-wide values and their reset.
namespace frontend {
// Puts every class-wide value of frontend/ back to the value the game starts with. A new class-wide
// value of frontend/ is added here too: the test fixtures call this between tests.
void ResetClassWideValues();
}  // namespace frontend
