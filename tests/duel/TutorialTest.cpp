// The dotted flight preview and the tutorial flow, in the real match scene with real drags.
#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/CollectablesControl.h"
#include "duel/EnemyBow.h"
#include "duel/TrajectoryScript.h"
#include "economy/SaveKeys.h"
#include "platform/Render.h"
#include "support/MatchScene.h"

using eng::Vec2;
using eng::Vec3;

namespace {

class TutorialTest : public MatchSceneTest {
protected:
    // Presses at from and pulls to to over a few frames, then holds still so the pose settles.
    void DragTo(Vec2 from, Vec2 to, bool pressFirst = true) {
        if (pressFirst) {
            engine->input.PointerDown(from);
            Step();
        }
        Vec2 cur = engine->input.mousePosition();
        for (int i = 1; i <= 10; ++i) {
            engine->input.PointerMove(eng::Lerp(cur, to, i / 10.0f));
            Step();
        }
        Step(10);
    }
    void Release() {
        engine->input.PointerUp();
        Step();
    }
    BowControl* Bow() const {
        PlayerControl* p = engine->FindComponent<PlayerControl>();
        return p ? p->bow.get() : nullptr;
    }
    std::vector<eng::Object*> Dots() const {
        std::vector<eng::Object*> out;
        if (auto* ts = engine->FindComponent<TrajectoryScript>())
            for (auto& d : ts->trajectoryPoints) out.push_back(d.get());
        return out;
    }
    // The touch-down and pull end, in screen pixels, of a 45-degree shot from the bow hand to
    // target, worked out from the flight the preview assumes.
    struct Pull {
        Vec2 from, to;
    };
    Pull ShotAt(Vec3 target, Vec2 from) const {
        eng::Camera* cam = engine->mainCamera();
        Vec3 f = engine->FindComponent<TrajectoryScript>()->object().position();
        float d = target.x - f.x, h = target.y - f.y, g = 9.81f;
        float v = std::sqrt(g * d * d / (d - h));
        float k = BowControl::bowPower / 1.5f;  // launch velocity per unit of pull
        float pull = v / k / std::sqrt(2.0f) * cam->pixelsPerUnit();
        return {from, from - Vec2{pull, pull}};
    }
};

}  // namespace

TEST_F(TutorialTest, DotsSitOnTheBallisticPathAtTenthsOfASecond) {
    Scene("Dots", [](eng::Engine& e) {
        auto* ts = e.CreateObject("Preview")->Add<TrajectoryScript>();
        for (int i = 0; i < 10; ++i) {
            eng::Object* d = e.CreateObject("Dot");
            d->Add<eng::PictureRenderer>()->SetEnabled(false);
            ts->trajectoryPoints.push_back(d);
        }
    });
    auto* ts = engine->FindComponent<TrajectoryScript>();
    // A pull of (3, 0) with bow power 3 launches at (6, 0).
    ts->setTrajectoryPoints({1, 2, 0}, {6, 0, 0});
    eng::Object* first = ts->trajectoryPoints.front().get();
    EXPECT_NEAR(first->position().x, 1.6f, 1e-5);
    EXPECT_NEAR(first->position().y, 2 - 0.04905f, 1e-5);
    EXPECT_NEAR(first->position().z, 2, 1e-6);
    EXPECT_NEAR(first->rotation(), std::atan2(-0.981f, 6.0f) * eng::kRad2Deg, 1e-3);
    EXPECT_TRUE(first->Get<eng::PictureRenderer>()->enabled());
    eng::Object* last = ts->trajectoryPoints.back().get();  // t = 1.0 s
    EXPECT_NEAR(last->position().x, 7, 1e-4);
    EXPECT_NEAR(last->position().y, 2 - 4.905f, 1e-4);
    EXPECT_NEAR(last->rotation(), std::atan2(-9.81f, 6.0f) * eng::kRad2Deg, 1e-3);
}

TEST_F(TutorialTest, TheArrowFliesThroughTheDotsOfItsPreview) {
    GameUIControl::isTutorial = true;
    LoadMatch();
    DragTo({700, 400}, {560, 300});
    std::vector<Vec3> dots;
    for (auto* d : Dots()) dots.push_back(d->position());
    ASSERT_EQ(dots.size(), 10u);
    Release();
    ArrowScript* arrow = Bow()->newArrow.get();
    ASSERT_TRUE(arrow);
    int compared = 0;
    for (size_t i = 0; i < dots.size() && arrow->moving; ++i) {
        Step(6);  // a tenth of a second of flight
        if (!arrow->moving) break;
        // The centre of mass flies the ballistic path; the nock swings around it as it turns.
        Vec3 p = arrow->object().TransformPoint(arrow->boxCollider->offset);
        // The physics step integrates the fall a little behind the exact parabola: g dt t / 2,
        // 0.08 after a second at 60 steps a second.
        EXPECT_NEAR(p.x, dots[i].x, 0.01) << "dot " << i;
        EXPECT_NEAR(p.y, dots[i].y, 0.1) << "dot " << i;
        ++compared;
    }
    EXPECT_EQ(compared, 10);
}

TEST_F(TutorialTest, TheHintTeachesTheDragAMissShowsItAgainTheFirstHitEndsTheTutorial) {
    GameUIControl::isTutorial = true;
    GameUIControl* ui = LoadMatch();
    EXPECT_TRUE(Shown(ui->tutororialMenu));
    EXPECT_FALSE(Shown(ui->tutorialDots));
    // No attacks and no collectables while it runs.
    StepSeconds(20);
    EXPECT_TRUE(PlayerControl::isAlive);
    for (auto* arrow : engine->FindComponents<ArrowScript>()) EXPECT_FALSE(arrow->enemyArrow);
    EXPECT_FALSE(engine->FindComponent<CollectablesControl>()->collectableActive);

    // Drawing swaps the hint for the dots; releasing hides the dots; a weak shot into the ground
    // is a miss, and the hint comes back.
    DragTo({640, 400}, {590, 370});
    EXPECT_FALSE(Shown(ui->tutororialMenu));
    EXPECT_TRUE(Shown(ui->tutorialDots));
    for (auto* d : Dots()) EXPECT_TRUE(d->activeSelf());
    Release();
    EXPECT_FALSE(Shown(ui->tutorialDots));
    StepSeconds(1.5);
    EXPECT_TRUE(GameUIControl::isTutorial);
    EXPECT_TRUE(Shown(ui->tutororialMenu));

    // A shot at the enemy: the first hit kills it and ends the tutorial.
    EnemyControl* enemy = engine->FindComponent<EnemyControl>();
    Vec3 body = enemy->object().FindChild("Body")->position();
    StepSeconds(0.6);
    Pull shot = ShotAt(body, {700, 420});
    DragTo(shot.from, shot.to);
    shot = ShotAt(body, shot.from);  // again, with the hand where the pull has put it
    DragTo(shot.from, shot.to, false);
    Release();
    StepSeconds(3);
    EXPECT_FALSE(enemy->alive());
    EXPECT_FALSE(GameUIControl::isTutorial);
    EXPECT_FALSE(Shown(ui->tutororialMenu));
    EXPECT_EQ(GameUIControl::score, 1);

    // From now on an ordinary match: no preview while drawing.
    StepSeconds(0.6);
    DragTo({640, 400}, {560, 340});
    for (auto* d : Dots()) EXPECT_FALSE(d->activeSelf() && ui->tutorialDots->activeSelf());
    Release();
}

TEST_F(TutorialTest, CopyingTheHintsPullHitsTheEnemyWithEveryBowAtEverySize) {
    // A player who presses where the hint presses and pulls to where its hand holds the aim must
    // hit: the hint shows the pull that works, not only its direction.
    struct Case {
        int width, height, bow;
    };
    for (Case c : {Case{1280, 720, 0}, Case{1024, 768, 0}, Case{2340, 1080, 0}, Case{1280, 720, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " bow " +
                     std::to_string(c.bow));
        engine->SetScreenSize(c.width, c.height);
        settings->SetInt(SaveKeys::usedBow, c.bow);
        GameUIControl::isTutorial = true;
        GameUIControl* ui = LoadMatch();
        ASSERT_TRUE(Shown(ui->tutororialMenu));
        eng::Object* hint = ui->tutororialMenu.get();
        eng::Object* hand = hint->FindChild("Hand");
        eng::Camera* cam = engine->mainCamera();
        // Into the hold of the hand's loop, where it rests at the end of its pull.
        StepSeconds(1.6);
        const Vec3 touchAt = cam->WorldToScreenPoint(hint->position());
        const Vec3 heldAt = cam->WorldToScreenPoint(hand->position());
        for (Vec3 p : {touchAt, heldAt}) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, c.width);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, c.height);
        }
        // The fallen enemy may be gone from the scene by the time the arrow has landed.
        eng::Ref<EnemyControl> enemy(engine->FindComponent<EnemyControl>());
        ASSERT_TRUE(enemy);
        DragTo(touchAt.xy(), heldAt.xy());
        Release();
        StepSeconds(3);
        EXPECT_TRUE(!enemy || !enemy->alive());
        EXPECT_FALSE(GameUIControl::isTutorial);
        Unload();
    }
}
