// Aiming with keys: the keys move a virtual finger, and the match sees that finger's drag.
#include "duel/BowControl.h"
#include "duel/FighterRules.h"
#include "duel/KeyAim.h"
#include "support/FingerShot.h"

using eng::Key;
using eng::Vec2;

namespace {

class KeyAimTest : public FingerShotTest {
protected:
    void Keys(std::initializer_list<Key> keys, bool down) {
        for (Key k : keys) engine->input.KeyEvent(k, down);
    }
};

}  // namespace

TEST_F(KeyAimTest, KeysShootTheSameArrowAsTheFingerDragTheyStandFor) {
    GameUIControl::isMultiplayer = false;
    LoadMatch();
    const Vec2 start{1280 * KeyAim::kOnePlayerX,
                     720 * (fighter::kDrawBandBottom + fighter::kDrawBandTop) / 2};
    // Back and down, a few single presses for the last pixels, then Space.
    std::vector<Sample> drag;
    Keys({Key::Left, Key::Down}, true);
    for (int i = 0; i < 40; ++i) drag.push_back(Frame());
    Keys({Key::Left, Key::Down}, false);
    for (int i = 0; i < 3; ++i) {
        Keys({Key::Down}, true);
        drag.push_back(Frame());
        Keys({Key::Down}, false);
    }
    engine->input.KeyEvent(Key::Space, true);
    drag.push_back(Frame());
    engine->input.KeyEvent(Key::Space, false);
    const Vec2 keyShot = Shot();

    ASSERT_TRUE(drag.front().down);
    EXPECT_EQ(drag.front().at, Vec2(std::round(start.x), std::round(start.y))) << "whole pixels";
    ASSERT_TRUE(drag.back().up);
    const Vec2 end = drag.back().at;
    EXPECT_LT(end.x, start.x - 50);
    EXPECT_EQ(drag[drag.size() - 2].at.y, drag[drag.size() - 4].at.y - 2) << "a press moves one pixel";
    ExpectTheFingersShot(drag, keyShot);
}

TEST_F(KeyAimTest, KeysWorkTheMenusWhileTheMatchIsPaused) {
    GameUIControl::isMultiplayer = false;
    LoadMatch();
    EXPECT_TRUE(engine->input.KeysAim());
    GameUIControl::pause = true;
    Step();
    EXPECT_FALSE(engine->input.KeysAim());
    engine->input.KeyEvent(Key::Left, true);
    Step();
    EXPECT_FALSE(engine->input.GetMouseButton());
    EXPECT_FALSE(engine->FindComponent<PlayerControl>()->didDraw);
    GameUIControl::pause = false;
}

TEST_F(KeyAimTest, TwoPlayersEachAimWithTheirOwnKeysAndRelease) {
    const auto [left, right] = LoadTwoPlayerMatch();
    ASSERT_TRUE(left && right);
    // The left player pulls left with A, the right one right with the arrow; both at once.
    Keys({Key::A, Key::Right}, true);
    Step(30);
    EXPECT_TRUE(left->didDraw);
    EXPECT_TRUE(right->didDraw);
    EXPECT_FALSE(engine->input.GetMouseButton()) << "two players' fingers are touches";
    EXPECT_LT(engine->input.VirtualFingerPosition(0).x, 1280 * KeyAim::kLeftX);
    EXPECT_GT(engine->input.VirtualFingerPosition(1).x, 1280 * KeyAim::kRightX);
    // Left Shift looses the left arrow only; Enter the right one.
    engine->input.KeyEvent(Key::LeftShift, true);
    Step();
    EXPECT_FALSE(left->didDraw);
    EXPECT_TRUE(right->didDraw);
    engine->input.KeyEvent(Key::Enter, true);
    Step();
    EXPECT_FALSE(right->didDraw);
    Keys({Key::A, Key::Right, Key::LeftShift, Key::Enter}, false);
    Step();
}
