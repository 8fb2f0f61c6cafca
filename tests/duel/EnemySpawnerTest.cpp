// The waves: which enemy comes, when old bodies go, and how the obstacle and platforms move.
#include <cmath>

#include "duel/EnemyBow.h"
#include "duel/PlatformController.h"
#include "duel/SpearContol.h"
#include "platform/Physics.h"
#include "support/DuelScene.h"

using eng::Vec2;

namespace {

// The spawner is driven here the way a match drives it: an enemy is killed, time runs, and the
// next enemy, the remaining bodies and the platforms are inspected. The mode is fixed by the
// screen size and static flags, which the tests set before loading.
class SpawnerTest : public DuelSceneTest {
protected:
    // Kills the living enemy with a head hit and waits for the next one.
    EnemyControl* KillAndWait() {
        EnemyControl* e = Enemy();
        e->TakeDamage(nullptr, {2, 0}, Part(e, "Head"), 1);
        // The next enemy is due one second after the death. The extra frame covers a sum of frame
        // times that ends just short of it, so Enemy() below finds the newcomer.
        Seconds(1.0);
        Step();
        return Enemy();
    }
    PlatformController* Obstacle() const { return Spawner()->obstacle; }
};

TEST_F(SpawnerTest, TheEnemyNumberChoosesTheKind) {
    LoadMatch();
    EnemySpawner* s = Spawner();
    struct Case {
        int n;
        const eng::Template* t;
    };
    // Each kind but the last is tested at its first and last number: archers 1 to 5, knives 6 to
    // 10, axes 11 to 15, spears 16 to 25, bombs 26 to 35, shuriken 36 to 45. Maces take everything
    // from 46 on.
    const Case cases[] = {
        {1, &s->archerPrefab},        {5, &s->archerPrefab},           {6, &s->knifeThrowerPrefab},
        {10, &s->knifeThrowerPrefab}, {11, &s->axeThrowerPrefab},      {15, &s->axeThrowerPrefab},
        {16, &s->spearThrowerPrefab}, {25, &s->spearThrowerPrefab},    {26, &s->bombThrowerPrefab},
        {35, &s->bombThrowerPrefab},  {36, &s->shurikenThrowerPrefab}, {45, &s->shurikenThrowerPrefab},
        {46, &s->maceThrowerPrefab},  {1000, &s->maceThrowerPrefab}};
    for (const Case& c : cases) {
        EXPECT_EQ(&s->TemplateFor(c.n), c.t) << c.n;
    }
    // The flag is set after the load and still takes effect, because TemplateFor reads it on each
    // call. Without it, 6, 30 and 50 would give a knife, a bomb and a mace thrower.
    GameUIControl::isMultiplayer = true;
    for (int n : {1, 6, 30, 50}) {
        EXPECT_EQ(&s->TemplateFor(n), &s->archerPrefab) << n;
    }
}

TEST_F(SpawnerTest, TheNextEnemyComesOneSecondAfterADeathNamedAndMirrored) {
    LoadMatch();
    EnemyControl* first = Enemy();
    first->TakeDamage(nullptr, {}, Part(first, "Head"), 1);
    // The two waits bracket the arrival: nobody at 0.95 s, the new enemy at 1.05 s.
    Seconds(0.95);
    EXPECT_EQ(engine->Find("Enemy 1"), nullptr);
    Seconds(0.1);
    eng::Object* e1 = engine->Find("Enemy 1");
    ASSERT_TRUE(e1);
    EXPECT_EQ(EnemySpawner::enemyNumber, 1);
    // The negative x scale is the mirroring; the size is the same on each axis.
    EXPECT_EQ(e1->localScale(), (eng::Vec3{-0.375f, 0.375f, 0.375f}));
    Vec2 spawn = Spawner()->enemySpawnPos->position().xy();
    EXPECT_NEAR(e1->position().x, spawn.x, 0.05f);
    EXPECT_TRUE(e1->Get<EnemyControl>()->alive());
}

TEST_F(SpawnerTest, InRingModeABodyStaysUntilTheThirdEnemyAfterIt) {
    LoadMatch();  // 16:9
    EXPECT_FALSE(Spawner()->destroyAfterSpawn);
    // The index in both lists is the enemy's number. The references turn false once their object
    // is destroyed, so removed bodies can be asked about without touching them.
    std::vector<eng::Ref<eng::Object>> bodies{&Enemy()->object()};  // the scene's own, number 0
    std::vector<eng::Ref<eng::Object>> bows{&Enemy()->bow->object()};
    for (int n = 1; n <= 5; ++n) {
        EnemyControl* e = Enemy();
        e->TakeDamage(nullptr, {2, 0}, Part(e, "Head"), 1);
        Seconds(1.0);
        Step();
        EnemyControl* next = Enemy();
        ASSERT_EQ(next->object().name, "Enemy " + std::to_string(n));
        // The body three places back loses its bow at once and goes half a second later.
        if (n >= 3) {
            // When enemy 3 comes, the bow of number 0 is already gone while its body is still
            // there; half a second later the body is gone as well.
            EXPECT_FALSE(bows[n - 3]) << "bow of " << n - 3 << " when " << n << " comes";
            EXPECT_TRUE(bodies[n - 3]) << n - 3;
            Seconds(0.5);
            EXPECT_FALSE(bodies[n - 3]) << n - 3;
        }
        // The two bodies before the newcomer must remain: for n = 4 these are 2 and 3. The lower
        // bound of 0 keeps n = 1 from reading index -1.
        for (int k = std::max(0, n - 2); k < n; ++k) {
            EXPECT_TRUE(bodies[k]) << k << " when " << n << " comes";
        }
        // The newcomer is added after the checks, so that its index equals its number on the next
        // round.
        bodies.push_back(&next->object());
        bows.push_back(&next->bow->object());
    }
}

TEST_F(SpawnerTest, AFourByThreeScreenRemovesThePreviousEnemyHalfASecondAfterEachArrival) {
    struct Case {
        int w, h;
        bool removeAfterSpawn;
    };
    // The ratios are 1.333, 1.3, 1.36 and 1.778. Ratios a little to either side of 4:3 keep the
    // ring mode, so the test for 4:3 is a narrow band and not a limit.
    const Case cases[] = {{1024, 768, true}, {1300, 1000, false}, {1360, 1000, false}, {1280, 720, false}};
    for (const Case& c : cases) {
        // The size has to be set before the load, as the spawner has chosen its mode by the time
        // the match is ready.
        engine->SetScreenSize(c.w, c.h);
        eng::Log::ClearHistory();
        LoadMatch();
        EXPECT_EQ(Spawner()->destroyAfterSpawn, c.removeAfterSpawn) << c.w << "x" << c.h;
        EXPECT_EQ(Logged("4:3"), c.removeAfterSpawn);
    }
    engine->SetScreenSize(1024, 768);
    LoadMatch();
    eng::Ref<eng::Object> first(&Enemy()->object()), firstBow(&Enemy()->bow->object());
    EnemyControl* e = Enemy();
    e->TakeDamage(nullptr, {2, 0}, Part(e, "Head"), 1);
    Seconds(1.0);
    Step();
    ASSERT_TRUE(engine->Find("Enemy 1"));
    // Counted from the arrival, the bow is still there at 0.25 s and gone at 0.35 s, while the
    // body lasts past 0.35 s and is gone by 0.55 s.
    Seconds(0.25);
    EXPECT_TRUE(firstBow);
    Seconds(0.1);
    EXPECT_FALSE(firstBow);
    EXPECT_TRUE(first);
    Seconds(0.2);
    EXPECT_FALSE(first);
    eng::Ref<eng::Object> second(&Enemy()->object());
    // The same must hold for an enemy that the spawner brought in, not just for the one that came
    // with the scene.
    KillAndWait();
    Seconds(0.55);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Enemy()->alive());
}

TEST_F(SpawnerTest, OnAFourByThreeScreenARevivedMatchRemovesEveryBodyItBringsIn) {
    engine->SetScreenSize(1024, 768);
    // The revive brings in the number after the stored one, so 14 makes the first arrival "Enemy
    // 15". Both values must be in place before the load, which is when it happens.
    EnemySpawner::enemyNumber = 14;
    GameUIControl::isContinue = true;
    LoadMatch();
    EXPECT_TRUE(Spawner()->destroyAfterSpawn);
    // After a revive the scene's own enemy is the previous one, and it is removed like any other
    // body.
    eng::Ref<eng::Object> sceneEnemy(&Spawner()->previousEnemy->object());
    std::vector<eng::Ref<eng::Object>> bodies{&Enemy()->object()};
    ASSERT_EQ(bodies[0]->name, "Enemy 15");
    Seconds(0.55);
    EXPECT_FALSE(sceneEnemy);
    for (int i = 0; i < 3; ++i) {
        bodies.push_back(&KillAndWait()->object());
        Seconds(0.55);
        // Each arrival removes the body before it, the first one brought in too.
        for (size_t k = 0; k + 1 < bodies.size(); ++k) EXPECT_FALSE(bodies[k]) << bodies.size() << " " << k;
        EXPECT_TRUE(bodies.back());
    }
    // The count covers the whole scene, so a body left out of the list above would also be
    // noticed.
    EXPECT_EQ(engine->FindComponents<EnemyControl>().size(), 1u);
}

// One row gives the state expected once stage n has been applied: the obstacle's visibility,
// motion, angle and speed, then whether each platform moves.
struct StageCase {
    int n;
    bool shown, move, rotate;
    float angle, speed;
    bool playerMoves, enemyMoves;
};

TEST_F(SpawnerTest, TheStageTableCarriesItsSettingsForwardThroughAMatch) {
    LoadMatch();
    EnemySpawner* s = Spawner();
    PlatformController* ob = Obstacle();
    // The scene's obstacle before any stage sets it: standing, not turning.
    const StageCase cases[] = {
        {1, false, false, false, 0, 0, false, false}, {6, false, false, false, 0, 0, false, false},
        {7, true, false, false, 0, 0, false, false},  {11, true, false, false, 0, 0, false, false},
        {12, true, false, false, 0, 0, false, true},  {15, true, false, false, 0, 0, false, true},
        {16, true, false, false, 0, 0, false, true},  {17, true, false, false, 0, 0, true, true},
        {22, true, true, true, 2, 2, true, true},     {27, true, true, true, 2, 3, true, true},
        {32, true, true, true, 2, 3, true, true},     {36, true, true, true, 2, 3, true, true},
        {37, true, true, true, 3, 3, true, true},     {42, true, true, true, 3, 3, true, true},
        {60, true, true, true, 3, 3, true, true},
    };
    // The counter lives outside the loop over the rows, so stages are applied one by one and none
    // is skipped: for row 27 the inner loop runs 23 to 27. Jumping straight to a number would lose
    // what earlier stages had set, such as the enemy platform's motion that row 16 still expects.
    int n = 0;
    for (const StageCase& c : cases) {
        while (n < c.n) {
            // The number must be stored first, because the method takes no argument and reads the
            // stage from it.
            EnemySpawner::enemyNumber = ++n;
            s->DecideOnPlatformBehaviour();
        }
        EXPECT_EQ(ob->object().activeSelf(), c.shown) << c.n;
        EXPECT_EQ(ob->move, c.move) << c.n;
        EXPECT_EQ(ob->rotate, c.rotate) << c.n;
        EXPECT_FLOAT_EQ(ob->angle, c.angle) << c.n;
        EXPECT_FLOAT_EQ(ob->speed, c.speed) << c.n;
        EXPECT_EQ(s->playerPlatform->move, c.playerMoves) << c.n;
        EXPECT_EQ(s->enemyPlatform->move, c.enemyMoves) << c.n;
    }
}

TEST_F(SpawnerTest, AReviveBringsTheNextEnemyAtOnceAndRingModeStillClearsOldBodies) {
    EnemySpawner::enemyNumber = 14;
    GameUIControl::isContinue = true;
    LoadMatch();
    EXPECT_EQ(EnemySpawner::enemyNumber, 15);
    EnemyControl* e = Enemy();
    EXPECT_EQ(e->object().name, "Enemy 15");
    // 15 is the last number that gives an axe thrower.
    EXPECT_TRUE(e->usesAxe);
    // The scene's own enemy stays hidden; the platforms stand still at a carried-forward stage.
    EXPECT_FALSE(Spawner()->previousEnemy->object().activeSelf());
    // Stage 15 changes nothing by itself and keeps what was there. Stepped through from stage 1
    // the enemy platform would be moving, but in this newly loaded scene no earlier stage has run.
    EXPECT_FALSE(Spawner()->playerPlatform->move);
    EXPECT_FALSE(Spawner()->enemyPlatform->move);
    std::vector<eng::Ref<eng::Object>> bodies{&e->object()};
    for (int i = 0; i < 4; ++i) bodies.push_back(&KillAndWait()->object());
    // The last arrival's removal takes another half second, so the bodies are counted after that.
    Seconds(1);
    // However many revives a match has, at most the last three bodies stay: the first two of
    // the revived scene are gone by now.
    EXPECT_FALSE(bodies[0]);
    EXPECT_FALSE(bodies[1]);
    for (size_t i = 2; i < bodies.size(); ++i) EXPECT_TRUE(bodies[i]) << i;
}

TEST_F(SpawnerTest, AStageCanBeTriedFromTheCommandLine) {
    LoadMatch(7);
    EnemyControl* e = Enemy();
    EXPECT_EQ(e->object().name, "Enemy 7");
    ASSERT_TRUE(e->spearCtrl);
    EXPECT_TRUE(e->spearCtrl->workWithKnives);
    EXPECT_TRUE(Obstacle()->object().activeSelf());
    EXPECT_EQ(engine->FindComponents<EnemyControl>().size(), 1u);  // the scene's own is gone

    LoadMatch(16);  // 15 and 16 keep the settings of 12 to 14
    // Unlike a revive, a stage asked for by number shows the settings that earlier stages would
    // have left: the enemy platform already moves at 16, the player's does not until 17.
    EXPECT_TRUE(Spawner()->enemyPlatform->move);
    EXPECT_FALSE(Spawner()->playerPlatform->move);

    LoadMatch(40);
    EXPECT_TRUE(Enemy()->useShuriken);
    EXPECT_TRUE(Obstacle()->move);
    EXPECT_TRUE(Obstacle()->rotate);
    // Stage 40 lies past 37, where the angle goes from 2 to 3.
    EXPECT_FLOAT_EQ(Obstacle()->angle, 3);
    EXPECT_TRUE(Spawner()->playerPlatform->move);
}

TEST_F(SpawnerTest, PlatformsTurnATenthBeforeTheEndsOfTheirTravel) {
    struct Case {
        bool obstacle;
        float startY;
        bool up;
        float turnAt;
    };
    // The obstacle turns at 3.8 and -5.2, the other platforms at 2.6 and -4.2. Each start lies 0.6
    // to 0.8 short of its turn.
    const Case cases[] = {{false, 2.0f, true, 2.6f},
                          {false, -3.5f, false, -4.2f},
                          {true, 3.0f, true, 3.8f},
                          {true, -4.5f, false, -5.2f}};
    for (const Case& c : cases) {
        PlatformController* pc = nullptr;
        // A scene with nothing but the platform is enough. The builder fills pc, so the pointer is
        // valid once Scene has returned.
        Scene("Platforms", [&](eng::Engine& e) {
            eng::Object* o = e.CreateObject("P");
            o->SetLocalPosition({1, c.startY});
            // A kinematic body is not pulled down by gravity, so the controller alone decides its
            // height.
            o->Add<eng::RigidBody>()->type = eng::BodyType::Kinematic;
            o->Add<eng::BoxCollider>()->size = {3, 0.6f};
            pc = o->Add<PlatformController>();
            pc->isObstacle = c.obstacle;
            pc->move = true;
            pc->speed = 2;
            // A true gotDown means the platform is on its way up, and it flips at the turn.
            pc->gotDown = c.up;
        });
        float extreme = c.startY;
        // The loop ends at the flip. The limit of 240 frames, four seconds, is ample: 0.8 units at
        // speed 2 take 24 frames.
        for (int i = 0; i < 240 && pc->gotDown == c.up; ++i) {
            engine->Frame();
            float y = pc->object().position().y;
            extreme = c.up ? std::max(extreme, y) : std::min(extreme, y);
        }
        ASSERT_NE(pc->gotDown, c.up) << c.turnAt;
        // The height is read before the step's move is carried out, so the platform turns within two
        // steps of travel past the turning height, short of the end of its travel.
        const float twoSteps = 2 * 2.0f / 60 + 1e-4f;
        // Two steps are 2 * 2 / 60, about 0.067, so a platform that should turn at 2.6 must get at
        // least that high but stay below about 2.667.
        if (c.up) {
            EXPECT_GE(extreme, c.turnAt - 1e-4f);
            EXPECT_LT(extreme, c.turnAt + twoSteps);
        } else {
            EXPECT_LE(extreme, c.turnAt + 1e-4f);
            EXPECT_GT(extreme, c.turnAt - twoSteps);
        }
        EXPECT_FLOAT_EQ(pc->object().position().x, 1);
    }
}

TEST_F(SpawnerTest, InATwoPlayerMatchTheLeftPlayerIsReplacedAfterADeath) {
    GameUIControl::isMultiplayer = true;
    LoadMatch();
    // A two-player match removes the old fighter after each arrival even without a 4:3 screen.
    EXPECT_TRUE(Spawner()->destroyAfterSpawn);
    PlayerControl* old = Player();
    eng::Ref<eng::Object> oldRef(&old->object());
    old->TakeDamage({}, Part(old, "Head"), 1);
    // The replacement follows the enemies' timing: it comes one second after the death, and the
    // old body goes half a second later.
    Seconds(1.02);
    PlayerControl* fresh = Spawner()->newPlayer.get();
    ASSERT_TRUE(fresh);
    ASSERT_NE(fresh, old);
    Vec2 plat = Spawner()->playerPlatform->object().position().xy();
    // The new player stands at a fixed offset from its platform, 0.3 to the left and 1.47 above.
    EXPECT_NEAR(fresh->object().position().x, plat.x - 0.3f, 0.02f);
    EXPECT_NEAR(fresh->object().position().y, plat.y + 1.47f, 0.05f);
    // The flag is shared by the class, so the arrival has to set it back to true after the old
    // player's death cleared it.
    EXPECT_TRUE(PlayerControl::isAlive);
    EXPECT_TRUE(oldRef);
    Seconds(0.52);
    EXPECT_FALSE(oldRef);
}

}  // namespace
