// The enemies' rhythm (draw, hold, shoot, pause), what stops it, and their weapons.
#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/EnemyArrowControl.h"
#include "duel/SpearContol.h"
#include "duel/WeaponKinds.h"
#include "scenes/DuelTemplates.h"
#include "support/DuelScene.h"

using eng::Vec2;

namespace {

// Enemy behaviour is measured here as times: a test loads a match, runs it frame by frame and
// compares when a flag changed with the expected moments. All times count from t0, which each Load
// sets anew.
class EnemyTimingTest : public DuelSceneTest {
protected:
    // Times (relative to the enemy's first frame) at which a flag turned on and off.
    struct Edges {
        std::vector<double> on, off;
    };
    // The flag is sampled once after each frame, so an edge carries the time of the first frame
    // that shows the new value, and a change undone within one frame goes unseen. The value at the
    // start is the baseline: a flag that is already true adds nothing to on.
    template <class F>
    Edges Watch(double seconds, F flag) {
        Edges e;
        bool was = flag();
        const double end = engine->time.time + seconds;
        // Frame times are sums of rounded fractions. Without the small tolerance, a sum a hair
        // below the end would run one frame too many.
        while (engine->time.time < end - 1e-9) {
            Step();
            bool now = flag();
            if (now && !was) e.on.push_back(engine->time.time - t0);
            if (!now && was) e.off.push_back(engine->time.time - t0);
            was = now;
        }
        return e;
    }
    void Load(int enemyNumber = 0) {
        LoadMatch(enemyNumber);
        t0 = engine->time.time;  // the enemy's set-up ran in this frame
    }
    double t0 = 0;
};

// Edges can fall on frames alone, so the tolerances below are given in multiples of this.
constexpr double kFrame = 1.0 / 60;

TEST_F(EnemyTimingTest, AnArcherDrawsAfterOneAndAHalfSecondsShootsTwoSecondsLaterAndPausesOneSecond) {
    WithSound();
    Load();
    EnemyBow* bow = Enemy()->bow.get();
    ASSERT_TRUE(bow);
    EXPECT_FLOAT_EQ(EnemyControl::fireRate, 2.0f);
    // The cycle is 2 s of holding and 1 s of pause after a first wait of 1.5 s. Eight seconds
    // therefore take in draws at 1.5, 4.5 and 7.5 and shots at 3.5 and 6.5; the third shot, due at
    // 9.5, lies outside.
    Edges e = Watch(8, [&] { return bow->hasArrow; });
    ASSERT_EQ(e.on.size(), 3u);
    ASSERT_EQ(e.off.size(), 2u);
    // The held time is summed frame by frame, so a cycle may take one frame more than 3 s.
    const double draws[] = {1.5, 4.5, 7.5}, shots[] = {3.5, 6.5};
    for (int i = 0; i < 3; ++i) {
        // The tolerance grows with the cycle because the extra frames add up: two frames for the
        // first draw, four for the third.
        EXPECT_NEAR(e.on[i], draws[i], (i + 2) * kFrame) << "draw " << i;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(e.off[i], shots[i], (i + 2) * kFrame) << "shot " << i;
    }
    // The enemy's draws sound; its shots do not.
    auto sounds = Sounds();
    EXPECT_EQ(Count(sounds, "drawBowSound"), 3u);
    EXPECT_EQ(Count(sounds, "fireArrowSound") + Count(sounds, "fireArrowSound2"), 0u);
}

TEST_F(EnemyTimingTest, AFreezeHoldsTheDrawnShotAndTheNextDraw) {
    Load();
    EnemyBow* bow = Enemy()->bow.get();
    // At 2.5 s the archer is in the middle of its hold, which runs from 1.5 to 3.5 s. The freeze
    // then lasts until 5.5 s, well past the time of the shot.
    Seconds(2.5);
    ASSERT_TRUE(bow->hasArrow);
    EnemyControl::isFrozen = true;
    Seconds(3);
    EXPECT_TRUE(bow->hasArrow);  // held, aimed, not shot
    EnemyControl::isFrozen = false;
    Step();
    EXPECT_FALSE(bow->hasArrow);  // its timer has long passed: it shoots at once
    EnemyControl::isFrozen = true;
    Seconds(3);
    EXPECT_FALSE(bow->hasArrow);  // no new draw while frozen
    EnemyControl::isFrozen = false;
    // The one-second pause ran out during the freeze, so the draw follows within two frames and
    // not after a new wait.
    Step(2);
    EXPECT_TRUE(bow->hasArrow);
}

TEST_F(EnemyTimingTest, ThePlayersDeathStopsNewDrawsButNotADrawnShot) {
    Load();
    EnemyBow* bow = Enemy()->bow.get();
    Seconds(2);
    ASSERT_TRUE(bow->hasArrow);
    PlayerControl* p = Player();
    p->TakeDamage({}, Part(p, "Head"), 1);
    // The arrow is already drawn when the watch begins, so the shot appears as an off edge with no
    // on edge before it. It still comes at 3.5 s, counted from the load and not from the death at
    // 2 s.
    Edges e = Watch(5, [&] { return bow->hasArrow; });
    ASSERT_EQ(e.off.size(), 1u);
    EXPECT_NEAR(e.off[0], 3.5, 2 * kFrame);
    EXPECT_TRUE(e.on.empty());

    Load();
    // This time the player dies before the first draw at 1.5 s, so there is no held arrow to
    // finish with.
    Player()->TakeDamage({}, Part(Player(), "Head"), 1);
    // The earlier pointer belongs to the enemy of the first load, so the bow is fetched again.
    bow = Enemy()->bow.get();
    // The constant flag yields no edges; the call just runs five seconds.
    Watch(5, [] { return false; });
    EXPECT_FALSE(bow->hasArrow);
    EXPECT_FALSE(Enemy()->didDraw);
}

TEST_F(EnemyTimingTest, InTheTutorialNoEnemyEverDraws) {
    GameUIControl::isTutorial = true;
    Load();
    // Outside the tutorial, six seconds would take in draws at 1.5 and 4.5 s.
    Seconds(6);
    EXPECT_FALSE(Enemy()->didDraw);
    // Arrows may exist here, but none may be marked as an enemy's.
    for (auto* a : Projectiles("Arrow")) {
        EXPECT_FALSE(a->enemyArrow);
    }
}

TEST_F(EnemyTimingTest, AShurikenThrowerHoldsEachThrowForFourTenthsOfASecond) {
    Load(36);
    EnemyControl* e = Enemy();
    ASSERT_TRUE(e->useShuriken);
    EXPECT_FLOAT_EQ(EnemyControl::fireRate, 0.4f);
    // One round takes 0.4 s of holding and 1 s of pause, so the throws end at about 1.9, 3.3 and
    // 4.7 s, all within the six seconds. The flag starts false, so three off edges imply at least
    // three on edges, and the indexing below stays in range.
    Edges d = Watch(6, [&] { return e->didDraw; });
    ASSERT_GE(d.off.size(), 3u);
    EXPECT_NEAR(d.on[0], 1.5, 2 * kFrame);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(d.off[i] - d.on[i], 0.4, 2 * kFrame);
    }
    EXPECT_NEAR(d.on[1] - d.off[0], 1.0, 2 * kFrame);
    EXPECT_GE(Projectiles("Shuriken").size(), 3u);
}

TEST_F(EnemyTimingTest, TheAutomaticEnemyBowShootsThePullTimesThreeWithoutRulesOrSound) {
    WithSound();
    Load();
    EnemyBow* bow = Enemy()->bow.get();
    bow->DrawBow(Screen({-8, 8}));
    bow->AimBow(Screen({8, 9}));
    ArrowScript* a = bow->arrow.get();
    ASSERT_TRUE(a);
    bow->ReleseBow();
    // The pull runs from (-8, 8) to (8, 9), which is (16, 1). Three times that, turned round
    // because an arrow flies against the pull, gives (-48, -3). Multiplying the velocity by the
    // mass takes the arrow's weight out of the comparison.
    Vec2 v = a->thisRb->velocity() * a->thisRb->mass;
    EXPECT_NEAR(v.x, -48, 1e-3f);
    EXPECT_NEAR(v.y, -3, 1e-3f);
    Step();
    auto sounds = Sounds();
    EXPECT_EQ(Count(sounds, "fireArrowSound") + Count(sounds, "fireArrowSound2"), 0u);
}

TEST_F(EnemyTimingTest, AnEnemyDeathDropsEveryHeldWeapon) {
    Load(11);  // an axe thrower
    EnemyControl* e = Enemy();
    SpearContol* thrower = e->spearCtrl.get();
    ASSERT_TRUE(thrower);
    // The raise starts at 1.5 s, and 0.2 s later the axe is in the hand.
    Seconds(1.7);
    ASSERT_TRUE(thrower->hasSpear);
    ArrowScript* axe = thrower->spear.get();
    ASSERT_TRUE(axe);
    EXPECT_EQ(axe->object().name, "Axe");
    float y = axe->object().position().y;
    e->TakeDamage(nullptr, {}, Part(e, "Head"), 1);
    EXPECT_TRUE(axe->boxCollider->enabled());  // a dropped weapon still strikes
    // Let go, it is no longer the thrower's to drop again at a later death.
    EXPECT_FALSE(thrower->hasSpear);
    EXPECT_FALSE(thrower->spear);
    Seconds(0.3);
    EXPECT_LT(axe->object().position().y, y - 0.2f);

    Load();
    EnemyBow* bow = Enemy()->bow.get();
    Seconds(2);
    ArrowScript* arrow = bow->arrow.get();
    ASSERT_TRUE(arrow);
    Enemy()->TakeDamage(nullptr, {}, Part(Enemy(), "Head"), 1);
    EXPECT_FALSE(arrow->boxCollider->enabled());  // a dropped arrow touches nothing
    // With its collider off, the arrow still has to fall, so its gravity must be switched on.
    EXPECT_FLOAT_EQ(arrow->thisRb->gravityScale, 1);
    EXPECT_FALSE(bow->hasArrow);
    // It falls through everything and is removed once it has left the screen.
    eng::Ref<eng::Object> dropped(&arrow->object());
    // The reference turns false when the object is destroyed, so it can be tested after the wait,
    // when the plain arrow pointer may no longer be used.
    Seconds(3);
    EXPECT_FALSE(dropped);
}

TEST_F(EnemyTimingTest, AThrowerKilledDuringItsRaiseNeverHoldsAWeapon) {
    Load(11);  // an axe thrower: it raises 1.5 s after its creation
    EnemyControl* e = Enemy();
    SpearContol* thrower = e->spearCtrl.get();
    ASSERT_TRUE(thrower);
    // This moment lies between the start of the raise and the grip: the weight has already dropped
    // below 1 but no axe is held yet.
    Seconds(1.5);
    ASSERT_FALSE(thrower->hasSpear);
    ASSERT_LT(thrower->currentWeight, 1);  // the raise has begun
    e->TakeDamage(nullptr, {}, Part(e, "Head"), 1);
    // A living thrower would have finished its raise well within this second.
    Seconds(1);
    EXPECT_FALSE(thrower->hasSpear);
    EXPECT_TRUE(Projectiles("Axe").empty());
}

struct KindCase {
    bool axe, knives, bombs, shuriken, mace;
    const char* kind;
};

TEST_F(EnemyTimingTest, AThrowersFirstSettingDecidesWhatItThrows) {
    Load();
    // Several flags may be set at once, and the earlier setting wins: all five give "Axe", knives
    // with mace give "Knife", bombs with shuriken give "Bomb". With none set the kind is "Spear".
    const KindCase cases[] = {
        {false, false, false, false, false, "Spear"},  {true, true, true, true, true, "Axe"},
        {false, true, false, false, true, "Knife"},    {false, false, true, true, false, "Bomb"},
        {false, false, false, true, true, "Shuriken"}, {false, false, false, false, true, "Mace"}};
    EnemyArrowControl* reg = EnemyArrowControl::Instance;
    for (const KindCase& c : cases) {
        // A bare object outside the scene is enough, since the kind follows from its flags. The
        // templates come from the registry, which is why a match is loaded first.
        SpearContol s;
        s.workWithAxe = c.axe, s.workWithKnives = c.knives, s.workWithBombs = c.bombs;
        s.workWithShuriken = c.shuriken, s.workWithMace = c.mace;
        EXPECT_STREQ(s.KindName(), c.kind);
        const eng::Template* expected = std::string(c.kind) == "Spear"      ? &reg->spearsPrefab
                                        : std::string(c.kind) == "Axe"      ? &reg->axesPrefab
                                        : std::string(c.kind) == "Knife"    ? &reg->knivesPrefab
                                        : std::string(c.kind) == "Bomb"     ? &reg->bombsPrefab
                                        : std::string(c.kind) == "Shuriken" ? &reg->shurikenPrefab
                                                                            : &reg->macePrefab;
        // Addresses are compared, so the result must be the registry's own template and not an
        // equal copy.
        EXPECT_EQ(s.KindTemplate(), expected) << c.kind;
    }
}

// Each kind of enemy, as its template builds it, fights with its own projectile: the registry's
// template of that kind, named after it, dealing the kind's damage to the player.
TEST_F(EnemyTimingTest, EachEnemyKindFightsWithItsOwnProjectile) {
    Load();
    struct Case {
        WeaponKind kind;
        const char* projectile;
        int damage;
    };
    const Case cases[] = {{WeaponKind::Bow, "Arrow", 15}, {WeaponKind::Spear, "Spear", 50},
                          {WeaponKind::Axe, "Axe", 35},   {WeaponKind::Knife, "Knife", 25},
                          {WeaponKind::Bomb, "Bomb", 80}, {WeaponKind::Shuriken, "Shuriken", 40},
                          {WeaponKind::Mace, "Mace", 80}};
    EnemyArrowControl* reg = EnemyArrowControl::Instance;
    for (const Case& c : cases) {
        // The enemy is built straight from its template, without the spawner, and far below the
        // match.
        eng::Object* o = engine->Instantiate(duel::Enemy(c.kind), {0, -30, 0});
        auto* e = o->Get<EnemyControl>();
        const eng::Template* thrown = &reg->arrowsPrefab;
        if (c.kind == WeaponKind::Bow) {
            EXPECT_TRUE(e->useBow && e->bow && !e->spearCtrl);
        } else {
            EXPECT_FALSE(e->useBow);
            ASSERT_TRUE(e->spearCtrl) << c.projectile;
            EXPECT_STREQ(e->spearCtrl->KindName(), c.projectile);
            thrown = e->spearCtrl->KindTemplate();
        }
        // The name is the link between the two checks: it must equal the kind's name, and DamageOf
        // looks the damage up by it.
        EXPECT_EQ(thrown->name, c.projectile);
        EXPECT_EQ(ArrowScript::DamageOf(thrown->name), c.damage);
        engine->Destroy(o);
    }
    // The name must match in full: "Arrowhead" begins with "Arrow" but deals nothing.
    EXPECT_EQ(ArrowScript::DamageOf("Arrowhead"), 0);
}

}  // namespace
