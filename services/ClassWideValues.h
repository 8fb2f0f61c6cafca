#pragma once
// The ad, analytics and game-services mirrors' class-wide values and their reset.
namespace services {
// Puts every class-wide value of services/ back to the value the game starts with. A new class-wide
// value of services/ is added here too: the test fixtures call this between tests.
void ResetClassWideValues();
}  // namespace services
