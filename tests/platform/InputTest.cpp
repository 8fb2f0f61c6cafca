// The frame's input state after quiet frames: a commit with nothing new to do is skipped, and
// whatever arrives after such frames still reaches the frame it belongs to.
#include <gtest/gtest.h>

#include "platform/Input.h"

using namespace eng;

namespace {

// Commits enough quiet frames for the input to settle.
void Quiet(Input& in, int frames = 3) {
    for (int i = 0; i < frames; ++i) in.Commit();
}

}  // namespace

TEST(InputTest, EventsAfterQuietFramesReachTheirFrame) {
    Input in;
    Quiet(in);
    EXPECT_TRUE(in.Settled());

    // A key: pressed on its frame only, held until let go.
    in.KeyEvent(Key::Enter, true);
    EXPECT_TRUE(in.Settled());  // the state stands until the frame's commit
    in.Commit();
    EXPECT_FALSE(in.Settled());
    EXPECT_TRUE(in.KeyPressed(Key::Enter));
    Quiet(in);
    EXPECT_FALSE(in.KeyPressed(Key::Enter));
    EXPECT_TRUE(in.KeyHeld(Key::Enter));
    in.KeyEvent(Key::Enter, false);
    in.Commit();
    EXPECT_FALSE(in.KeyHeld(Key::Enter));

    // A tap: down on the next commit, up on the one after, then nothing.
    Quiet(in);
    in.PressAt({10, 20});
    in.Commit();
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.VirtualPress());
    in.Commit();
    EXPECT_TRUE(in.GetMouseButtonUp());
    Quiet(in);
    EXPECT_FALSE(in.GetMouseButtonUp());
    EXPECT_FALSE(in.GetMouseButton());
    EXPECT_TRUE(in.Settled());

    // A touch: began, resting while held (settled with it), ended, gone.
    in.TouchEvent(4, TouchPhase::Began, {5, 5});
    in.Commit();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    Quiet(in);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_TRUE(in.Settled());
    in.TouchEvent(4, TouchPhase::Ended, {6, 5});
    in.Commit();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.Commit();
    EXPECT_TRUE(in.touches().empty());

    // The back key and a pad's press, each on its frame only.
    Quiet(in);
    in.Back();
    in.PadButtonEvent(0, PadButton::A, true);
    in.Commit();
    EXPECT_TRUE(in.BackPressed());
    EXPECT_TRUE(in.PadPressed(0, PadButton::A));
    in.Commit();
    EXPECT_FALSE(in.BackPressed());
    EXPECT_FALSE(in.PadPressed(0, PadButton::A));
    EXPECT_TRUE(in.PadHeld(0, PadButton::A));
}

// A virtual finger moves by itself while its keys are held: the input never settles under it.
TEST(InputTest, AFingerSpotKeepsTheInputMoving) {
    Input in;
    in.SetFingerSpot(0, FingerSpot{{100, 100}, -1});
    in.KeyEvent(Key::D, true);
    in.Commit();
    ASSERT_TRUE(in.VirtualFingerDown(0));
    const Vec2 down = in.VirtualFingerPosition(0);
    Quiet(in, 60);  // a second with the key held and no event: the finger runs
    EXPECT_FALSE(in.Settled());
    EXPECT_GT(in.VirtualFingerPosition(0).x, down.x + 10);
}
