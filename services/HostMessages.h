#pragma once
// Every message the host activity may send to the game: the object it addresses and the
// operation. This table is the only way in from outside: the engine delivers exactly these and
// logs and drops everything else, so neither the host nor a script standing in for it can reach
// the operations that components expose for their own delayed calls.
//
// A new receiver is one line here, and its component must sit on the object named in that line.
#include <cstddef>

namespace eng {
class Engine;
}

struct HostMessage {
    const char* object;
    const char* op;
};

inline constexpr HostMessage kHostMessages[] = {
    // Advertising (the achievements share this object).
    {"Ads", "SetVideoTrue"},
    {"Ads", "SetRewIntTrue"},
    {"Ads", "VideoEndedGood"},
    {"Ads", "RewIntEndedGood"},
    {"Ads", "NoExitPanelAd"},
    {"Ads", "SetLanguage"},
    {"AdManager", "IzAS_statusRewardVideo"},
    {"AdManager", "IzAS_OdgledaoVideo"},
    // Sign-in and the player's picture.
    {"LeaderBoard", "IsLogIn"},
    {"LeaderBoard", "LogOut"},
    {"LeaderBoard", "UpdatePic"},
    // The loading screen of the start-up scene.
    {"LevelAsyncLoading", "nastaviContinueIzAS"},
};

// Opens the engine's message door for the table above, and nothing else.
void AllowHostMessages(eng::Engine& engine);
