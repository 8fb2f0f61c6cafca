/*
 * Holds the shared steps of a hit and a death; each works on the parts of the fighter it is given
 * and keeps no state between calls.
 */
#include "duel/FighterRules.h"

#include "platform/Log.h"

using namespace eng;

namespace fighter {

void PlayHit(Component& owner, Animator& anim, const char* state, const char* disableOp) {
    anim.SetEnabled(true);
    anim.Play(state, 0, 0);
    // The switch-off goes by name, so the owner must have exposed an operation under exactly this
    // string.
    owner.Invoke(disableOp, kHitAnimationSeconds);
}

void SwitchOff(Animator& anim) {
    anim.SetEnabled(false);
}

void ShowHealth(PictureRenderer& fillBar, int health, Color color) {
    // Health 35 gives an x scale of 0.35; the colour is the caller's choice and is not derived
    // from health here.
    fillBar.object().SetLocalScale({health * 0.01f, 1, 0});
    fillBar.color = color;
}

void DeathImpulse(Object& fighter, Vec2 force, const std::string& partName) {
    Object* part = fighter.FindChild(partName);
    RigidBody* rb = part ? part->Get<RigidBody>() : nullptr;
    if (!rb) {
        Log::Line("Death impulse: no part \"" + partName + "\" with a physics body on " + fighter.name +
                  ", knocking Body instead");
        Object* body = fighter.FindChild("Body");
        rb = body ? body->Get<RigidBody>() : nullptr;
    }
    if (rb) rb->AddImpulse(force);
}

void LetBowFall(RigidBody* bowRB, Object& bowHoldingArm, Object& fighter) {
    if (bowRB) {
        bowRB->SetSimulated(true);
        bowRB->SetKinematic(false);
    }
    bowHoldingArm.SetParent(&fighter);
}

}  // namespace fighter
