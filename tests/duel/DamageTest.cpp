// Damage, death and what a death reports: counters, achievements and the leaderboard total.
#include "duel/ArrowScript.h"
#include "duel/EnemyArrowControl.h"
#include "duel/EnemyBow.h"
#include "duel/RagdollControll.h"
#include "economy/SaveKeys.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "scenes/DuelTemplates.h"
#include "support/DuelScene.h"

using eng::Vec2;

namespace {

// The tests share one way of reading the results: act on a loaded match, then look at the
// fighters' fields and at the calls the host has recorded.
class DamageTest : public DuelSceneTest {
protected:
    // Both the method and the argument must match exactly. A call recorded without an argument is
    // compared as if it carried an empty string.
    size_t HostCalls(const std::string& method, const std::string& arg) const {
        size_t n = 0;
        for (auto& c : host.calls) n += c.method == method && c.arg.value_or("") == arg;
        return n;
    }
};

// The hit asks for 1 damage, yet health ends at 0: for the head, the part that was struck decides
// the outcome and not the amount.
TEST_F(DamageTest, AHeadHitKillsFromFullHealthOnceAndReportsTheHeadshot) {
    WithSound();
    LoadMatch();
    EnemyControl* e = Enemy();
    int deaths = 0;
    // OnDeath belongs to the class and not to one enemy, and the listener captures locals by
    // reference. It has to be removed before the test ends, or a later death would call into
    // variables that no longer exist.
    EnemyControl::OnDeath.Add(this, "count", [&] {
        ++deaths;
        EXPECT_FALSE(e->alive());  // the enemy is already dead for its listeners
    });
    e->TakeDamage(nullptr, {5, 0}, Part(e, "Head"), 1);
    EXPECT_FALSE(e->alive());
    EXPECT_EQ(e->health, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(GameUIControl::headshotsInSession, 1);
    // The argument is a number and an amount joined by an underscore, so the six expected calls
    // run from "3_1" to "8_1".
    for (int i = 3; i <= 8; ++i) {
        EXPECT_EQ(HostCalls("IncrementAch", std::to_string(i) + "_1"), 1u) << i;
    }
    EXPECT_FALSE(e->fillBar->object().parent()->activeSelf());
    EXPECT_TRUE(EnemyArrowControl::Instance->headshotText->activeSelf());
    EXPECT_TRUE(e->GetComponent<RagdollControll>()->isRagdollEnabled);
    e->TakeDamage(nullptr, {5, 0}, Part(e, "Head"), 1);
    EXPECT_EQ(deaths, 1);
    EnemyControl::OnDeath.Remove(this, "count");
    Step();
    // Both head hits have landed by now, so a count of one for each sound also shows that the hit
    // on the dead enemy stayed silent.
    auto sounds = Sounds();
    EXPECT_EQ(Count(sounds, "headshotSound"), 1u);
    EXPECT_EQ(Count(sounds, "enemyKilledSound"), 1u);
}

TEST_F(DamageTest, ABodyHitBelowTheLastHealthKillsOnceAndASecondHitChangesNothing) {
    LoadMatch();
    EnemyControl* e = Enemy();
    // The first hit takes 30 to 30 - 55 = -25. Health is not clamped at zero on a body hit, and a
    // second hit that still counted would show as -80.
    e->health = 30;
    int deaths = 0;
    EnemyControl::OnDeath.Add(this, "count", [&] { ++deaths; });
    e->TakeDamage(nullptr, {5, 0}, Part(e, "Body"), 55);
    EXPECT_EQ(e->health, -25);
    EXPECT_FALSE(e->fillBar->object().parent()->activeSelf());
    e->TakeDamage(nullptr, {5, 0}, Part(e, "Body"), 55);
    EXPECT_EQ(e->health, -25);
    EXPECT_EQ(deaths, 1);
    // The session counter also stops at the death: two body hits were made and one is counted.
    EXPECT_EQ(GameUIControl::stomachHitsInSession, 1);
    EnemyControl::OnDeath.Remove(this, "count");
}

TEST_F(DamageTest, TheBarShrinksThroughItsGradient) {
    LoadMatch();
    EnemyControl* e = Enemy();
    // The bar's x scale is the share of health left: 50 off a full 100 gives 0.5 here, and 75 off
    // the player's 100 gives 0.25 below. The colour is taken from the gradient at that same share.
    e->TakeDamage(nullptr, {}, Part(e, "Body"), 50);
    EXPECT_FLOAT_EQ(e->fillBar->object().localScale().x, 0.5f);
    EXPECT_EQ(e->fillBar->color, eng::Color(1, 0.9215686f, 0.0156863f));
    PlayerControl* p = Player();
    p->TakeDamage({}, Part(p, "leg"), 75);
    EXPECT_FLOAT_EQ(p->fillBar->object().localScale().x, 0.25f);
    EXPECT_EQ(p->fillBar->color, p->healthGrad.Evaluate(0.25f));
    // The flinch runs for half a second.
    EXPECT_TRUE(p->legAnimator->enabled());
    // The extra 0.05 s, three frames at 60 a second, keeps frame rounding from deciding whether
    // the flinch has ended.
    Seconds(0.55);
    EXPECT_FALSE(p->legAnimator->enabled());
}

TEST_F(DamageTest, HitAchievementsUnlockAtExactlyFiftyHundredAndHundredTwenty) {
    LoadMatch();
    struct Case {
        const char* part;
        int before;
        const char* unlocks;  // nullptr: nothing
    };
    // The hit itself adds one to the counter, so a start of 49 reaches 50 and unlocks "0", while a
    // start of 50 reaches 51 and unlocks nothing. The match is on the exact count, not on having
    // passed it.
    const Case cases[] = {{"leg", 49, "0"},      {"leg", 50, nullptr}, {"leg", 99, "1"},
                          {"leg", 100, nullptr}, {"Body", 119, "2"},   {"Body", 120, nullptr}};
    for (const Case& c : cases) {
        host.calls.clear();
        EnemyControl* e = Enemy();
        // The same enemy takes all six hits, so its health is set back to give every case the same
        // start.
        e->health = 100;
        GameUIControl::legHitsInSession = GameUIControl::stomachHitsInSession = c.before;
        e->TakeDamage(nullptr, {}, Part(e, c.part), 1);
        // The total is checked as well as the argument, so an extra unlock with some other number
        // would fail too.
        EXPECT_EQ(host.Count("UnlockAch"), c.unlocks ? 1u : 0u) << c.part << " " << c.before;
        if (c.unlocks) {
            EXPECT_EQ(HostCalls("UnlockAch", c.unlocks), 1u);
        }
    }
}

// One row holds the equipment used, the session's score and headshots, and the increments expected
// in the order they are sent.
struct DeathCase {
    int bow, arrow, score, headshots;
    std::vector<std::string> increments;  // "number_amount"
    bool unlocks100;
};

TEST_F(DamageTest, ThePlayersDeathReportsEquipmentAchievementsAndTheLeaderboardTotal) {
    // Rows three and four differ in the bow alone: "10_4" disappears with bow 2, while "14_5"
    // stays with arrow 2. The amount is the score for some numbers (4 in "10_4") and the headshots
    // for others (5 in "14_5"). A score of 100 expects no unlock, 101 does.
    const DeathCase cases[] = {
        {0, 0, 7, 2, {"9_7"}, false},  {1, 1, 3, 0, {"11_3"}, false},   {2, 2, 4, 5, {"10_4", "14_5"}, false},
        {3, 2, 4, 5, {"14_5"}, false}, {4, 3, 100, 9, {"15_9"}, false}, {4, 4, 101, 1, {"13_101"}, true},
    };
    for (const DeathCase& c : cases) {
        // Each case needs new settings, or the total would carry on from the case before. The
        // engine is given a plain pointer, so it must be pointed at the new object as soon as this
        // assignment has destroyed the old one.
        settings = std::make_unique<eng::Settings>("");
        engine->SetSettings(settings.get());
        settings->SetInt(SaveKeys::usedBow, c.bow);
        settings->SetInt(SaveKeys::usedArrow, c.arrow);
        settings->SetInt(SaveKeys::ScoreForLeaderboard, 40);
        LoadMatch();
        GameUIControl::score = c.score;
        GameUIControl::headshotsInSession = c.headshots;
        // Calls made while the match loads are dropped, so the list compared below holds just what
        // the two hits caused.
        host.calls.clear();
        bool aliveForListeners = false;
        PlayerControl::OnPlayerDeath.Add(this, "seen", [&] { aliveForListeners = PlayerControl::isAlive; });
        PlayerControl* p = Player();
        // Two hits are needed: 100 - 60 leaves 40 and the player lives, then the second takes it
        // below zero.
        p->TakeDamage({3, 0}, Part(p, "Body"), 60);
        EXPECT_TRUE(PlayerControl::isAlive);
        p->TakeDamage({3, 0}, Part(p, "Body"), 60);
        PlayerControl::OnPlayerDeath.Remove(this, "seen");
        EXPECT_FALSE(PlayerControl::isAlive);
        // The order is the reverse of the enemy's: the player's listeners run while isAlive is
        // still true, and it turns false afterwards.
        EXPECT_TRUE(aliveForListeners);
        std::vector<std::string> got;
        for (auto& call : host.calls)
            if (call.method == "IncrementAch") got.push_back(call.arg.value_or(""));
        EXPECT_EQ(got, c.increments) << c.bow << "/" << c.arrow;
        EXPECT_EQ(HostCalls("UnlockAch", "20"), c.unlocks100 ? 1u : 0u);
        // With a score of 7 the stored 40 becomes 47, and the host is sent "47_0".
        const int total = 40 + c.score;
        EXPECT_EQ(settings->GetInt(SaveKeys::ScoreForLeaderboard), total);
        EXPECT_EQ(settings->PendingCount(), 0u);  // saved at once
        EXPECT_EQ(HostCalls("AddScore", std::to_string(total) + "_0"), 1u);
        // A second death cannot happen.
        host.calls.clear();
        p->TakeDamage({3, 0}, Part(p, "Head"), 60);
        EXPECT_TRUE(host.calls.empty());
    }
}

TEST_F(DamageTest, AKillThroughAPartWithoutABodyKnocksTheTorsoAndLogsOnce) {
    LoadMatch();
    EnemyControl* e = Enemy();
    // A collider that belongs to no part of the fighter, so no part of that name has a body.
    eng::Object* stray = engine->CreateObject("Stray");
    auto* c = stray->Add<eng::BoxCollider>();
    // Damage of 20 against 10 health makes this a kill without a head hit, so the upward push of
    // 40 has to find a body by some other way than the struck part.
    e->health = 10;
    eng::Log::ClearHistory();
    e->TakeDamage(nullptr, {0, 40}, c, 20);
    EXPECT_FALSE(e->alive());
    size_t lines = 0;
    for (auto& l : eng::Log::History()) lines += l.find("Death impulse") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    auto* torso = e->object().FindChild("Body")->Get<eng::RigidBody>();
    EXPECT_GT(torso->velocity().y, 5);
}

TEST_F(DamageTest, ArrowsStuckInAnEnemyStayOnTheirLimbsAsItFallsAndTheBowDrops) {
    LoadMatch();
    EnemyControl* e = Enemy();
    eng::Object* leg = e->object().FindChild("leg");
    Vec2 at = leg->position().xy() + Vec2{0, -0.6f};
    eng::Object* o = engine->Instantiate(duel::PlayerArrow(), {at.x - 3, at.y, 0});
    auto* a = o->Get<ArrowScript>();
    a->Init();
    // The push is multiplied by the arrow's mass so that it flies at 30 units a second whatever it
    // weighs. It starts 3 units to the left of the leg and needs about 0.1 s, half of the wait
    // below.
    a->Shoot(Vec2{30, 0} * a->thisRb->mass);
    Seconds(0.2);
    ASSERT_EQ(o->parent(), leg);
    // The spot is kept in the leg's own coordinates. The leg falls and turns, so a world position
    // would change even for an arrow that is firmly stuck.
    Vec2 local = leg->InverseTransformPoint(o->position().xy());
    EnemyBow* bow = e->bow.get();
    ASSERT_TRUE(bow);
    e->TakeDamage(nullptr, {8, 2}, Part(e, "Head"), 1);
    EXPECT_EQ(bow->object().parent(), nullptr);  // the bow leaves the hand
    Vec2 bowAt = bow->object().position().xy();
    Vec2 legAt = leg->position().xy();
    Seconds(1);
    EXPECT_EQ(o->parent(), leg);
    Vec2 nowLocal = leg->InverseTransformPoint(o->position().xy());
    EXPECT_NEAR(nowLocal.x, local.x, 0.05f);
    EXPECT_NEAR(nowLocal.y, local.y, 0.05f);
    EXPECT_GT(Distance(leg->position().xy(), legAt), 0.05f);  // the leg itself moved
    EXPECT_LT(bow->object().position().y, bowAt.y - 0.3f);
    // A later arrow into the limp body sticks and does nothing else.
    int healthAfter = e->health;
    Vec2 b = e->object().FindChild("Body")->position().xy();
    eng::Object* o2 = engine->Instantiate(duel::PlayerArrow(), {b.x - 3, b.y + 0.2f, 0});
    auto* a2 = o2->Get<ArrowScript>();
    a2->Init();
    a2->Shoot(Vec2{30, 0} * a2->thisRb->mass);
    Seconds(0.2);
    EXPECT_FALSE(a2->moving);
    EXPECT_EQ(e->health, healthAfter);
}

}  // namespace
