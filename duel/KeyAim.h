#pragma once
// Aiming with keys and pads: tells the input where each side's virtual finger goes down (in the
// draw band, on that side's half) while that side may draw, and nowhere while it may not, so keys
// then work the menus. The finger itself is the touch's code path all the way.
#include "platform/Object.h"

class PlayerControl;

class KeyAim : public eng::Component {
public:
    // Where a side's finger starts, as shares of the screen: in the draw band, on its own half.
    static constexpr float kOnePlayerX = 0.3f, kLeftX = 0.25f, kRightX = 0.75f;

    void Update() override;
    void OnDisable() override;

private:
    eng::Ref<PlayerControl> player_;
};
