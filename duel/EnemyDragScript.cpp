/*
 * Passes each drag's screen position to the registered right-hand archer, and drops the event when
 * no archer is referenced at that moment.
 */
#include "duel/EnemyDragScript.h"

#include "duel/EnemyControl.h"

void EnemyDragScript::OnBeginDrag(const eng::PointerEvent& ev) {
    if (auto* en = enemy.get()) en->DrawBowMultiplayer(ev.position);
}

void EnemyDragScript::OnDrag(const eng::PointerEvent& ev) {
    if (auto* en = enemy.get()) en->AimBowMultiplayer(ev.position);
}

void EnemyDragScript::OnEndDrag(const eng::PointerEvent&) {
    if (auto* en = enemy.get()) en->ReleaseBowMultiplayer();
}
