// The shot rules both bows share: a light pull raised to the minimum force, none backwards.
#include <gtest/gtest.h>

#include "duel/BowString.h"
#include "match/GameUIControl.h"

using eng::Vec2;

namespace {

TEST(DrawnShotRules, LightPullsAreRaisedAndNoShotGoesBackTowardItsArcher) {
    struct Case {
        const char* what;
        Vec2 force;
        float forward;
        bool tutorial;
        Vec2 expected;
    };
    const Vec2 light = Vec2{3, 1.5f}.Normalized() * kMinForce;
    const Case cases[] = {
        {"light pull raised", {3, 1.5f}, +1, false, light},
        {"light pull kept in the tutorial", {3, 1.5f}, +1, true, {3, 1.5f}},
        {"strong pull kept", {30, -12}, +1, false, {30, -12}},
        {"backward pull of a right-facing bow", {-30, 10}, +1, false, {0, 10}},
        {"backward pull of a left-facing bow", {30, 10}, -1, false, {0, 10}},
        {"light pull of a left-facing bow", {-3, 0}, -1, false, {-kMinForce, 0}},
        // Raised first, then its backward part dropped: nothing is left.
        {"light straight-back pull", {-5, 0}, +1, false, {0, 0}},
        {"no pull", {0, 0}, +1, false, {0, 0}},
    };
    for (const Case& c : cases) {
        GameUIControl::isTutorial = c.tutorial;
        Vec2 f = DrawnShotForce(c.force, c.forward);
        EXPECT_NEAR(f.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(f.y, c.expected.y, 1e-4f) << c.what;
    }
    GameUIControl::isTutorial = false;
}

}  // namespace
