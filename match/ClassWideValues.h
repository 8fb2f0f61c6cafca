#pragma once
// The match's class-wide flags and counters and their reset.
namespace match {
// Puts every class-wide value of match/ back to the value the game starts with. A new class-wide
// value of match/ is added here too: the test fixtures call this between tests.
void ResetClassWideValues();
}  // namespace match
