/*
 * Runs a repeating draw that may show one of three power-ups, then hides them after a fixed time.
 * collectableActive spans the whole offer and turns away the repeats that fall inside it.
 */
#include "duel/CollectablesControl.h"

#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Wiring.h"

void CollectablesControl::Awake() {
    Expose("SpawnCollectable", [this] { SpawnCollectable(); });
    Expose("DeactivateCollectables", [this] { DeactivateCollectables(); });
}

void CollectablesControl::Start() {
    REQUIRE_WIRED(shieldCollectable);
    REQUIRE_WIRED(healthCollectable);
    REQUIRE_WIRED(freezeCollectable);
    if (GameUIControl::isMultiplayer) return;
    // Tries come at 5, 8, 11, 14 and 17 seconds. An offer begun at 5 lasts until 15, so the tries
    // at 8, 11 and 14 are refused and the next offer begins at 17.
    InvokeRepeating("SpawnCollectable", 5, 3);
}

void CollectablesControl::SpawnCollectable() {
    if (collectableActive || GameUIControl::isTutorial) return;
    collectableActive = true;
    // The draw gives 0 to 99, and 51 to 99 show something: 49 chances in 100.
    if (engine().random.RangeExclusive(0, 100) > 50) {
        int kind = engine().random.RangeExclusive(0, 3);
        eng::Object* shown = kind == 0   ? shieldCollectable.get()
                             : kind == 1 ? healthCollectable.get()
                                         : freezeCollectable.get();
        eng::Vec3 own = object().position();
        shown->SetPosition({own.x + engine().random.Range(-2, 2), own.y, 0});
        shown->SetActive(true);
    }
    // An offer lasts its full time even when the draw showed nothing, which spaces offers out.
    Invoke("DeactivateCollectables", 10);
}

void CollectablesControl::DeactivateCollectables() {
    collectableActive = false;
    for (eng::Object* o : {shieldCollectable.get(), healthCollectable.get(), freezeCollectable.get()})
        o->SetActive(false);
}
