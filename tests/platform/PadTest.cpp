// Game controllers through SDL's game controller API, with SDL's virtual joysticks as the pads:
// the pad moves the virtual finger, so its draw is the finger's; pads take slots as they come.
#include <SDL.h>

#include "platform/Platform.h"
#include "support/FingerShot.h"

using eng::PadAxis;
using eng::PadButton;
using eng::Vec2;

namespace {

class PadTest : public FingerShotTest {
protected:
    void SetUp() override {
        FingerShotTest::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        beforeCommit = [this] { eng::PollPads(*engine, window); };
    }
    void TearDown() override {
        while (!pads.empty()) Unplug(0);
        eng::PollPads(*engine, window);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        FingerShotTest::TearDown();
    }
    // Plugs in a pad with every standard control; returns its place in pads.
    size_t Plug() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_TRUE(j) << SDL_GetError();
        pads.push_back(j);
        Frame();
        return pads.size() - 1;
    }
    void Unplug(size_t i) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pads[i]);
        SDL_JoystickClose(pads[i]);
        pads.erase(pads.begin() + static_cast<long>(i));
        for (int k = 0; k < SDL_NumJoysticks(); ++k)
            if (SDL_JoystickGetDeviceInstanceID(k) == id) SDL_JoystickDetachVirtual(k);
    }
    // Values as the pad reports them: sticks -1..1 with down positive, the trigger 0..1.
    void Axis(size_t i, SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(pads[i], a, static_cast<Sint16>(v * 32767));
    }
    void Button(size_t i, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pads[i], b, down ? 1 : 0);
    }

    eng::WindowInput window;
    std::vector<SDL_Joystick*> pads;
};

}  // namespace

TEST_F(PadTest, APadsDrawShootsTheSameArrowAsTheFingerDragItStandsFor) {
    GameUIControl::isMultiplayer = false;
    LoadMatch();
    const size_t pad = Plug();
    ASSERT_EQ(window.pads[0], SDL_JoystickInstanceID(pads[pad]));
    // The trigger draws, the stick pulls back and down (the pad's down), letting go looses.
    std::vector<Sample> drag;
    Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    drag.push_back(Frame());
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0.5f);
    for (int i = 0; i < 30; ++i) drag.push_back(Frame());
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    drag.push_back(Frame());
    const Vec2 padShot = Shot();

    ASSERT_TRUE(drag.front().down);
    ASSERT_TRUE(drag.back().up);
    EXPECT_LT(drag.back().at.x, drag.front().at.x - 50);
    EXPECT_LT(drag.back().at.y, drag.front().at.y - 30);
    ExpectTheFingersShot(drag, padShot);
}

TEST_F(PadTest, PadsTakeTheFreeSlotsOnePerSideAndLetGoWhenUnplugged) {
    const auto [left, right] = LoadTwoPlayerMatch();
    ASSERT_TRUE(left && right);
    const size_t first = Plug(), second = Plug();
    EXPECT_EQ(window.pads[0], SDL_JoystickInstanceID(pads[first]));
    EXPECT_EQ(window.pads[1], SDL_JoystickInstanceID(pads[second]));
    // The second pad's A draws the right-hand archer only.
    Button(second, SDL_CONTROLLER_BUTTON_A, true);
    Axis(second, SDL_CONTROLLER_AXIS_LEFTX, 1);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(right->didDraw);
    EXPECT_FALSE(left->didDraw);
    // Unplugged while drawing: its A lets go, which looses the arrow, and its slot is free again.
    Unplug(second);
    Frame();
    Frame();
    EXPECT_FALSE(engine->input.PadHeld(1, PadButton::A));
    EXPECT_FALSE(right->didDraw);
    EXPECT_EQ(window.pads[1], -1);
    const size_t again = Plug();
    EXPECT_EQ(window.pads[1], SDL_JoystickInstanceID(pads[again]));
    // B is the back key.
    Button(first, SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_TRUE(engine->input.BackPressed());
}
