#include "duel/EnemyBow.h"

#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/BowString.h"
#include "duel/EnemyArrowControl.h"
#include "duel/EnemyControl.h"
#include "frontend/AudioManager.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Wiring.h"

using namespace eng;

namespace {
constexpr float kSinglePlayerPower = 3;
constexpr float kMultiplayerPower = 5;
}  // namespace

void EnemyBow::OnEnable() {
    REQUIRE_WIRED(AudioManager::Instance);
    WireParts();
    EnemyControl::OnDeath.Add(this, "DropArrow", [this] { DropArrow(); });
    FindDragIndicator("SecondAim", dragAim, dragLine);
    if (Object* aim = dragAim.get()) aim->SetActive(false);
}

void EnemyBow::OnDisable() {
    EnemyControl::OnDeath.Remove(this, "DropArrow");
}

void EnemyBow::DrawBow(Vec2 _mousePos) {
    startPos = ToWorld(_mousePos);
    if (GameUIControl::isMultiplayer) ShowDragIndicator(dragAim, dragLine, startPos);
    // Drawn only by a living enemy, whose body (with the finger) is there; the registry of enemy
    // projectiles belongs to the match scene.
    REQUIRE_WIRED(EnemyArrowControl::Instance);
    Vec3 at = finger->position();
    Object* a = engine().Instantiate(EnemyArrowControl::Instance->arrowsPrefab, at, object().rotation());
    arrow = a->Get<ArrowScript>();
    a->name = "Arrow";
    angle = object().rotation();
    SetLineRendPositionsAndOffsetArrow({0, 0, 0});
    if (ArrowScript* s = arrow.get()) s->Init();
    a->SetActive(true);
    hasArrow = true;
    AudioManager::Instance->PlayDrawBowSound();
}

void EnemyBow::AimBow(Vec2 _mousePos) {
    currentPos = ToWorld(_mousePos);
    // The enemy faces left: the angle and the string offset come from current - start.
    Vec2 d = currentPos - startPos;
    angle = std::atan2(d.y, d.x) * kRad2Deg;
    if (GameUIControl::isMultiplayer) {
        angle = Clamp(angle, -90, 45);
        if (LineRenderer* line = dragLine.get()) line->SetPosition(1, {currentPos.x, currentPos.y, 0});
    }
    // The bow hangs below the arm that holds it: the arm turns first, so that turning it does not
    // carry the bow past its angle.
    armHolder->SetRotation(angle);
    object().SetRotation(angle);
    if (ArrowScript* s = arrow.get()) s->RotateWithBow(object().rotation());
    SetLineRendPositionsAndOffsetArrow({d.x, d.y, 0});
}

void EnemyBow::SetLineRendPositionsAndOffsetArrow(Vec3 midOffset) {
    distance = String().Pose(midOffset, arrow.get(), midLinePoint);
}

void EnemyBow::ReleseBow() {
    SetLineRendPositionsAndOffsetArrow({0, 0, 0});
    Vec2 pull = GetForceFrom(startPos, currentPos);
    if (GameUIControl::isMultiplayer) {
        ShootArrow(pull * kMultiplayerPower);
        HideDragIndicator(dragAim, dragLine, startPos);
    } else if (ArrowScript* s = arrow.get()) {
        // The automatic enemy shoots without the player's shot rules and without a sound.
        s->Shoot(pull * kSinglePlayerPower);
    }
    String().Loosed();
    startPos = {0, 0};
    hasArrow = false;
}

void EnemyBow::ShootArrow(Vec2 force) {
    LooseDrawnShot(arrow.get(), force, -1);  // the right-hand player shoots to the left
}

void EnemyBow::DropArrow() {
    if (!hasArrow) return;
    if (ArrowScript* s = arrow.get()) s->DropArrow();
    // Dropped, it is no longer this bow's: a later death must not take it again.
    arrow.reset();
    hasArrow = false;
}
