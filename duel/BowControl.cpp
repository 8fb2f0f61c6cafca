/*
 * Turns one drag into one arrow. DrawBow nocks the arrow and stores the drag's start, AimBow turns
 * arm, bow and arrow with the pull, and ReleseBow makes the shot's force from the same two world
 * points. The calls must come in that order, since AimBow measures from the startPos that DrawBow
 * set. hasArrow marks the time between nocking and release, and a player's death drops the arrow
 * only within it.
 */
#include "duel/BowControl.h"

#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/BowString.h"
#include "duel/PlayerControl.h"
#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "match/GameUIControl.h"
#include "platform/Settings.h"
#include "platform/Wiring.h"

using namespace eng;

namespace {
constexpr float kMultiplayerPower = 3;
}  // namespace

float BowControl::PowerOf(int bowIndex) {
    const CatalogueItem* b = BowAt(bowIndex);
    return (b ? *b : kBows[0]).power;
}

void BowControl::Awake() {
    REQUIRE_WIRED(AudioManager::Instance);
    WireParts();
    REQUIRE_WIRED(arrowPrefab);
    FindDragIndicator("Aim", dragAim, dragLine);
    if (Object* aim = dragAim.get()) aim->SetActive(false);
    Settings& s = engine().settings();
    usedArrow = SavedValues::ReadInt(s, SaveKeys::usedArrow, SaveKeys::usedArrowDefault);
    bowPower = PowerOf(SavedValues::ReadInt(s, SaveKeys::usedBow, SaveKeys::usedBowDefault));
}

// The handler captures this bow, so OnDisable removes it under the same owner and name; left
// behind, it would still be called for a bow that is switched off.
void BowControl::OnEnable() {
    PlayerControl::OnPlayerDeath.Add(this, "DropArrow", [this] { DropArrow(); });
}

void BowControl::OnDisable() {
    PlayerControl::OnPlayerDeath.Remove(this, "DropArrow");
}

void BowControl::DrawBow(Vec2 _mousePos) {
    Vec3 at = finger->position();
    Object* arrow = engine().Instantiate(arrowPrefab, at, object().rotation());
    newArrow = arrow->Get<ArrowScript>();
    if (Object* pic = arrow->ChildAt(0))
        if (auto* r = pic->Get<PictureRenderer>())
            if (usedArrow >= 0 && usedArrow < static_cast<int>(arrowsSprites.size()))
                r->picture = arrowsSprites[usedArrow];
    arrow->name = "Arrow";
    angle = object().rotation();
    SetLineRendPositionsAndOffsetArrow({0, 0, 0});
    if (ArrowScript* a = newArrow.get()) a->Init();
    // Activation comes last, once the picture, the pose at the hand and Init are in place.
    arrow->SetActive(true);
    startPos = ToWorld(_mousePos);
    ShowDragIndicator(dragAim, dragLine, startPos);
    hasArrow = true;
    AudioManager::Instance->PlayDrawBowSound();
}

void BowControl::AimBow(Vec2 _mousePos) {
    currentPos = ToWorld(_mousePos);
    Vec2 pull = startPos - currentPos;
    vel = {pull.x, pull.y, 0};
    // A drag from (2, 1) to (-1, -2) gives the pull (3, 3) and 45 degrees. A pull of (0, -2) gives
    // -90 and is held at -45; a pull straight backward, (-3, 0), gives 180 and is held at 90.
    angle = Clamp(std::atan2(vel.y, vel.x) * kRad2Deg, -45, 90);
    // The bow hangs below the arm that holds it: the arm turns first, so that turning it does not
    // carry the bow past its angle.
    armHolder->SetRotation(angle);
    object().SetRotation(angle);
    if (ArrowScript* a = newArrow.get()) a->RotateWithBow(object().rotation());
    SetLineRendPositionsAndOffsetArrow(vel);
    if (LineRenderer* line = dragLine.get()) line->SetPosition(1, {currentPos.x, currentPos.y, 0});
}

void BowControl::SetLineRendPositionsAndOffsetArrow(Vec3 midOffset) {
    distance = String().Pose(midOffset, newArrow.get(), midLinePoint);
}

void BowControl::ReleseBow() {
    SetLineRendPositionsAndOffsetArrow({0, 0, 0});
    float m = GameUIControl::isMultiplayer ? kMultiplayerPower : bowPower;
    // The force takes the drag as it is, not the clamped angle.
    Vec2 force = GetForceFrom(startPos, currentPos) * m;
    ShootArrow(force);
    // Cleared before HideDragIndicator reads it, so the line's loose end goes to the world origin.
    // The force has already been taken from it above.
    startPos = {0, 0};
    String().Loosed();
    HideDragIndicator(dragAim, dragLine, startPos);
    // newArrow still refers to the arrow in flight, so this flag alone keeps a later DropArrow
    // from pulling it down.
    hasArrow = false;
}

void BowControl::ShootArrow(Vec2 force) {
    LooseDrawnShot(newArrow.get(), force, +1);
}

void BowControl::DropArrow() {
    if (!hasArrow) return;
    if (ArrowScript* a = newArrow.get()) a->DropArrow();
    newArrow.reset();
    hasArrow = false;
}

void BowControl::DestroyCurrentArrow() {
    if (!hasArrow) return;
    if (ArrowScript* a = newArrow.get()) engine().Destroy(&a->object());
}
