/*
 * Registers itself as the scene's one access point to the projectile templates and shared effects,
 * after checking that they are wired. Enemies reach it through Instance, which is set in Awake and
 * cleared on destruction.
 */
#include "duel/EnemyArrowControl.h"

#include "duel/WeaponKinds.h"
#include "platform/Animation.h"
#include "platform/Wiring.h"

using namespace eng;

void EnemyArrowControl::Awake() {
    Expose("DeactivateBombEffect", [this] { DeactivateBombEffect(); });
    for (const WeaponKindInfo& k : kWeaponKinds) RequireWired(*this, this->*k.projectile, k.name);
    REQUIRE_WIRED(headshotText);
    REQUIRE_WIRED(bombEffect);
    Instance = this;
    bombEffect->SetActive(false);
}

void EnemyArrowControl::OnDestroy() {
    // A newer registry may already have put itself in Instance, and the old one must not erase it.
    if (Instance == this) Instance = nullptr;
}

void EnemyArrowControl::ShowHeadshotText(Vec2 position) {
    headshotText->SetPosition({position.x, position.y + 1, 0});
    headshotText->SetActive(true);
    // Playing from time 0 restarts the animation when a second headshot comes while the text is
    // still showing.
    if (auto* anim = headshotText->Get<Animator>()) anim->Play("ScaleUp", 0, 0);
}

void EnemyArrowControl::ShowBombEffect(Vec2 position) {
    bombEffect->SetPosition({position.x, position.y, 0});
    bombEffect->SetActive(true);
    Invoke("DeactivateBombEffect", 1);
}

void EnemyArrowControl::DeactivateBombEffect() {
    bombEffect->SetActive(false);
}
