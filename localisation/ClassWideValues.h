#pragma once
// The text table's class-wide values and their reset.
namespace localisation {
// Puts the text table back as the game starts: no language loaded. A new class-wide value of
// localisation/ is added here too: the test fixtures call this between tests.
void ResetClassWideValues();
}  // namespace localisation
