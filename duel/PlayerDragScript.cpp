/*
 * Passes each stage of a drag on to the archer currently registered in player, and ignores the
 * drag while none is registered.
 */
#include "duel/PlayerDragScript.h"

#include "duel/PlayerControl.h"

void PlayerDragScript::OnBeginDrag(const eng::PointerEvent& ev) {
    if (auto* p = player.get()) p->DrawBowMultiplayer(ev.position);
}

void PlayerDragScript::OnDrag(const eng::PointerEvent& ev) {
    if (auto* p = player.get()) p->AimBowMultiplayer(ev.position);
}

void PlayerDragScript::OnEndDrag(const eng::PointerEvent&) {
    if (auto* p = player.get()) p->ReleaseBowMultiplayer();
}
