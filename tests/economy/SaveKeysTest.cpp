/*
 * Pins down what the game keeps in its settings store: the key strings, the numbered keys of
 * single bows and arrows, the values read when nothing is stored, and the weekday names. Expected
 * values are written out as literals instead of taken from the constants, so changing a constant
 * fails here. The weekday test also ties the name table to the calendar code, because the two are
 * joined only by an index.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/DateTimeCode.h"
#include "economy/SaveKeys.h"
#include "platform/Settings.h"

namespace {

// The literals are the saved format of existing installations; a typo here silently loses data.
TEST(SaveKeys, LiteralsAreSpelledAsStoredAndDistinct) {
    // A new key belongs in this table as well; a constant that is not listed gets neither the
    // spelling nor the duplicate check.
    const std::pair<const char*, const char*> keys[] = {
        {SaveKeys::coins, "coins"},
        {SaveKeys::bestScore, "bestScore"},
        {SaveKeys::soundOn, "soundOn"},
        {SaveKeys::usedBow, "usedBow"},
        {SaveKeys::usedArrow, "usedArrow"},
        {SaveKeys::bowOwned, "bowOwned"},
        {SaveKeys::arrowOwned, "arrowOwned"},
        {SaveKeys::usedFreeHealth, "usedFreeHealth"},
        {SaveKeys::usedFreeShield, "usedFreeShield"},
        {SaveKeys::usedFreeFreeze, "usedFreeFreeze"},
        {SaveKeys::currentReward, "currentReward"},
        {SaveKeys::firstStartEver, "firstStartEver"},
        {SaveKeys::rated, "rated"},
        {SaveKeys::LogInLeader, "LogInLeader"},
        {SaveKeys::ScoreForLeaderboard, "ScoreForLeaderboard"},
        {SaveKeys::AdCountKill, "AdCountKill"},
        {SaveKeys::AdCountHead, "AdCountHead"},
        {SaveKeys::IsSelectLang, "IsSelectLang"},
        {SaveKeys::lastCollect, "lastCollect"},
        {SaveKeys::lastSpinTime, "lastSpinTime"},
        {SaveKeys::UsedLanguage, "UsedLanguage"},
        {SaveKeys::Language, "Language"},
        {SaveKeys::PlayerName, "PlayerName"},
        {SaveKeys::lastCollectTime, "lastCollectTime"},
        {SaveKeys::spinPrizePending, "spinPrizePending"},
    };
    std::set<std::string> seen;
    for (auto& [key, spelled] : keys) {
        EXPECT_STREQ(key, spelled);
        // insert reports false for a string already in the set. Two constants with one spelling
        // would overwrite each other's stored value.
        EXPECT_TRUE(seen.insert(key).second) << key;
    }
}

// Indices are not padded, so 3 gives "bowOwned3" and 10 gives "bowOwned10". The bare prefix is a
// key of its own in the table above.
TEST(SaveKeys, PerItemKeysAppendThePlainDecimalIndex) {
    const std::pair<std::string, const char*> cases[] = {
        {SaveKeys::BowOwnedKey(0), "bowOwned0"},       {SaveKeys::BowOwnedKey(3), "bowOwned3"},
        {SaveKeys::BowOwnedKey(10), "bowOwned10"},     {SaveKeys::ArrowOwnedKey(4), "arrowOwned4"},
        {SaveKeys::ArrowOwnedKey(12), "arrowOwned12"}, {SaveKeys::ArrowOwnedKey(100), "arrowOwned100"},
    };
    for (auto& [key, want] : cases) EXPECT_EQ(key, want);
}

TEST(SaveKeys, FreshInstallationReadsTheDefaults) {
    eng::Settings fresh;
    using namespace SaveKeys;
    // The same absent key reads as 400 or 0 depending on the default passed. A reward of 150 added
    // through the second form on an empty store therefore leaves 150, not 550.
    EXPECT_EQ(fresh.GetInt(coins, coinsDefault), 400);
    EXPECT_EQ(fresh.GetInt(coins), intDefault);  // the read-add-write additions see 0
    EXPECT_EQ(coinsFirstStart, 400);
    const std::pair<const char*, int32_t> zeroes[] = {
        {bestScore, bestScoreDefault},
        {soundOn, soundOnDefault},
        {usedBow, usedBowDefault},
        {usedArrow, usedArrowDefault},
        {usedFreeHealth, usedFreeDefault},
        {usedFreeShield, usedFreeDefault},
        {usedFreeFreeze, usedFreeDefault},
        {currentReward, currentRewardDefault},
        {firstStartEver, firstStartEverDefault},
        {LogInLeader, LogInLeaderDefault},
        {ScoreForLeaderboard, ScoreForLeaderboardDefault},
        {AdCountKill, AdCountDefault},
        {AdCountHead, AdCountDefault},
        {IsSelectLang, IsSelectLangDefault},
    };
    // The first check makes the second meaningful: since these defaults are 0, reading such a key
    // with or without its default gives the same number.
    for (auto& [key, def] : zeroes) {
        EXPECT_EQ(def, 0) << key;
        EXPECT_EQ(fresh.GetInt(key, def), 0) << key;
    }
    EXPECT_EQ(ownedDefault, 0);
    EXPECT_FALSE(fresh.HasKey(BowOwnedKey(0)));  // bow 0 is shown owned without its key
    EXPECT_FALSE(fresh.HasKey(lastSpinTime));    // a free spin is available
    EXPECT_STREQ(lastCollectDefault, "");
    EXPECT_STREQ(UsedLanguageDefault, "");
    EXPECT_STREQ(UsedLanguageFallback, "local_en");
    EXPECT_STREQ(PlayerNameSignedOut, "SIGN IN");
    // This number is itself stored, for example under an owned item's key, so it is as fixed as
    // the key strings.
    EXPECT_EQ(yes, 1);
}

// The names are saved and later compared as text, so case matters too: a stored "tuesday" does not
// count as Tuesday and restarts the daily streak.
TEST(SaveKeys, WeekdayNamesFollowTheCalendarNumbers) {
    const char* expected[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(SaveKeys::weekdayNames[i], expected[i]);
        // 2024-01-07 was a Sunday; the name of each following day must match its weekday number.
        auto day =
            DateTimeCode::FromWallTicks(DateTimeCode::WallTicks({2024, 1, 7 + i, 12, 0, 0, 0})).value();
        // Indexes by the computed weekday instead of i. For i = 6 the date is 13 January, a
        // Saturday, which must give index 6; the dates stay within one month.
        EXPECT_STREQ(SaveKeys::weekdayNames[day.weekday], expected[i]);
    }
}

}  // namespace
