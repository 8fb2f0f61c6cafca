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
// The coins-short card: how many coins a purchase lacks.
constexpr const char* CoinsMissing = "You need {0} more.";
// The notice that the store cannot be written.
constexpr const char* ProgressNotSaved = "PROGRESS CANNOT BE SAVED";

// The match's news: the first enemy of a new kind, the first obstacle and moving platforms, and
// streaks.
constexpr const char* NewKnifeThrower = "NEW ENEMY: KNIFE THROWER";
constexpr const char* NewAxeThrower = "NEW ENEMY: AXE THROWER";
constexpr const char* NewSpearThrower = "NEW ENEMY: SPEAR THROWER";
constexpr const char* NewBombThrower = "NEW ENEMY: BOMB THROWER";
constexpr const char* NewShurikenThrower = "NEW ENEMY: SHURIKEN THROWER";
constexpr const char* NewMaceThrower = "NEW ENEMY: MACE THROWER";
constexpr const char* NewObstacle = "WATCH OUT: AN OBSTACLE!";
constexpr const char* NewMovingPlatforms = "THE PLATFORMS ARE MOVING!";
constexpr const char* KillsInARow = "KILLS IN A ROW!";
constexpr const char* HeadshotsInARow = "HEADSHOTS IN A ROW!";

// Every key above, for the check that each language file carries them.
constexpr const char* kLookedUpByName[] = {GameOver,         SignIn,          Spin,
                                           LeftPlayerWins,   RightPlayerWins, Draw,
                                           ProgressNotSaved, NewKnifeThrower, NewAxeThrower,
                                           NewSpearThrower,  NewBombThrower,  NewShurikenThrower,
                                           NewMaceThrower,   NewObstacle,     NewMovingPlatforms,
                                           KillsInARow,      HeadshotsInARow, CoinsMissing};

}  // namespace TextKeys
