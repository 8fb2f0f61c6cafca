#pragma once
// The left-hand player's touch region in a two-player match: its drags draw, aim and loose the
// current player archer's bow, each drag with its own finger.
#include "duel/DragRegionScript.h"

class PlayerControl;

class PlayerDragScript : public DragRegionScript {
public:
    // The current left-hand archer; each new one registers itself at its creation.
    static inline eng::Ref<PlayerControl> player;

    void OnBeginDrag(const eng::PointerEvent& ev) override;
    void OnDrag(const eng::PointerEvent& ev) override;
    void OnEndDrag(const eng::PointerEvent& ev) override;
};
