#pragma once
// A shot drawn by a virtual finger (keys, a pad) next to the same drag by the finger itself: the
// primary pointer is sampled frame by frame while the virtual finger draws, then played back.
#include <functional>
#include <utility>
#include <vector>

#include "duel/ArrowScript.h"
#include "duel/EnemyDragScript.h"
#include "duel/PlayerDragScript.h"
#include "platform/Physics.h"
#include "support/MatchScene.h"

class FingerShotTest : public MatchSceneTest {
protected:
    // The primary pointer as one frame saw it.
    struct Sample {
        bool down, held, up;
        eng::Vec2 at;
    };
    // Runs for what feeds the input before each frame's commit (a pad's events).
    std::function<void()> beforeCommit = [] {};

    Sample Frame() {
        beforeCommit();
        engine->input.Commit();
        const eng::Input& in = engine->input;
        Sample s{in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp(), in.mousePosition()};
        engine->Frame();
        return s;
    }
    // The player's arrows in flight.
    std::vector<ArrowScript*> Flying() const {
        std::vector<ArrowScript*> out;
        for (auto* a : engine->FindComponents<ArrowScript>())
            if (a->moving && !a->enemyArrow) out.push_back(a);
        return out;
    }
    // The velocity of the one arrow in flight, two frames after a drag's release.
    eng::Vec2 Shot() {
        for (int i = 0; i < 2; ++i) Frame();
        std::vector<ArrowScript*> flying = Flying();
        EXPECT_EQ(flying.size(), 1u);
        return flying.empty() ? eng::Vec2{} : flying.back()->thisRb->velocity();
    }
    // The same drag by the finger itself, after the wait between shots; the earlier arrow is gone.
    eng::Vec2 FingerShotOf(const std::vector<Sample>& drag) {
        EXPECT_TRUE(!drag.empty() && drag.front().down && drag.back().up) << "a whole drag";
        StepSeconds(1);
        for (ArrowScript* a : Flying()) engine->Destroy(&a->object());
        Step();
        for (const Sample& s : drag) {
            if (s.down) engine->input.PointerDown(s.at);
            engine->input.PointerMove(s.at);
            if (s.up) engine->input.PointerUp();
            Step();
        }
        return Shot();
    }
    // A virtual finger's shot flies up and forward, and the finger's own drag of the same samples
    // shoots the same arrow.
    void ExpectTheFingersShot(const std::vector<Sample>& drag, eng::Vec2 shot) {
        EXPECT_GT(shot.x, 0);
        EXPECT_GT(shot.y, 0);
        const eng::Vec2 finger = FingerShotOf(drag);
        EXPECT_NEAR(finger.x, shot.x, 1e-4f);
        EXPECT_NEAR(finger.y, shot.y, 1e-4f);
    }
    // A two-player match and its two archers, left and right.
    std::pair<PlayerControl*, EnemyControl*> LoadTwoPlayerMatch() {
        GameUIControl::isMultiplayer = true;
        LoadMatch();
        return {PlayerDragScript::player.get(), EnemyDragScript::enemy.get()};
    }
};
