#include "duel/EnemyArrowControl.h"

#include "platform/Animation.h"

using namespace eng;

void EnemyArrowControl::Awake() {
    Expose("DeactivateBombEffect", [this] { DeactivateBombEffect(); });
    Instance = this;
    if (bombEffect) bombEffect->SetActive(false);
}

void EnemyArrowControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EnemyArrowControl::ShowHeadshotText(Vec2 position) {
    if (!headshotText) return;
    headshotText->SetPosition({position.x, position.y + 1, 0});
    headshotText->SetActive(true);
    if (auto* anim = headshotText->Get<Animator>()) anim->Play("ScaleUp", 0, 0);
}

void EnemyArrowControl::ShowBombEffect(Vec2 position) {
    if (!bombEffect) return;
    bombEffect->SetPosition({position.x, position.y, 0});
    bombEffect->SetActive(true);
    Invoke("DeactivateBombEffect", 1);
}

void EnemyArrowControl::DeactivateBombEffect() {
    if (bombEffect) bombEffect->SetActive(false);
}
