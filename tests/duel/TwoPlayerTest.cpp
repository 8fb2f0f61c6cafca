// Two players on one screen: each half of the screen drives its own archer with its own fingers.
#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/EnemyBow.h"
#include "duel/EnemyDragScript.h"
#include "duel/PlayerDragScript.h"
#include "support/MatchScene.h"

using eng::TouchPhase;
using eng::Vec2;

namespace {

class TwoPlayerTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        GameUIControl::isMultiplayer = true;
        LoadMatch();
    }
    // A finger goes down at from and, over a few frames, moves to to; up is a separate step.
    void FingerDown(long id, Vec2 from, Vec2 to) {
        engine->input.TouchEvent(id, TouchPhase::Began, from);
        Step();
        for (int i = 1; i <= 5; ++i) {
            engine->input.TouchEvent(id, TouchPhase::Moved, eng::Lerp(from, to, i / 5.0f));
            Step();
        }
    }
    void FingerUp(long id, Vec2 at) {
        engine->input.TouchEvent(id, TouchPhase::Ended, at);
        Step();
    }
    EnemyControl* Right() const { return EnemyDragScript::enemy.get(); }
    PlayerControl* Left() const { return PlayerDragScript::player.get(); }
    static constexpr Vec2 kRightFrom{1000, 400}, kRightTo{1080, 360};
    static constexpr Vec2 kLeftFrom{300, 400}, kLeftTo{220, 360};
};

}  // namespace

TEST_F(TwoPlayerTest, BothPlayersDrawAimAndShootAtTheSameTime) {
    ASSERT_TRUE(Left());
    ASSERT_TRUE(Right());
    engine->input.TouchEvent(1, TouchPhase::Began, kLeftFrom);
    engine->input.TouchEvent(2, TouchPhase::Began, kRightFrom);
    Step();
    for (int i = 1; i <= 5; ++i) {
        engine->input.TouchEvent(1, TouchPhase::Moved, eng::Lerp(kLeftFrom, kLeftTo, i / 5.0f));
        engine->input.TouchEvent(2, TouchPhase::Moved, eng::Lerp(kRightFrom, kRightTo, i / 5.0f));
        Step();
    }
    EXPECT_TRUE(Left()->didDraw);
    EXPECT_TRUE(Right()->didDraw);
    EXPECT_TRUE(Left()->bow->hasArrow);
    EXPECT_TRUE(Right()->bow->hasArrow);
    EXPECT_TRUE(engine->Find("Aim")->activeSelf());
    EXPECT_TRUE(engine->Find("SecondAim")->activeSelf());
    engine->input.TouchEvent(1, TouchPhase::Ended, kLeftTo);
    engine->input.TouchEvent(2, TouchPhase::Ended, kRightTo);
    Step(3);
    int leftFlying = 0, rightFlying = 0;
    for (auto* a : engine->FindComponents<ArrowScript>())
        if (a->moving) (a->enemyArrow ? rightFlying : leftFlying) += 1;
    EXPECT_EQ(leftFlying, 1);
    EXPECT_EQ(rightFlying, 1);
    EXPECT_FALSE(Left()->didDraw);
    EXPECT_FALSE(Right()->didDraw);
}

TEST_F(TwoPlayerTest, AfterEachShotTheRightPlayerWaitsOneSecondTheLeftHalfASecond) {
    struct Side {
        const char* name;
        long finger;
        Vec2 from, to;
        std::function<bool()> drawing;
    };
    // Pulls straight down shoot straight up, so no shot ends the match's fighters here.
    const Side sides[] = {
        {"right", 2, kRightFrom, kRightFrom - Vec2{0, 80}, [this] { return Right()->didDraw; }},
        {"left", 1, kLeftFrom, kLeftFrom - Vec2{0, 80}, [this] { return Left()->didDraw; }},
    };
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        FingerDown(s.finger, s.from, s.to);
        ASSERT_TRUE(s.drawing());
        FingerUp(s.finger, s.to);
        // 0.6 s after the shot: too early for the right player, fine for the left.
        StepSeconds(0.6 - 2 / 60.0);  // the drag begins with the first move, two frames on
        bool right = s.finger == 2;
        FingerDown(s.finger, s.from, s.to);
        EXPECT_EQ(s.drawing(), !right);
        StepSeconds(0.2);
        EXPECT_EQ(s.drawing(), !right);  // a refused drag draws nothing for its whole length
        FingerUp(s.finger, s.to);
        StepSeconds(0.5);  // over a second since the first shot
        FingerDown(s.finger, s.from, s.to);
        EXPECT_TRUE(s.drawing());
        FingerUp(s.finger, s.to);
        StepSeconds(1.5);
    }
}

TEST_F(TwoPlayerTest, ADragBegunInTheBottomStripDrawsNothing) {
    FingerDown(2, {1000, 100}, {1080, 300});
    EXPECT_FALSE(Right()->didDraw);
    FingerUp(2, {1080, 300});
    StepSeconds(1.1);
    FingerDown(2, kRightFrom, kRightTo);
    EXPECT_TRUE(Right()->didDraw);
}

TEST_F(TwoPlayerTest, OneMouseServesWhicheverSideItPresses) {
    auto mouseDrag = [this](Vec2 from, Vec2 to) {
        engine->input.PointerDown(from);
        Step();
        for (int i = 1; i <= 5; ++i) {
            engine->input.PointerMove(eng::Lerp(from, to, i / 5.0f));
            Step();
        }
    };
    mouseDrag(kLeftFrom, kLeftTo);
    EXPECT_TRUE(Left()->didDraw);
    EXPECT_FALSE(Right()->didDraw);
    engine->input.PointerUp();
    Step();
    mouseDrag(kRightFrom, kRightTo);
    EXPECT_TRUE(Right()->didDraw);
    EXPECT_FALSE(Left()->didDraw);
    engine->input.PointerUp();
    Step();
}

TEST_F(TwoPlayerTest, ANewRightArcherComesASecondAfterADeathAndAnswersTheRightSide) {
    EnemyControl* first = Right();
    first->TakeDamage(nullptr, {0, 0}, first->object().FindChild("Head")->Get<eng::Collider>(), 15);
    auto* ui = engine->FindComponent<GameUIControl>();
    EXPECT_EQ(ui->leftPlayerScore, 1);
    StepSeconds(0.9);
    EXPECT_EQ(Right(), first);
    StepSeconds(0.15);
    ASSERT_TRUE(Right());
    EXPECT_NE(Right(), first);
    FingerDown(2, kRightFrom, kRightTo);
    EXPECT_TRUE(Right()->didDraw);
}

TEST_F(TwoPlayerTest, ANewLeftArcherComesASecondAfterADeathAndAnswersTheLeftSide) {
    PlayerControl* first = Left();
    first->TakeDamage({0, 0}, first->object().FindChild("Head")->Get<eng::Collider>(), 15);
    auto* ui = engine->FindComponent<GameUIControl>();
    EXPECT_EQ(ui->rightPlayerScore, 1);
    EXPECT_FALSE(Shown(ui->gameOverMenu));
    StepSeconds(0.9);
    EXPECT_EQ(Left(), first);
    StepSeconds(0.15);
    ASSERT_TRUE(Left());
    EXPECT_NE(Left(), first);
    FingerDown(1, kLeftFrom, kLeftTo);
    EXPECT_TRUE(Left()->didDraw);
    StepSeconds(1);  // the old archer is gone by now
    EXPECT_EQ(engine->FindComponents<PlayerControl>().size(), 1u);
}

// The string is drawn in world units, so it must be set after the new archer has been put in
// place and turned to face left; set before, it hung beside the bow until the first draw.
TEST_F(TwoPlayerTest, ARespawnedRightArcherHasItsStringOnItsBow) {
    EnemyControl* first = Right();
    first->TakeDamage(nullptr, {0, 0}, first->object().FindChild("Head")->Get<eng::Collider>(), 15);
    StepSeconds(1.1);
    EnemyControl* next = Right();
    ASSERT_TRUE(next);
    ASSERT_NE(next, first);
    for (int frame = 0; frame < 3; ++frame, Step()) {
        EnemyBow* bow = next->bow.get();
        ASSERT_TRUE(bow);
        eng::LineRenderer* line = bow->lineRend.get();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->positionCount(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", point " << i);
            eng::Vec3 want = bow->lineRendPositions[i]->position();
            EXPECT_LT(eng::Distance(line->GetPosition(i).xy(), want.xy()), 0.01f);
        }
    }
}
