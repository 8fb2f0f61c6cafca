#pragma once
// Text keys that code looks up by name; every other key is the key of a label in a scene.
namespace TextKeys {

constexpr const char* GameOver = "GAME OVER";
constexpr const char* SignIn = "SIGN IN";
constexpr const char* Spin = "SPIN";
// The two-player result.
constexpr const char* LeftPlayerWins = "LEFT PLAYER WINS!";
constexpr const char* RightPlayerWins = "RIGHT PLAYER WINS!";
constexpr const char* Draw = "DRAW!";
// The notice that the store cannot be written.
constexpr const char* ProgressNotSaved = "PROGRESS CANNOT BE SAVED";

// Every key above, for the check that each language file carries them.
constexpr const char* kLookedUpByName[] = {GameOver, SignIn,          Spin, LeftPlayerWins, RightPlayerWins,
                                           Draw,     ProgressNotSaved};

}  // namespace TextKeys
