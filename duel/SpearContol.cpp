#include "duel/SpearContol.h"

#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/EnemyArrowControl.h"
#include "duel/EnemyControl.h"
#include "duel/WeaponKinds.h"
#include "platform/Wiring.h"

using namespace eng;

namespace {
constexpr float kThrowPower = 5;
constexpr float kBlendPerSecond = 15;
}  // namespace

void SpearContol::Awake() {
    cam = engine().mainCamera();
    REQUIRE_WIRED(charAnimator);
    REQUIRE_WIRED(spearPos);
    charAnimator->SetLayerWeight(1, 1);
    EnemyControl::OnDeath.Add(this, "DropSpear", [this] { DropSpear(); });
}

void SpearContol::OnDisable() {
    EnemyControl::OnDeath.Remove(this, "DropSpear");
}

const Template* SpearContol::KindTemplate() const {
    EnemyArrowControl* reg = EnemyArrowControl::Instance;
    return reg ? &(reg->*KindInfo(ThrownKind(*this)).projectile) : nullptr;
}

const char* SpearContol::KindName() const {
    return KindInfo(ThrownKind(*this)).name;
}

void SpearContol::DrawSpear(Vec2 _mousePos) {
    angle = object().rotation();
    startPos = ToWorld(_mousePos);
    engine().StartCoroutine(this, LerpLayerWeight(0));
}

Task SpearContol::LerpLayerWeight(float weight) {
    currentWeight = charAnimator->GetLayerWeight(1);
    while (currentWeight != weight) {
        currentWeight = MoveTowards(currentWeight, weight, kBlendPerSecond * engine().time.deltaTime);
        charAnimator->SetLayerWeight(1, currentWeight);
        co_await WaitForEndOfFrame();
    }
    if (currentWeight != 0) co_return;
    // The weapon appears in the hand once the raise pose is complete.
    REQUIRE_WIRED(EnemyArrowControl::Instance);  // the match scene's registry of projectiles
    const Template* t = KindTemplate();
    Vec3 at = spearPos->position();
    Object* w = engine().Instantiate(*t, at, object().rotation());
    spear = w->Get<ArrowScript>();
    w->name = KindName();
    if (ArrowScript* s = spear.get()) s->Init();
    w->SetActive(true);
    hasSpear = true;
}

void SpearContol::AimSpear(Vec2 _mousePos) {
    currentPos = ToWorld(_mousePos);
    angle = std::atan2(currentPos.y - startPos.y, currentPos.x - startPos.x) * kRad2Deg;
    object().SetRotation(angle);
    if (!hasSpear) return;
    if (ArrowScript* s = spear.get()) {
        s->RotateWithBow(object().rotation());
        s->object().SetPosition(spearPos->position());
    }
}

void SpearContol::ReleaseSpear() {
    if (ArrowScript* s = spear.get()) s->Shoot(GetForceFrom(startPos, currentPos) * kThrowPower);
    spear = nullptr;
    engine().StartCoroutine(this, LerpLayerWeight(1));
    startPos = {0, 0};
    hasSpear = false;
}

void SpearContol::DropSpear() {
    // A death during the raise ends it: the weapon must not appear in a dead hand.
    engine().StopCoroutines(this);
    if (!hasSpear) return;
    if (ArrowScript* s = spear.get()) {
        s->DropArrow();
        // Unlike a dropped arrow, a dropped weapon still strikes what it falls on.
        if (s->boxCollider) s->boxCollider->SetEnabled(true);
    }
    // Dropped, it is no longer this thrower's: a later death must not take it again.
    spear.reset();
    hasSpear = false;
}
