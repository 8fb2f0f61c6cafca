/*
 * Runs an enemy from set-up to death. Start chooses by weapon flag the methods that Update and the
 * DrawWeapon coroutine call through pointers, so bows and thrown weapons share one cycle of draw,
 * aim, release and pause. didDraw is true from the draw to the release and gates the aiming. In a
 * two-player match the Multiplayer methods drive the same bow from touch positions instead.
 * TakeDamage ends the cycle by clearing isAlive and announces the death through OnDeath.
 */
#include "duel/EnemyControl.h"

#include "duel/EnemyArrowControl.h"
#include "duel/EnemyBow.h"
#include "duel/EnemyDragScript.h"
#include "duel/FighterRules.h"
#include "duel/PlayerControl.h"
#include "duel/RagdollControll.h"
#include "duel/SpearContol.h"
#include "duel/WeaponKinds.h"
#include "frontend/AudioManager.h"
#include "frontend/UIControl.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Wiring.h"
#include "services/PlayServicesScript.h"

using namespace eng;

namespace {
constexpr float kFireRate = 2.0f;
constexpr float kTestFireRate = 3.3f;
constexpr float kFirstDrawDelay = 1.5f;
constexpr float kPauseAfterShot = 1.0f;
constexpr float kRedrawWait = 1.0f;  // the right-hand player waits longer than the left

// Pull ranges of the automatic draw, absolute world positions: start x, start y, end x, end y.
struct PullRange {
    // Each pair is the low and high bound of one random coordinate.
    float startX0, startX1, startY0, startY1, endX0, endX1, endY0, endY1;
};
// End minus start lies between 14 and 18 across and between -1.5 and 1.5 up, so these shots stay
// within about 6 degrees of level. The test range allows 4 across with 4 up, which is 45 degrees.
constexpr PullRange kNormalPull{-9, -7, 7.8f, 9.3f, 7, 9, 7.8f, 9.3f};
constexpr PullRange kTestPull{-7, -2, 1, 5, 2, 7, 1, 5};
}  // namespace

// Invoke finds these methods by name, so the strings here must match those passed to Invoke, to
// PlayHit and held in methodToInvokeAtStart.
void EnemyControl::Awake() {
    Expose("DrawBow", [this] { DrawBow(); });
    Expose("DrawSpear", [this] { DrawSpear(); });
    Expose("DisableLegAnimator", [this] { DisableLegAnimator(); });
    Expose("DisableBodyAnimator", [this] { DisableBodyAnimator(); });
    Expose("EnableDraw", [this] { EnableDraw(); });
}

// The set-up runs once the spawner has placed and mirrored the enemy, before its first frame.
void EnemyControl::Start() {
    REQUIRE_WIRED(AudioManager::Instance);
    REQUIRE_WIRED(EnemyArrowControl::Instance);  // shows the headshot text
    REQUIRE_WIRED(fillBar);
    REQUIRE_WIRED(legHitAnimator);
    REQUIRE_WIRED(bodyAnimator);
    if (useBow) {
        REQUIRE_WIRED(bow);
        REQUIRE_WIRED(bowRB);
        REQUIRE_WIRED(bowCollider);
        REQUIRE_WIRED(bowHoldingArm);
    } else if (useSpear || usesAxe || useShuriken || useMace) {
        REQUIRE_WIRED(spearCtrl);
    }
    float h = static_cast<float>(engine().screenHeight());
    // Limits in screen pixels, compared with the raw touch height in DrawBowMultiplayer.
    botScrLimit = h * fighter::kDrawBandBottom;
    topScrLimit = h * fighter::kDrawBandTop;
    // fireRate is class-wide, so it is set afresh for each enemy before a weapon kind may replace
    // it below; otherwise the rhythm of the previous enemy's weapon would carry over.
    fireRate = UIControl::testVers ? kTestFireRate : kFireRate;

    if (useBow) {
        weaponToUpdateMethodHolder = &EnemyControl::WieldBow;
        drawWeaponMethod = &EnemyControl::DrawBow;
        // While the bow is held, physics must not move it; its collider is switched on when the
        // archer dies.
        bowRB->SetSimulated(false);
        bowCollider->SetEnabled(false);
        methodToInvokeAtStart = "DrawBow";
    } else if (useSpear || usesAxe || useShuriken || useMace) {
        for (const WeaponKindInfo& k : kWeaponKinds)  // a kind with a rhythm of its own
            if (k.fireRate > 0 && this->*k.enemyFlag) fireRate = k.fireRate;
        weaponToUpdateMethodHolder = &EnemyControl::WieldSpear;
        drawWeaponMethod = &EnemyControl::DrawSpear;
        methodToInvokeAtStart = "DrawSpear";
    } else {
        // Update calls through this pointer without a test, so an unarmed enemy needs a method
        // that does nothing.
        weaponToUpdateMethodHolder = &EnemyControl::DoNothing;
    }

    isAlive = true;
    didDraw = false;
    cam = engine().mainCamera();
    health = 100;
    fighter::ShowHealth(*fillBar, health, fullHealthColor);

    // The right-hand player of a two-player match is driven by touch instead.
    if (GameUIControl::isMultiplayer)
        EnemyDragScript::enemy = this;
    else if (!methodToInvokeAtStart.empty())
        Invoke(methodToInvokeAtStart, kFirstDrawDelay);

    fighter::SwitchOff(*legHitAnimator);
    fighter::SwitchOff(*bodyAnimator);
    canDraw = true;
}

void EnemyControl::Update() {
    // The automatic cycle belongs to single-player only; here the pointer set in Start picks
    // WieldBow, WieldSpear or DoNothing.
    if (!GameUIControl::isMultiplayer) {
        (this->*weaponToUpdateMethodHolder)();
        return;
    }
    // The string is drawn in world units. A respawned right-hand archer set it when it was
    // switched on, before the spawner placed and mirrored it, and a platform may carry the bow
    // away: between draws it follows the bow every frame, as the left player's does.
    if (!didDraw)
        if (EnemyBow* b = bow.get()) b->SetDefaultLineRendPositions();
}

bool EnemyControl::MayDraw() const {
    // In the tutorial the enemy never attacks; nothing retries a refused draw.
    return isAlive && PlayerControl::isAlive && !GameUIControl::isTutorial;
}

// Picks a pull in world units and stores it as screen points, because the weapons take pointer
// positions, the same as from a real touch. Without a camera the world values are stored
// unchanged.
void EnemyControl::PickPull() {
    const PullRange& r = UIControl::testVers ? kTestPull : kNormalPull;
    float sx = engine().random.Range(r.startX0, r.startX1);
    float sy = engine().random.Range(r.startY0, r.startY1);
    float ex = engine().random.Range(r.endX0, r.endX1);
    float ey = engine().random.Range(r.endY0, r.endY1);
    if (!cam) cam = engine().mainCamera();
    if (cam) {
        startPos = cam->WorldToScreenPoint({sx, sy, 0}).xy();
        endPos = cam->WorldToScreenPoint({ex, ey, 0}).xy();
    } else {
        startPos = {sx, sy};
        endPos = {ex, ey};
    }
}

void EnemyControl::DrawBow() {
    if (!MayDraw()) return;
    PickPull();
    if (EnemyBow* b = bow.get()) b->DrawBow(startPos);
    // From now on WieldBow aims and counts time. A refused draw returns above and leaves this
    // false, so the enemy stays idle.
    didDraw = true;
}

void EnemyControl::DrawSpear() {
    if (!MayDraw()) return;
    PickPull();
    spearCtrl->DrawSpear(startPos);
    didDraw = true;
}

void EnemyControl::DrawBowMultiplayer(Vec2 mousePos) {
    // The draw must start strictly inside the band; later moves of the same drag may leave it,
    // since AimBowMultiplayer tests only didDraw.
    if (!(mousePos.y > botScrLimit && mousePos.y < topScrLimit) || !isAlive || !canDraw) return;
    canDraw = false;
    didDraw = true;
    if (EnemyBow* b = bow.get()) b->DrawBow(mousePos);
}

void EnemyControl::AimBowMultiplayer(Vec2 mousePos) {
    if (!didDraw) return;
    if (EnemyBow* b = bow.get()) b->AimBow(mousePos);
}

void EnemyControl::ReleaseBowMultiplayer() {
    if (didDraw)
        if (EnemyBow* b = bow.get()) b->ReleseBow();
    didDraw = false;
    // The wait of one second runs from the end of the drag, and canDraw stays false until it is
    // over.
    Invoke("EnableDraw", kRedrawWait);
}

void EnemyControl::EnableDraw() {
    canDraw = true;
}

// Holds the aim for fireRate seconds, then shoots and starts the pause before the next draw. With
// a rate of 2, a first draw at 1.5 seconds is released at about 3.5 and the next draw follows at
// about 4.5. While frozen the timer runs on but the release waits, so an overdue shot leaves on
// the first frame after the freeze.
void EnemyControl::WieldBow() {
    EnemyBow* b = bow.get();
    if (isAlive && didDraw) {
        if (b) b->AimBow(endPos);
        timer += engine().time.deltaTime;
        if (timer >= fireRate && !isFrozen) {
            timer = 0;
            if (b) b->ReleseBow();
            didDraw = false;
            engine().StartCoroutine(this, DrawWeapon());
        }
    }
    if (b) b->SetDefaultLineRendPositions();
}

// Keeps the timing of WieldBow for weapons without a string; fireRate may be the weapon kind's own
// here.
void EnemyControl::WieldSpear() {
    if (!isAlive || !didDraw) return;
    spearCtrl->AimSpear(endPos);
    timer += engine().time.deltaTime;
    if (timer >= fireRate && !isFrozen) {
        timer = 0;
        spearCtrl->ReleaseSpear();
        didDraw = false;
        engine().StartCoroutine(this, DrawWeapon());
    }
}

Task EnemyControl::DrawWeapon() {
    co_await WaitForSeconds(kPauseAfterShot);
    // A freeze in force when the pause ends holds back the next draw until it lifts. The condition
    // reads only the class-wide flag and so needs no capture.
    if (isFrozen) co_await WaitWhile([] { return isFrozen; });
    // Through a local: g++ 12 with the sanitizers loses `this` in a pointer-to-member call made
    // straight after a suspension point.
    auto draw = drawWeaponMethod;
    // The draw method asks MayDraw again, since either fighter may have died during the wait.
    if (draw) (this->*draw)();
}

void EnemyControl::DisableLegAnimator() {
    fighter::SwitchOff(*legHitAnimator);
}

void EnemyControl::DisableBodyAnimator() {
    fighter::SwitchOff(*bodyAnimator);
}

void EnemyControl::TakeDamage(Object* /*arrow*/, Vec2 force, Collider* hitObject, int _damage) {
    // Hits on a fallen enemy count for nothing, so the statistics stay put and OnDeath is not
    // raised twice for one enemy.
    if (!isAlive) return;
    // The collider's object name decides the part. With no collider the name is empty, no case
    // matches and the given damage applies unchanged.
    const std::string part = hitObject ? hitObject->object().name : std::string();
    if (part == "Head") {
        ++GameUIControl::headshotsInSession;
        AudioManager::Instance->PlayHeadshotSound();
        Object* head = object().FindChild("Head");
        // The text falls back to the enemy's own position when it has no child named Head.
        EnemyArrowControl::Instance->ShowHeadshotText((head ? head : &object())->position().xy());
        if (!GameUIControl::isMultiplayer) PlayServicesScript::IncrementHeadshots();
        // Replaces the projectile's own damage with the full health given in Start.
        _damage = 100;
    } else if (part == "leg") {
        ++GameUIControl::legHitsInSession;
        fighter::PlayHit(*this, *legHitAnimator, "legHitAnim", "DisableLegAnimator");
        // Tested for equality, so the report goes out as the count reaches the mark and not again
        // with later hits.
        if (GameUIControl::legHitsInSession == 100)
            PlayServicesScript::Report100LegHitsInOneSesion();
        else if (GameUIControl::legHitsInSession == 50)
            PlayServicesScript::Report50LegHitsInOneSesion();
    } else if (part == "Body") {
        ++GameUIControl::stomachHitsInSession;
        fighter::PlayHit(*this, *bodyAnimator, "bodyhitAnim", "DisableBodyAnimator");
        if (GameUIControl::stomachHitsInSession == 120) PlayServicesScript::Report120StomchHitsInOneSesion();
    }
    health -= _damage;
    eng::Log::Trace("hit", {{"fighter", "enemy"}, {"part", part}, {"damage", _damage}, {"health", health}});
    // The gradient is read on a scale of 0 to 1: a hit of 35 on full health leaves 65, which gives
    // 0.65. Without a gradient the bar keeps its full-health colour.
    fighter::ShowHealth(*fillBar, health,
                        healthGrad ? healthGrad->Evaluate(health * 0.01f) : fullHealthColor);
    if (health > 0) return;

    // The killing hit may have just started one of these animators, so both are switched off
    // before the ragdoll takes over the body.
    DisableLegAnimator();
    DisableBodyAnimator();
    AudioManager::Instance->PlayEnemyKilledSound();
    if (Object* bar = fillBar->object().parent()) bar->SetActive(false);
    if (auto* ragdoll = GetComponent<RagdollControll>()) ragdoll->EnableRagdoll();
    fighter::DeathImpulse(object(), force, part);
    isAlive = false;
    lastDeathPosition = object().position();
    // Raised after isAlive and lastDeathPosition are set, so listeners read the final state. The
    // archer's own bow listens too and drops its nocked arrow here, before the bow is detached
    // below.
    OnDeath.Invoke();
    if (useBow) {
        // The bow leaves the hand and falls on its own, unless the spawner has removed it already.
        if (EnemyBow* b = bow.get()) b->object().SetParent(nullptr);
        fighter::LetBowFall(bowRB.get(), *bowHoldingArm, object());
        if (Collider* c = bowCollider.get()) c->SetEnabled(true);
    }
    // The flag is class-wide and Start does not clear it, so a freeze left on would hold back the
    // next enemy's shot.
    isFrozen = false;
}
