#pragma once
// Every key the game keeps in the stored settings, with the value a reader gets while it is absent.
// The spellings are the saved format of existing installations: never rename one.
#include <array>
#include <cstdint>
#include <string>

namespace SaveKeys {

// ---- Integer keys ----

// Coin balance; never driven below 0, every spend checks first.
constexpr const char* coins = "coins";
// Highest one-player match score.
constexpr const char* bestScore = "bestScore";
// Inverted sound switch: 1 = muted, 0 = sound on.
constexpr const char* soundOn = "soundOn";
// Index (from 0) of the equipped bow / arrow in the shop catalogue.
constexpr const char* usedBow = "usedBow";
constexpr const char* usedArrow = "usedArrow";
// Prefixes of the per-item ownership flags (1 = owned); see BowOwnedKey / ArrowOwnedKey.
constexpr const char* bowOwned = "bowOwned";
constexpr const char* arrowOwned = "arrowOwned";
// Free power-ups held (0 or more).
constexpr const char* usedFreeHealth = "usedFreeHealth";
constexpr const char* usedFreeShield = "usedFreeShield";
constexpr const char* usedFreeFreeze = "usedFreeFreeze";
// Index (from 0) of the next day of the daily reward calendar.
constexpr const char* currentReward = "currentReward";
// The wheel sector of a spin that has started and not yet paid its prize; spinSettled (or absent)
// when none. Written with the spin's cost in one flush, so a kill mid-spin pays it at the next start.
constexpr const char* spinPrizePending = "spinPrizePending";
// 0 until the first one-player match starts; while 0, that match is the tutorial.
constexpr const char* firstStartEver = "firstStartEver";
// 1 once the player chose to rate the game; written only.
constexpr const char* rated = "rated";
// 1 while signed in to the leaderboard service.
constexpr const char* LogInLeader = "LogInLeader";
// Running total of all match scores; the leaderboard receives this total.
constexpr const char* ScoreForLeaderboard = "ScoreForLeaderboard";
// Achievement counters.
constexpr const char* AdCountKill = "AdCountKill";
constexpr const char* AdCountHead = "AdCountHead";
// When not 0, the host's language text is not stored in "Language"; read only.
constexpr const char* IsSelectLang = "IsSelectLang";

// ---- String keys ----

// English weekday name of the last daily reward collection (see weekdayNames).
constexpr const char* lastCollect = "lastCollect";
// Local time of the last daily reward collection, in the DateTimeCode text: a clock set back
// before it cannot make a new day. Absent on installations that have not collected since.
constexpr const char* lastCollectTime = "lastCollectTime";
// Local time of the last free spin in the DateTimeCode text; absent = a free spin is available.
constexpr const char* lastSpinTime = "lastSpinTime";
// Language table in use, such as "local_en".
constexpr const char* UsedLanguage = "UsedLanguage";
// Language text sent by the host; written only.
constexpr const char* Language = "Language";
// Display name of the signed-in player, or "SIGN IN" after a sign-out (shown translated).
constexpr const char* PlayerName = "PlayerName";

// ---- Defaults ----

// Readers that pass a default for "coins" (menu label, video awards, shop, match start, test award).
constexpr int32_t coinsDefault = 400;
// The balance the main menu writes on the very first start.
constexpr int32_t coinsFirstStart = 400;
// Every integer read without a default, including the read-add-write additions of the prize wheel and
// the daily calendar and the wheel's pay check on "coins".
constexpr int32_t intDefault = 0;
constexpr int32_t bestScoreDefault = 0;
constexpr int32_t soundOnDefault = 0;  // sound on
constexpr int32_t usedBowDefault = 0;
constexpr int32_t usedArrowDefault = 0;
constexpr int32_t ownedDefault = 0;  // not owned (bow 0 and arrow 0 are shown owned regardless)
constexpr int32_t usedFreeDefault = 0;
constexpr int32_t currentRewardDefault = 0;
constexpr int32_t spinSettled = -1;
constexpr int32_t firstStartEverDefault = 0;
constexpr int32_t LogInLeaderDefault = 0;
constexpr int32_t ScoreForLeaderboardDefault = 0;
constexpr int32_t AdCountDefault = 0;
constexpr int32_t IsSelectLangDefault = 0;
// The value that marks an owned item or a set flag.
constexpr int32_t yes = 1;

constexpr const char* lastCollectDefault = "";
constexpr const char* UsedLanguageDefault = "";
// Written to "UsedLanguage" when it is empty or names a table that cannot be loaded.
constexpr const char* UsedLanguageFallback = "local_en";
// Stored as "PlayerName" by a sign-out (menu or not). The menu shows the sign-in caption in the
// language in use for it, for an absent name and whenever the player is signed out.
constexpr const char* PlayerNameSignedOut = "SIGN IN";

// Weekday names stored in "lastCollect", indexed by weekday number 0 = Sunday .. 6 = Saturday.
// Compared exactly, case included.
constexpr std::array<const char*, 7> weekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

// Per-item keys: the prefix directly followed by the plain decimal index (no sign, no leading
// zeros): bow 3 -> "bowOwned3", arrow 12 -> "arrowOwned12". Indices are catalogue indices, never
// negative.
inline std::string BowOwnedKey(int index) {
    return std::string(bowOwned) + std::to_string(index);
}
inline std::string ArrowOwnedKey(int index) {
    return std::string(arrowOwned) + std::to_string(index);
}

}  // namespace SaveKeys
