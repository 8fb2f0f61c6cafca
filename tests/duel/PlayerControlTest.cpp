// The player's input path and shot rules, driven through the match scene with pointer input.
#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "platform/Settings.h"
#include "scenes/Art.h"
#include "scenes/DuelTemplates.h"
#include "scenes/Rig.h"
#include "support/DuelScene.h"

using eng::Vec2;

namespace {

class PlayerInputTest : public DuelSceneTest {
protected:
    // The player's own arrows (the enemy's are named "Arrow" too).
    std::vector<ArrowScript*> PlayerArrows() const {
        std::vector<ArrowScript*> out;
        for (auto* a : Projectiles("Arrow"))
            if (!a->enemyArrow) out.push_back(a);
        return out;
    }
    // A drag from a to b and release; returns the arrow that flew, if any.
    // The draw begins on the first frame past the threshold and aims from the next one on.
    void Drag(Vec2 a, Vec2 b) {
        Down(a);
        Move(b);
        Move(b);
    }
    ArrowScript* Shoot(Vec2 a, Vec2 b) {
        Drag(a, b);
        Up();
        auto arrows = PlayerArrows();
        return arrows.empty() ? nullptr : arrows.back();
    }
    float Height() const { return static_cast<float>(engine->screenHeight()); }
};

struct BandCase {
    float heightShare;  // of the screen height
    float offsetPx;
    bool draws;
};

TEST_F(PlayerInputTest, ATouchDrawsOnlyStrictlyInsideTheBand) {
    const BandCase cases[] = {{0.2f, 0, false}, {0.2f, 1, true}, {0.77f, 0, false}, {0.77f, -1, true}};
    for (const BandCase& c : cases) {
        LoadMatch();
        float y = Height() * c.heightShare + c.offsetPx;
        Down({500, y});
        Move({400, y});
        EXPECT_EQ(Player()->didDraw, c.draws) << "touch at " << y;
        EXPECT_EQ(PlayerArrows().size(), c.draws ? 1u : 0u) << "touch at " << y;
        // Moving on into the band changes nothing for a touch that began outside it.
        Move({300, Height() / 2});
        EXPECT_EQ(Player()->didDraw, c.draws);
        Up();
        EXPECT_TRUE(Player()->canDraw);
    }
}

TEST_F(PlayerInputTest, TheDrawStartsAfterFiftyPixelsFromWhereTheFingerWentDown) {
    LoadMatch();
    Down({500, 360});
    Move({450, 360});  // exactly 50
    EXPECT_FALSE(Player()->didDraw);
    Up();
    EXPECT_TRUE(PlayerArrows().empty());

    Down({500, 360});
    Move({470, 360});
    Move({449, 360});  // 51
    Move({449, 360});
    ASSERT_TRUE(Player()->didDraw);
    ASSERT_EQ(PlayerArrows().size(), 1u);
    // The indicator marks the touch-down point, not where the threshold was passed.
    Vec2 down = engine->mainCamera()->ScreenToWorldPoint({500, 360, 0}).xy();
    ASSERT_TRUE(BowControl::dragAim);
    EXPECT_TRUE(BowControl::dragAim->activeSelf());
    EXPECT_NEAR(BowControl::dragAim->position().x, down.x, 1e-4f);
    EXPECT_NEAR(BowControl::dragAim->position().y, down.y, 1e-4f);
    EXPECT_NEAR(BowControl::dragLine->GetPosition(1).x,
                engine->mainCamera()->ScreenToWorldPoint({449, 360, 0}).x, 1e-4f);
    Up();
    EXPECT_FALSE(BowControl::dragAim->activeSelf());
    ASSERT_EQ(PlayerArrows().size(), 1u);
    EXPECT_TRUE(PlayerArrows()[0]->moving);
}

TEST_F(PlayerInputTest, AShortPullStillShootsWithForceTwentyExceptInTheTutorial) {
    const float mass = kArrowMass;
    for (bool tutorial : {false, true}) {
        LoadMatch();
        GameUIControl::isTutorial = tutorial;
        // 60 px back and 30 px down: a short pull, times bow 0's power of 3.
        ArrowScript* a = Shoot({500, 360}, {440, 330});
        ASSERT_TRUE(a);
        eng::Camera* cam = engine->mainCamera();
        Vec2 pull = (cam->ScreenToWorldPoint({500, 360, 0}) - cam->ScreenToWorldPoint({440, 330, 0})).xy();
        ASSERT_LT((pull * 3).Length(), 20);
        Vec2 v = a->thisRb->velocity();
        Vec2 expected = tutorial ? pull * 3 / mass : pull.Normalized() * (20 / mass);
        EXPECT_NEAR(v.x, expected.x, 1e-3f) << "tutorial " << tutorial;
        EXPECT_NEAR(v.y, expected.y, 1e-3f) << "tutorial " << tutorial;
    }
}

TEST_F(PlayerInputTest, NoArrowFliesBackwards) {
    struct Case {
        Vec2 to;
        float bowAngle;
        int vySign;  // +1 up, -1 down, 0 no impulse
    };
    // The finger ends to the right of the touch-down point: lower, higher, level.
    const Case cases[] = {{{600, 300}, 90, 1}, {{600, 420}, -45, -1}, {{600, 360}, 0, 0}};
    for (const Case& c : cases) {
        LoadMatch();
        Drag({500, 360}, c.to);
        BowControl* bow = Player()->bow.get();
        if (c.vySign != 0) {
            EXPECT_FLOAT_EQ(bow->object().rotation(), c.bowAngle);
        }
        Up();
        auto arrows = PlayerArrows();
        ASSERT_EQ(arrows.size(), 1u);
        Vec2 v = arrows[0]->thisRb->velocity();
        EXPECT_FLOAT_EQ(v.x, 0);
        if (c.vySign > 0) {
            EXPECT_GT(v.y, 1);
        }
        if (c.vySign < 0) {
            EXPECT_LT(v.y, -1);
        }
        if (c.vySign == 0) {
            EXPECT_FLOAT_EQ(v.y, 0);
        }
    }
}

struct LoadoutCase {
    int bow, arrow;  // -1: not stored
    int damage;
    float power;
};

TEST_F(PlayerInputTest, TheEquippedBowAndArrowSetDamagePowerAndColours) {
    // A stored bow past the catalogue reads as bow 0 (the arrow stays).
    const LoadoutCase cases[] = {{-1, -1, 15, 3.0f}, {2, 3, 40, 4.0f}, {4, 4, 55, 5.0f},
                                 {1, 0, 20, 3.5f},   {0, 4, 35, 3.0f}, {kBowCount, 2, 25, 3.0f}};
    for (const LoadoutCase& c : cases) {
        settings = std::make_unique<eng::Settings>("");
        engine->SetSettings(settings.get());
        if (c.bow >= 0) settings->SetInt(SaveKeys::usedBow, c.bow);
        if (c.arrow >= 0) settings->SetInt(SaveKeys::usedArrow, c.arrow);
        LoadMatch();
        EXPECT_EQ(PlayerControl::damageToDeal, c.damage) << c.bow << "/" << c.arrow;
        EXPECT_FLOAT_EQ(BowControl::bowPower, c.power) << c.bow << "/" << c.arrow;
        auto colors = art::WeaponColors();
        int b = std::max(c.bow, 0), a = std::max(c.arrow, 0);
        if (b < kBowCount) {
            EXPECT_EQ(duel::BowStringMaterial().color, colors[b]);
        }
        if (a < kArrowCount) {
            EXPECT_EQ(duel::TrailMaterial().color, colors[a]);
        }
    }
    // Two players share the screen with the same damage whatever the loadout.
    GameUIControl::isMultiplayer = true;
    LoadMatch();
    EXPECT_EQ(PlayerControl::damageToDeal, 15);
}

TEST_F(PlayerInputTest, WhilePausedATouchNeitherDrawsNorAims) {
    LoadMatch();
    GameUIControl::pause = true;
    Down({500, 360});
    Move({300, 300});
    EXPECT_FALSE(Player()->didDraw);
    EXPECT_TRUE(PlayerArrows().empty());
    Up();
    GameUIControl::pause = false;
    EXPECT_NE(Shoot({500, 360}, {300, 300}), nullptr);
}

TEST_F(PlayerInputTest, AFlickLiftedRightAfterTheDrawStartsShootsAlongTheFlick) {
    LoadMatch();
    for (int shot = 0; shot < 2; ++shot) {  // the second one must not reuse the first one's aim
        SCOPED_TRACE(shot);
        Down({500, 360});
        Move({380, 300});  // past the threshold: the draw starts on this frame
        Up();              // and the finger is gone on the next
        auto arrows = PlayerArrows();
        ASSERT_EQ(arrows.size(), size_t(shot + 1));
        ArrowScript* a = arrows.back();
        ASSERT_TRUE(a->moving);
        Step();
        Vec2 v = a->thisRb->velocity();
        // Pulled back 120 px and down 60 px: it flies forward and up, along the pull.
        EXPECT_GT(v.x, 5);
        EXPECT_NEAR(v.y / v.x, 0.5f, 0.15f);
        Seconds(1);  // the redraw wait
    }
}

TEST_F(PlayerInputTest, ANockedArrowFallsWhenThePlayerDiesAndLaterTouchesDoNothing) {
    LoadMatch();
    Drag({500, 360}, {350, 330});
    ASSERT_EQ(PlayerArrows().size(), 1u);
    ArrowScript* nocked = PlayerArrows()[0];
    float y0 = nocked->object().position().y;
    PlayerControl* p = Player();
    p->TakeDamage({5, 0}, Part(p, "Head"), 1);
    EXPECT_FALSE(PlayerControl::isAlive);
    EXPECT_FALSE(nocked->boxCollider->enabled());
    Step(30);
    EXPECT_LT(nocked->object().position().y, y0 - 0.5f);  // falling, not held
    Up();
    EXPECT_FALSE(nocked->moving);  // the release shot nothing
    Down({500, 360});
    Move({300, 300});
    Up();
    EXPECT_EQ(PlayerArrows().size(), 1u);
    // Fallen out of sight, it is removed.
    Seconds(3);
    EXPECT_TRUE(PlayerArrows().empty());
}

}  // namespace
