#pragma once
// The duel's class-wide values (fighters, bows, projectiles, spawner) and their reset.
namespace duel {
// Puts every class-wide value of duel/ back to the value the game starts with. A new class-wide
// value of duel/ is added here too: the test fixtures call this between tests.
void ResetClassWideValues();
}  // namespace duel
