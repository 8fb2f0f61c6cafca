#pragma once
// Switches a fighter between the animated body of the living and the limp body of the dead: the
// limbs' physics bodies go from kinematic (posed by the animation) to simulated, held together by
// their joints.
#include "platform/Animation.h"
#include "platform/Object.h"

class RagdollControll : public eng::Component {
public:
    bool isRagdollEnabled = false;
    // The fighter's skeletal animation; when unset, the one on the fighter's top object.
    eng::Animator* anim = nullptr;

    void EnableRagdoll();
    void DisableRagdoll();

    void OnEnable() override;

private:
    eng::Animator* Animation() const;
};
