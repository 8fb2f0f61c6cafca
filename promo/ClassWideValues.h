#pragma once
// The promo banners' class-wide values and their reset.
namespace promo {
// Puts the banners' visit state back as the game starts. A new class-wide value of promo/ is
// added here too: the test fixtures call this between tests.
void ResetClassWideValues();
}  // namespace promo
