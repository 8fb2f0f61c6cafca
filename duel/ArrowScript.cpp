/*
 * Carries a projectile through readying, flight and impact. Init must come first: it finds the
 * body and collider and holds the projectile still and unable to hit until Shoot turns on the
 * collider and gravity. In flight FixedUpdate turns it along its path, and the first contact that
 * is neither a power-up nor another arrow stops it, fastens it to what it hit and books its
 * destruction. The flags moving and dropped_ and the collider's enabled state tell these stages
 * apart.
 */
#include "duel/ArrowScript.h"

#include <cmath>

#include "duel/EnemyArrowControl.h"
#include "duel/EnemyControl.h"
#include "duel/PlayerControl.h"
#include "duel/WeaponKinds.h"
#include "frontend/AudioManager.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Wiring.h"

using namespace eng;

// An unknown name yields 0. OnTriggerEnter passes the projectile's own object name, so renaming a
// spawned weapon changes what it does to the player.
int ArrowScript::DamageOf(const std::string& kindName) {
    const WeaponKindInfo* kind = KindNamed(kindName);
    return kind ? kind->damage : 0;
}

void ArrowScript::Awake() {
    Expose("DestroyArrow", [this] { DestroyArrow(); });
    Expose("UnfreezeEnemy", [this] { UnfreezeEnemy(); });
}

void ArrowScript::Init() {
    dropped_ = false;
    // Looked up again on each Init while still unset, unlike the searches below, which run once.
    if (!bloodEffect)
        if (Object* b = engine().Find("BloodEffect")) bloodEffect = b->Get<ParticleBurst>();
    if (!searched_) {
        searched_ = true;
        if (!tRend) {
            auto trails = object().GetInChildren<TrailRenderer>();
            if (!trails.empty()) tRend = trails[0];
        }
        if (!thisRb) thisRb = GetComponent<RigidBody>();
        if (!boxCollider) boxCollider = GetComponent<BoxCollider>();
    }
    REQUIRE_WIRED(thisRb);
    REQUIRE_WIRED(boxCollider);
    REQUIRE_WIRED(AudioManager::Instance);
    if (useExplosion) REQUIRE_WIRED(EnemyArrowControl::Instance);
    // Thrown weapons fly without a trail.
    if (tRend) tRend->SetEnabled(false);
    object().SetParent(nullptr);
    object().SetActive(true);
    thisRb->SetKinematic(false);
    // Without gravity, speed or collider the projectile hangs where it is until Shoot.
    thisRb->SetGravityScale(0);
    thisRb->SetVelocity({0, 0});
    boxCollider->SetEnabled(false);
    directionMultiplier = enemyArrow ? -1.0f : 1.0f;
}

void ArrowScript::Shoot(Vec2 force) {
    if (tRend) {
        // Points left from before would otherwise show as a streak to the launch place.
        tRend->Clear();
        tRend->SetEnabled(true);
    }
    boxCollider->SetEnabled(true);
    // The shot's impulses need the mass centre and inertia that the trigger's shape gives the body;
    // left to the next physics step, the shape would move the centre of a spinning weapon under it
    // and throw it sideways.
    boxCollider->Rebuild();
    thisRb->AddImpulse(force);
    if (useTorque) thisRb->AddTorqueImpulse(10);
    thisRb->SetGravityScale(1);
    moving = true;
}

void ArrowScript::RotateWithBow(float angle) {
    object().SetRotation(angle);
}

// FixedUpdate removes a dropped projectile only while moving is false. With its collider off it
// touches nothing, so the destruction timer that an impact starts cannot be relied on here.
void ArrowScript::DropArrow() {
    dropped_ = true;
    thisRb->SetKinematic(false);
    object().SetParent(nullptr);
    boxCollider->SetEnabled(false);
    thisRb->SetGravityScale(1);
}

void ArrowScript::DestroyArrow() {
    engine().Destroy(&object());
}

void ArrowScript::UnfreezeEnemy() {
    EnemyControl::isFrozen = false;
}

// False without a camera, so nothing is removed then. If the view spans x from -10 to 10, a
// projectile at 11.5 still counts as visible and one at 12.5 does not.
bool ArrowScript::OffScreen() const {
    Camera* cam = engine().mainCamera();
    if (!cam) return false;
    Engine& e = engine();
    Vec2 lo = cam->ScreenToWorldPoint({0, 0, 0}).xy();
    Vec2 hi = cam->ScreenToWorldPoint({float(e.screenWidth()), float(e.screenHeight()), 0}).xy();
    // A margin of a whole weapon's length, so nothing vanishes while a part of it still shows.
    constexpr float kMargin = 2;
    Vec2 p = object().position().xy();
    return p.x < lo.x - kMargin || p.x > hi.x + kMargin || p.y < lo.y - kMargin || p.y > hi.y + kMargin;
}

void ArrowScript::FixedUpdate() {
    // A projectile dropped at a death falls through everything: once out of sight it is gone.
    if (dropped_ && !moving && object().parent() == nullptr && OffScreen()) {
        engine().Destroy(&object());
        return;
    }
    // Spinning weapons keep the turn that Shoot's torque gave them.
    if (!moving || useTorque) return;
    // An enemy's projectile has its velocity reversed first: (-3, 3) becomes (3, -3), an angle of
    // -45 degrees, while a player's arrow at (3, 3) gets 45.
    Vec2 v = thisRb->velocity() * directionMultiplier;
    // With next to no speed the direction means nothing, so the last angle stays.
    if (v.LengthSquared() < 1e-10f) return;
    thisRb->TurnTo(std::atan2(v.y, v.x) * kRad2Deg);
}

void ArrowScript::Bleed(Vec2 at) {
    if (ParticleBurst* blood = bloodEffect.get()) {
        blood->object().SetPosition({at.x, at.y, 0});
        blood->Emit(engine().random.RangeInclusive(10, 24));
    }
}

// The parent becomes the very part that was hit, which duel_balance reads to count hits by body
// part.
void ArrowScript::Stick(Collider& other) {
    // Rides along with what it hit, and takes part in nothing more.
    object().SetParent(&other.object());
    // OnTriggerEnter tests this to ignore further contacts, so one shot cannot hurt both head and
    // body in the same step.
    boxCollider->SetEnabled(false);
    thisRb->SetKinematic(true);
    thisRb->SetVelocity({0, 0});
    thisRb->SetAngularVelocity(0);
    if (tRend) tRend->SetEnabled(false);
}

void ArrowScript::OnTriggerEnter(Collider& other) {
    if (!boxCollider->isActiveAndEnabled()) return;  // already stuck this step
    Object& hit = other.object();
    if (hit.tag == kArrowTag) return;
    // Matters only against the player; the player's own arrows deal PlayerControl::damageToDeal.
    int damage = DamageOf(object().name);
    Vec2 force = thisRb->velocity();
    if (hit.tag == kEnemyTag && !enemyArrow) {
        // The collider may sit on a body part, so the fighter's component is sought at the root.
        if (auto* enemy = hit.root()->Get<EnemyControl>()) {
            if (GameUIControl::isTutorial) enemy->TakeDamage(&object(), force, &other, 100);
            enemy->TakeDamage(&object(), force, &other, PlayerControl::damageToDeal);
        }
        moving = false;
        Bleed(hit.position().xy());
        Stick(other);
        if (GameUIControl::isTutorial) {
            // The first hit ends the tutorial.
            GameUIControl::isTutorial = false;
            GameUIControl::ActivateOrDeactivateTutorialMenu(false);
        }
    } else if (hit.tag == kPlayerTag && enemyArrow) {
        if (auto* player = hit.root()->Get<PlayerControl>()) player->TakeDamage(force, &other, damage);
        moving = false;
        Bleed(object().position().xy());
        Stick(other);
    } else if (!enemyArrow && (hit.name == "FreezeCollectable" || hit.name == "ShieldCollectable" ||
                               hit.name == "HealthCollectable")) {
        // A power-up taken in flight: the arrow flies on.
        if (auto* ui = engine().FindComponent<GameUIControl>()) {
            if (hit.name == "FreezeCollectable")
                ui->FreezeEnemy();
            else if (hit.name == "ShieldCollectable") {
                if (PlayerControl* p = ui->player.get()) p->ActivateShield();
            } else
                ui->HealPlayer();
        }
        hit.SetActive(false);
        AudioManager::Instance->PlayPowerUpCollectSound();
        if (useExplosion) {
            EnemyArrowControl::Instance->ShowBombEffect(object().position().xy());
            object().SetActive(false);
        }
        // Returning here skips the hit sound and the timed destruction, and leaves moving and the
        // collider on, so an arrow that does not explode can still hit an enemy.
        return;
    } else {
        // Whatever matched no case above ends here, such as a fighter on the shooter's own side:
        // the projectile sticks without dealing damage.
        moving = false;
        Stick(other);
        if (GameUIControl::isTutorial) GameUIControl::ActivateOrDeactivateTutorialMenu(true);
    }
    AudioManager::Instance->PlayEnemyHitSound();
    Invoke("DestroyArrow", 5);
    if (useExplosion) {
        EnemyArrowControl::Instance->ShowBombEffect(object().position().xy());
        object().SetActive(false);
    }
}
