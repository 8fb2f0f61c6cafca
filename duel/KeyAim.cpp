/*
 * Works out both sides' finger spots afresh each frame from the archers' current state, so nothing
 * has to notify it when a draw opens or closes. A two-player match takes its archers from the drag
 * regions, otherwise the player is looked up in the scene and slot 1 stays empty.
 */
#include "duel/KeyAim.h"

#include "duel/EnemyControl.h"
#include "duel/EnemyDragScript.h"
#include "duel/FighterRules.h"
#include "duel/PlayerControl.h"
#include "duel/PlayerDragScript.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"

using eng::FingerSpot;
using eng::Vec2;

void KeyAim::Update() {
    eng::Input& in = engine().input;
    const Vec2 screen{static_cast<float>(engine().screenWidth()),
                      static_cast<float>(engine().screenHeight())};
    // The band from 0.2 to 0.77 has its middle at 0.485, so 485 on a screen 1000 pixels high.
    const float bandMiddle = screen.y * (fighter::kDrawBandBottom + fighter::kDrawBandTop) / 2;
    // A side's finger goes down only when a touch could start a draw there.
    auto spot = [&](float x, long touchId, bool ready) {
        return std::optional(FingerSpot{{screen.x * x, bandMiddle}, touchId, screen, ready});
    };
    if (GameUIControl::pause) {
        OnDisable();
        return;
    }
    if (GameUIControl::isMultiplayer) {
        PlayerControl* left = PlayerDragScript::player.get();
        EnemyControl* right = EnemyDragScript::enemy.get();
        in.SetFingerSpot(
            0, spot(kLeftX, eng::kVirtualTouchIds[0], left && PlayerControl::isAlive && left->canDraw));
        in.SetFingerSpot(1,
                         spot(kRightX, eng::kVirtualTouchIds[1], right && right->alive() && right->canDraw));
        return;
    }
    if (!player_) player_ = engine().FindComponent<PlayerControl>();
    PlayerControl* p = player_.get();
    // A dead or absent player gets no spot at all, while a living one that may not draw keeps a
    // spot marked not ready.
    in.SetFingerSpot(0, PlayerControl::isAlive && p ? spot(kOnePlayerX, -1, p->canDraw) : std::nullopt);
    in.SetFingerSpot(1, std::nullopt);
}

void KeyAim::OnDisable() {
    engine().input.SetFingerSpot(0, std::nullopt);
    engine().input.SetFingerSpot(1, std::nullopt);
}
