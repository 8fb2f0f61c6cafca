#pragma once
// The economy's class-wide state (the game clock, the calendar's collected flag) and its reset.
namespace economy {
// Puts every class-wide value of economy/ back to the value the game starts with. A new
// class-wide value of economy/ is added here too: the test fixtures call this between tests.
void ResetClassWideValues();
}  // namespace economy
