/*
 * Checks when timed collectables are offered and what an arrow does on flying through one. The
 * timing tests build a bare scene with one component and three hidden objects, run the engine
 * clock, and compare the component's active flag with which objects are shown. The last test loads
 * the match scene, shoots through pointer input and reads the effect from the player, the freeze
 * flag and the UI. Mode and freeze flags are static, so they are set before a scene is built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/CollectablesControl.h"
#include "duel/TrajectoryScript.h"
#include "match/GameUIControl.h"
#include "support/EngineFixture.h"
#include "support/MatchScene.h"

namespace {

class CollectablesTest : public EngineTest {
protected:
    // Sets cc from inside the scene's builder, so it must run before Shown() or a look at cc; a
    // second call points cc at the new scene's component.
    void Build() {
        Scene("C", [this](eng::Engine& e) {
            eng::Object* o = e.CreateObject("Collectables");
            o->SetLocalPosition({1, 2, 0});
            cc = o->Add<CollectablesControl>();
            for (auto [ref, name] : {std::pair{&cc->shieldCollectable, "ShieldCollectable"},
                                     std::pair{&cc->healthCollectable, "HealthCollectable"},
                                     std::pair{&cc->freezeCollectable, "FreezeCollectable"}}) {
                eng::Object* c = e.CreateObject(name);
                c->SetActive(false);
                *ref = c;
            }
        });
    }
    // Counts the objects that are switched on, so a test can tell an open offer from a visible
    // one.
    int Shown() const {
        int n = 0;
        for (auto* r : {&cc->shieldCollectable, &cc->healthCollectable, &cc->freezeCollectable})
            n += (*r)->activeSelf();
        return n;
    }
    CollectablesControl* cc = nullptr;
};

}  // namespace

TEST_F(CollectablesTest, OffersComeAtFiveSecondsThenEveryTwelveAndLastTen) {
    Build();
    std::vector<double> starts, ends;
    bool was = false;
    int shownOffers = 0;
    while (engine->time.time < 60) {
        engine->Frame();
        // The rising edge of the flag marks a start. An offer may show nothing, so what is visible
        // is counted separately.
        if (cc->collectableActive && !was) {
            starts.push_back(engine->time.time);
            shownOffers += Shown();
        }
        if (!cc->collectableActive && was) ends.push_back(engine->time.time);
        EXPECT_LE(Shown(), 1);
        if (!cc->collectableActive) {
            EXPECT_EQ(Shown(), 0);
        }
        for (auto* r : {&cc->shieldCollectable, &cc->healthCollectable, &cc->freezeCollectable})
            if ((*r)->activeSelf()) {
                // The component sits at (1, 2), so an offer may appear at x from -1 to 3, at the
                // component's own height.
                EXPECT_LE(std::fabs((*r)->position().x - 1), 2.0f);
                EXPECT_FLOAT_EQ((*r)->position().y, 2);
            }
        was = cc->collectableActive;
    }
    ASSERT_EQ(starts.size(), 5u);  // 5, 17, 29, 41, 53
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i], 5 + 12.0 * i, 0.02) << i;
        // The fifth offer starts near 53 and would end near 63, after the loop stops at 60, so it
        // has a start but no end.
        if (i < ends.size()) {
            EXPECT_NEAR(ends[i] - starts[i], 10, 0.02) << i;
        }
    }
    EXPECT_GT(shownOffers, 0);  // the seed shows at least one of the five
}

TEST_F(CollectablesTest, NothingIsOfferedDuringTheTutorialOrInTwoPlayerMatches) {
    for (bool tutorial : {true, false}) {
        GameUIControl::isTutorial = tutorial;
        GameUIControl::isMultiplayer = !tutorial;
        Build();
        engine->RunSeconds(30);
        EXPECT_FALSE(cc->collectableActive) << tutorial;
        EXPECT_EQ(Shown(), 0) << tutorial;
        // The two modes differ here: in the tutorial the spawn call stays scheduled though nothing
        // is offered, while in a two-player match none is pending.
        EXPECT_EQ(cc->IsInvoking("SpawnCollectable"), tutorial) << tutorial;
    }
}

// ---- taking a collectable with an arrow, in the real match scene ----

namespace {

class TakeCollectableTest : public MatchSceneTest {};

}  // namespace

TEST_F(TakeCollectableTest, AnArrowThroughACollectableAppliesItsPowerUpAndFliesOn) {
    const char* kinds[] = {"HealthCollectable", "ShieldCollectable", "FreezeCollectable"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        Unload();
        // The flag outlives the scene, so it is cleared for the later check to prove this arrow's
        // effect.
        EnemyControl::isFrozen = false;
        GameUIControl* ui = LoadMatch();
        PlayerControl* player = ui->player.get();
        // Below full, so that healing to 100 shows.
        player->health = 50;
        // Pull, then put the collectable where the arrow will be 0.3 s into its flight.
        engine->input.PointerDown({700, 400});
        Step();
        for (int i = 1; i <= 10; ++i) {
            // Ten small moves drag the pointer from (700, 400) to (560, 320).
            engine->input.PointerMove({700 - 14.0f * i, 400 - 8.0f * i});
            Step();
        }
        Step(5);
        eng::Vec3 s = engine->FindComponent<TrajectoryScript>()->object().position();
        eng::Vec2 v = BowControl::vel.xy() * (BowControl::bowPower / 1.5f);
        const float t = 0.3f;
        eng::Object* c = engine->Find(kind);
        // Ballistic position from the launch point while the pull is still held: after 0.3 s
        // gravity has taken about 0.44 off the straight line.
        c->SetPosition({s.x + v.x * t, s.y + v.y * t - 0.5f * 9.81f * t * t, 0});
        c->SetActive(true);
        engine->input.PointerUp();
        Step();
        ArrowScript* arrow = player->bow->newArrow.get();
        ASSERT_TRUE(arrow);
        // Long enough to pass the 0.3 s meeting point with flight to spare.
        StepSeconds(0.45);
        EXPECT_FALSE(c->activeSelf());
        EXPECT_TRUE(arrow->moving);  // it flew on through
        EXPECT_NE(arrow->object().parent(), c);
        std::string k = kind;
        if (k == "HealthCollectable") {
            EXPECT_EQ(player->health, 100);
        } else if (k == "ShieldCollectable") {
            EXPECT_TRUE(player->shield->activeSelf());
        } else {
            EXPECT_TRUE(EnemyControl::isFrozen);
            EXPECT_TRUE(ui->ice->activeSelf());
        }
    }
}
