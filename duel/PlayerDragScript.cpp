#include "duel/PlayerDragScript.h"

#include "duel/PlayerControl.h"

void PlayerDragScript::Awake() {
    auto* region = GetComponent<eng::UIDragRegion>();
    if (!region) region = object().Add<eng::UIDragRegion>();
    region->onBeginDrag = [this](const eng::PointerEvent& ev) { OnBeginDrag(ev); };
    region->onDrag = [this](const eng::PointerEvent& ev) { OnDrag(ev); };
    region->onEndDrag = [this](const eng::PointerEvent& ev) { OnEndDrag(ev); };
}

void PlayerDragScript::OnBeginDrag(const eng::PointerEvent& ev) {
    if (auto* p = player.get()) p->DrawBowMultiplayer(ev.position);
}

void PlayerDragScript::OnDrag(const eng::PointerEvent& ev) {
    if (auto* p = player.get()) p->AimBowMultiplayer(ev.position);
}

void PlayerDragScript::OnEndDrag(const eng::PointerEvent&) {
    if (auto* p = player.get()) p->ReleaseBowMultiplayer();
}
