/*
 * Runs the player's archer from creation to death. Awake loads the bow, arrow and damage and opens
 * the first draw. Pointer input then takes one of two paths: Update polls it in a one-player
 * match, while in a two-player match it comes in through the multiplayer methods. Both paths share
 * canDraw, which must be true for a new draw, and didDraw, which marks a draw in progress.
 * TakeDamage lowers the health and, once it reaches zero, reports the results, calls the death
 * listeners and lets the body and bow fall.
 */
#include "duel/PlayerControl.h"

#include <algorithm>

#include "duel/BowControl.h"
#include "duel/FighterRules.h"
#include "duel/PlayerDragScript.h"
#include "duel/RagdollControll.h"
#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Wiring.h"
#include "services/PlayServicesScript.h"

using namespace eng;

namespace {
constexpr int kMultiplayerDamage = 15;
constexpr float kDrawThresholdPx = 50;
constexpr float kRedrawWait = 0.5f;
constexpr float kShieldSeconds = 6;
}  // namespace

int PlayerControl::LoadoutDamage(int bowIndex, int arrowIndex) {
    // An index outside the catalogue adds nothing.
    int d = 0;
    if (const CatalogueItem* b = BowAt(bowIndex)) d += b->damage;
    if (const CatalogueItem* a = ArrowAt(arrowIndex)) d += a->damage;
    return d;
}

void PlayerControl::Awake() {
    // Invoke finds these operations by name, so the strings must match those passed to Invoke and
    // PlayHit in the methods below.
    Expose("EnableDraw", [this] { EnableDraw(); });
    Expose("DisableLegAnimator", [this] { DisableLegAnimator(); });
    Expose("DisableBodyAnimator", [this] { DisableBodyAnimator(); });
    Expose("DeactivateShield", [this] { DeactivateShield(); });

    REQUIRE_WIRED(AudioManager::Instance);
    REQUIRE_WIRED(bow);
    REQUIRE_WIRED(fillBar);
    REQUIRE_WIRED(legAnimator);
    REQUIRE_WIRED(bodyAnimator);
    REQUIRE_WIRED(bowRB);
    REQUIRE_WIRED(bowHoldingArm);
    REQUIRE_WIRED(shield);
    REQUIRE_WIRED(bowLineMat);
    REQUIRE_WIRED(trailMat);
    // The headshot text is the match scene's; a scene without it shows none.
    if (!headshotText) headshotText = engine().Find("PlayerHeadshotText");
    // On a screen 1000 pixels high the band runs from 200 to 770. It is measured here only, so a
    // later change of height does not move it.
    float h = static_cast<float>(engine().screenHeight());
    botScrLimit = h * fighter::kDrawBandBottom;
    topScrLimit = h * fighter::kDrawBandTop;
    // The flag belongs to the class, not to one fighter, so the Awake of a replacement player
    // turns it back on for every reader.
    isAlive = true;
    if (Object* t = headshotText.get()) t->SetActive(false);

    health = 100;
    fighter::ShowHealth(*fillBar, health, fullHealthColor);
    shield->SetActive(false);

    Settings& s = engine().settings();
    usedBow = SavedValues::ReadInt(s, SaveKeys::usedBow, SaveKeys::usedBowDefault);
    usedArrow = SavedValues::ReadInt(s, SaveKeys::usedArrow, SaveKeys::usedArrowDefault);

    // The index comes from saved settings, so it is checked against the list; one out of range
    // leaves the bow's picture as it was.
    if (usedBow >= 0 && usedBow < static_cast<int>(bows.size()))
        if (Object* pic = bow->object().ChildAt(0))
            if (auto* r = pic->Get<PictureRenderer>()) r->picture = bows[usedBow];

    // A two-player match deals fixed damage whatever the loadout, though the picture and colours
    // still follow the saved bow and arrow. Registering here points the drag region at the newest
    // player after a respawn.
    if (GameUIControl::isMultiplayer) {
        damageToDeal = kMultiplayerDamage;
        PlayerDragScript::player = this;
    } else {
        damageToDeal = LoadoutDamage(usedBow, usedArrow);
    }

    // The bow's line and the arrow's trail pick from the same colour list, so equal indices give
    // them the same colour.
    if (usedBow >= 0 && usedBow < static_cast<int>(weaponColors.size()))
        bowLineMat->color = weaponColors[usedBow];
    if (usedArrow >= 0 && usedArrow < static_cast<int>(weaponColors.size()))
        trailMat->color = weaponColors[usedArrow];

    canDraw = true;
    fighter::SwitchOff(*legAnimator);
    fighter::SwitchOff(*bodyAnimator);
}

void PlayerControl::EnableDraw() {
    canDraw = true;
}

void PlayerControl::DrawBowMultiplayer(Vec2 mousePos) {
    // The limits themselves are outside the band. A refused drag leaves didDraw false, so the aim
    // calls that follow it do not reach the bow.
    if (!(mousePos.y > botScrLimit && mousePos.y < topScrLimit) || !isAlive || !canDraw) return;
    // Blocks a second draw until EnableDraw runs, half a second after the drag ends.
    canDraw = false;
    didDraw = true;
    bow->DrawBow(mousePos);
}

void PlayerControl::AimBowMultiplayer(Vec2 mousePos) {
    if (didDraw) bow->AimBow(mousePos);
}

void PlayerControl::ReleaseBowMultiplayer() {
    if (didDraw) bow->ReleseBow();
    didDraw = false;
    // Also after a drag that drew nothing: every drag end starts the wait.
    Invoke("EnableDraw", kRedrawWait);
}

void PlayerControl::ActivateShield() {
    shield->SetActive(true);
    Invoke("DeactivateShield", kShieldSeconds);
}

void PlayerControl::DeactivateShield() {
    shield->SetActive(false);
}

void PlayerControl::Update() {
    const Input& in = engine().input;
    // Two-player matches are left out because the multiplayer methods handle their drags; polling
    // here as well would feed the same touch to the bow twice.
    if (isAlive && !GameUIControl::pause && !GameUIControl::isMultiplayer) {
        Vec2 pointer = in.mousePosition();
        if (in.GetMouseButtonDown(0) && canDraw) {
            if (pointer.y > botScrLimit && pointer.y < topScrLimit) {
                startMousPos = pointer;
                canDraw = true;
            } else {
                // A touch that begins outside the band draws nothing until it is lifted.
                canDraw = false;
                didDraw = false;
            }
        } else if (in.GetMouseButton(0)) {
            // From a start at (300, 400), a pointer at (330, 440) is exactly 50 pixels away and
            // does not draw yet; one farther out does. Once drawn, didDraw keeps the aim following
            // even when the finger comes back within 50 pixels.
            if (Distance(startMousPos, pointer) > kDrawThresholdPx || didDraw) {
                if (didDraw) {
                    bow->AimBow(pointer);
                } else if (canDraw) {
                    didDraw = true;
                    // The draw starts from where the finger went down, not from where it is now,
                    // and aims at once: a flick lifted on the next frame shoots along the flick.
                    bow->DrawBow(startMousPos);
                    bow->AimBow(pointer);
                    // In the tutorial the draw closes the menu and shows the dots, which the
                    // release below hides again.
                    if (GameUIControl::isTutorial) {
                        GameUIControl::ActivateOrDeactivateTutorialMenu(false);
                        GameUIControl::ActivateOrDeactivateTutorailDots(true);
                    }
                }
            }
        } else if (in.GetMouseButtonUp(0)) {
            if (didDraw) {
                bow->ReleseBow();
                Invoke("EnableDraw", kRedrawWait);
                if (GameUIControl::isTutorial) GameUIControl::ActivateOrDeactivateTutorailDots(false);
            } else {
                bow->DestroyCurrentArrow();
            }
            // Must come before didDraw is cleared, so that only a touch that drew nothing reopens
            // drawing here. This lifts the block set by a press outside the band.
            if (!didDraw) canDraw = true;
            didDraw = false;
            startMousPos = {0, 0};
        }
    }
    // Stands outside the input check, so it also runs while the player is dead, the match is
    // paused or two people play.
    bow->SetDefaultLineRendPositions();
}

void PlayerControl::DisableLegAnimator() {
    fighter::SwitchOff(*legAnimator);
}

void PlayerControl::DisableBodyAnimator() {
    fighter::SwitchOff(*bodyAnimator);
}

void PlayerControl::RefreshPlayerHealthDisplay() {
    // Health 35 reads the gradient at 0.35, the same share that sets the bar's width.
    fighter::ShowHealth(*fillBar, health, healthGrad.Evaluate(health * 0.01f));
}

// The name of the struck object picks the reaction. With 60 health, a body hit of 15 leaves 45,
// while a headshot replaces the given damage with 100 and leaves -40. Another name, or no
// collider, costs the given damage without an animation.
void PlayerControl::TakeDamage(Vec2 force, Collider* hitObject, int _damage) {
    // Without this, an arrow landing after death would report the results and call the death
    // listeners again.
    if (!isAlive) return;
    const std::string part = hitObject ? hitObject->object().name : std::string();
    if (part == "Head") {
        if (Object* text = headshotText.get()) {
            Object* head = object().FindChild("Head");
            Vec3 at = head ? head->position() : object().position();
            text->SetPosition({at.x, at.y + 1, 0});
            text->SetActive(true);
            if (auto* anim = text->Get<Animator>()) anim->Play("ScaleUp", 0, 0);
        }
        _damage = 100;
    } else if (part == "LegB" || part == "leg") {
        fighter::PlayHit(*this, *legAnimator, "legHitAnim", "DisableLegAnimator");
    } else if (part == "Body") {
        fighter::PlayHit(*this, *bodyAnimator, "bodyhitAnim", "DisableBodyAnimator");
    }
    health -= _damage;
    eng::Log::Trace("hit", {{"fighter", "player"}, {"part", part}, {"damage", _damage}, {"health", health}});
    RefreshPlayerHealthDisplay();
    if (health > 0) return;

    // The hit that killed may have just started one of these animations, so both stop now and do
    // not wait for the delayed switch-off.
    DisableLegAnimator();
    DisableBodyAnimator();
    if (Object* bar = fillBar->object().parent()) bar->SetActive(false);
    AudioManager::Instance->PlayEnemyKilledSound();
    AudioManager::Instance->PlayGameOverSound();
    if (auto* ragdoll = GetComponent<RagdollControll>()) ragdoll->EnableRagdoll();

    // Each kill and each headshot counts once: after a revive a death reports only what the
    // match added since the last death, to the achievements and to the leaderboard alike.
    const int s = GameUIControl::score;
    // With 12 reported at the first death and a score of 20 at the next, 8 is new. The floor of
    // zero keeps a score below the last report from counting negative.
    const int newScore = std::max(0, s - GameUIControl::scoreReportedAtDeath);
    const int newHeadshots =
        std::max(0, GameUIControl::headshotsInSession - GameUIControl::headshotsReportedAtDeath);
    // The marks move only after both differences are taken; moved earlier, they would make every
    // difference zero.
    GameUIControl::scoreReportedAtDeath = s;
    GameUIControl::headshotsReportedAtDeath = GameUIControl::headshotsInSession;
    // Only a bow and arrow with the same index count toward a set's kills, and an index outside 0
    // to 4 counts for none.
    if (usedBow == usedArrow) {
        switch (usedBow) {
            case 0:
                PlayServicesScript::IncrementBlueSet10Kills(newScore);
                break;
            case 1:
                PlayServicesScript::IncrementPurpleSet15Kills(newScore);
                break;
            case 2:
                PlayServicesScript::IncrementGreenSet13Kills(newScore);
                break;
            case 3:
                PlayServicesScript::IncrementRedSet20Kills(newScore);
                break;
            case 4:
                PlayServicesScript::IncrementYellowSet30Kills(newScore);
                break;
            default:
                break;
        }
    }
    if (usedArrow == 2) PlayServicesScript::IncrementPurpleArrow20Headshots(newHeadshots);
    if (usedBow == 4 && usedArrow == 3)
        PlayServicesScript::IncrementYellowBowRedArrow30Headshots(newHeadshots);
    // Tests the score itself and not the newly added part, so kills already reported at an earlier
    // death still count toward it.
    if (s > 100) PlayServicesScript::Kill100EnemiesInOneSession();

    Settings& st = engine().settings();
    // Adds only the new kills to the saved total, since the earlier ones went in at the last
    // death. The total is flushed before it is reported.
    int total =
        SavedValues::AddTo(st, SaveKeys::ScoreForLeaderboard, newScore, SaveKeys::ScoreForLeaderboardDefault);
    st.Flush();
    PlayServicesScript::ReportScore(total);

    fighter::DeathImpulse(object(), force, part);

    // Listeners still see the player alive while they run.
    OnPlayerDeath.Invoke();
    // From here TakeDamage returns at once and Update ignores the pointer.
    isAlive = false;

    // The bow's body may be null here, but the arm is dereferenced and so must still exist.
    fighter::LetBowFall(bowRB.get(), *bowHoldingArm, object());
}
