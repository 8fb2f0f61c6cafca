// Stored integers come from outside the game: each read keeps to its key's range and each sum
// stops at the bounds, wherever the game reads or adds.
#include <limits>

#include "duel/BowControl.h"
#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "support/MatchScene.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// The cap is 1000000000, so even two capped amounts add up to 2000000000, which still fits 32
// bits.
constexpr int32_t kCap = SavedValues::kMaxAmount;

class SavedValuesTest : public MatchSceneTest {
protected:
    // Needs a loaded match, since the player is used without a null check. The hit goes to the
    // head collider, and the caller expects the score report right after it.
    void KillPlayer() {
        PlayerControl* p = engine->FindComponent<PlayerControl>();
        p->TakeDamage({-3, 1}, p->object().FindChild("Head")->Get<eng::Collider>(), 100);
    }
};

}  // namespace

TEST_F(SavedValuesTest, ReadsKeepEachKeyInItsRangeElseTheDefault) {
    struct Case {
        const char* key;
        int32_t stored, def, read;
    };
    // Out-of-range values give the caller's default and are not clamped: kCap + 1 coins reads as
    // 400, not as kCap. The permitted range depends on the key, so 9 passes for currentReward
    // while an equipped index must lie inside its catalogue.
    const Case cases[] = {
        {SaveKeys::coins, 1234, 400, 1234},
        {SaveKeys::coins, kCap, 400, kCap},
        {SaveKeys::coins, kCap + 1, 400, 400},
        {SaveKeys::coins, 2147483640, 0, 0},
        {SaveKeys::coins, -1, 400, 400},
        {SaveKeys::ScoreForLeaderboard, kMax, 0, 0},
        {SaveKeys::usedFreeShield, kMin, 0, 0},
        {SaveKeys::currentReward, 9, 0, 9},                    // the calendar shows day 0 for these itself
        {SaveKeys::usedBow, kBowCount - 1, 0, kBowCount - 1},  // the catalogue's last bow
        {SaveKeys::usedBow, kBowCount, 0, 0},
        {SaveKeys::usedArrow, kArrowCount, 0, 0},
        {SaveKeys::usedArrow, -1, 0, 0},
        {SaveKeys::soundOn, 7, 0, 7},  // switches compare with 0 only
    };
    for (const Case& c : cases) {
        settings->SetInt(c.key, c.stored);
        EXPECT_EQ(SavedValues::ReadInt(*settings, c.key, c.def), c.read) << c.key << " " << c.stored;
    }
    // A value of the wrong type also gives the default, even when its text would read as a number.
    settings->SetString(SaveKeys::coins, "900");
    EXPECT_EQ(SavedValues::ReadInt(*settings, SaveKeys::coins, 400), 400);
    EXPECT_EQ(SavedValues::ReadInt(*settings, "absent", 17), 17);

    EXPECT_EQ(SavedValues::Add(kCap - 5, 20), kCap);
    // The true sum, 4294967294, does not fit 32 bits, so the limit has to apply before the result
    // is narrowed.
    EXPECT_EQ(SavedValues::Add(kMax, kMax), kCap);
    // A sum below zero stops at 0: amounts are never negative.
    EXPECT_EQ(SavedValues::Add(3, kMin), 0);
    EXPECT_EQ(SavedValues::Add(400, -60), 340);
}

TEST_F(SavedValuesTest, KillCoinsAndTheLeaderboardTotalNeverWrap) {
    struct Case {
        int32_t storedCoins, coinsAfterKill;
        int32_t storedTotal;
        const char* reported;
    };
    // A wrapped store read as the default, and a legitimate value at the top, held there.
    const Case cases[] = {{2147483640, 440, kMax, "2_0"}, {kCap - 10, kCap, kCap - 1, "1000000000_0"}};
    // Each kill pays 20 coins and adds 1 to the total. In the first row both stored values are out
    // of range, so coins go from the default 400 to 440 and the total from 0 to 2. In the second,
    // 40 more coins and 2 more kills would both pass the cap.
    for (const Case& c : cases) {
        settings->SetInt(SaveKeys::coins, c.storedCoins);
        settings->SetInt(SaveKeys::ScoreForLeaderboard, c.storedTotal);
        GameUIControl* ui = LoadMatch();
        EnemyControl::OnDeath.Invoke();
        EnemyControl::OnDeath.Invoke();
        EXPECT_EQ(ui->coins, c.coinsAfterKill);
        // Remembers how many host calls came earlier, so only the report caused by this death is
        // compared.
        size_t from = host.calls.size();
        KillPlayer();
        EXPECT_EQ(HostArgs("AddScore", from), std::vector<std::string>{c.reported});
        EXPECT_EQ(settings->GetInt(SaveKeys::coins), c.coinsAfterKill);
        Unload();
        // Static members outlive the unloaded scene; without the reset the second row would start
        // from what the first left behind.
        ResetGameClassWideValues();
    }
}

// One index is too high and the other negative, so both ends of the range are covered. Damage and
// bow power are checked as well because they are derived from the indices and could still follow
// the raw stored numbers.
TEST_F(SavedValuesTest, AnEquippedIndexOutsideTheCatalogueEquipsTheFirstBowAndArrow) {
    settings->SetInt(SaveKeys::usedBow, kMax);
    settings->SetInt(SaveKeys::usedArrow, -3);
    LoadMatch();
    PlayerControl* p = engine->FindComponent<PlayerControl>();
    EXPECT_EQ(p->usedBow, 0);
    EXPECT_EQ(p->usedArrow, 0);
    EXPECT_EQ(p->damageToDeal, PlayerControl::LoadoutDamage(0, 0));
    EXPECT_FLOAT_EQ(BowControl::bowPower, BowControl::PowerOf(0));
}
