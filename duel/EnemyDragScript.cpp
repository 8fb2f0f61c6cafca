#include "duel/EnemyDragScript.h"

#include "duel/EnemyControl.h"

void EnemyDragScript::Awake() {
    auto* region = GetComponent<eng::UIDragRegion>();
    if (!region) region = object().Add<eng::UIDragRegion>();
    region->onBeginDrag = [this](const eng::PointerEvent& ev) { OnBeginDrag(ev); };
    region->onDrag = [this](const eng::PointerEvent& ev) { OnDrag(ev); };
    region->onEndDrag = [this](const eng::PointerEvent& ev) { OnEndDrag(ev); };
}

void EnemyDragScript::OnBeginDrag(const eng::PointerEvent& ev) {
    if (auto* en = enemy.get()) en->DrawBowMultiplayer(ev.position);
}

void EnemyDragScript::OnDrag(const eng::PointerEvent& ev) {
    if (auto* en = enemy.get()) en->AimBowMultiplayer(ev.position);
}

void EnemyDragScript::OnEndDrag(const eng::PointerEvent&) {
    if (auto* en = enemy.get()) en->ReleaseBowMultiplayer();
}
