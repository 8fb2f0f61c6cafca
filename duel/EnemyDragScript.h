#pragma once
// The right-hand player's touch region in a two-player match: its drags draw, aim and loose the
// current right-hand archer's bow, each drag with its own finger.
#include "duel/DragRegionScript.h"

class EnemyControl;

class EnemyDragScript : public DragRegionScript {
public:
    // The current right-hand archer; each new one registers itself at its creation.
    static inline eng::Ref<EnemyControl> enemy;

    void OnBeginDrag(const eng::PointerEvent& ev) override;
    void OnDrag(const eng::PointerEvent& ev) override;
    void OnEndDrag(const eng::PointerEvent& ev) override;
};
