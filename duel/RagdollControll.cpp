#include "duel/RagdollControll.h"

#include "duel/ArrowScript.h"
#include "platform/Physics.h"

using namespace eng;

Animator* RagdollControll::Animation() const {
    return anim ? anim : GetComponent<Animator>();
}

void RagdollControll::OnEnable() {
    isRagdollEnabled = true;
    DisableRagdoll();
}

void RagdollControll::DisableRagdoll() {
    if (isRagdollEnabled) {
        for (RigidBody* rb : object().GetInChildren<RigidBody>()) rb->SetKinematic(true);
        if (Animator* a = Animation()) a->SetEnabled(true);
        isRagdollEnabled = false;
    }
    if (auto* rb = GetComponent<RigidBody>()) rb->SetKinematic(false);
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
}

void RagdollControll::EnableRagdoll() {
    if (!isRagdollEnabled) {
        // Projectiles stuck in the body stay fixed to the limbs they hit.
        for (RigidBody* rb : object().GetInChildren<RigidBody>())
            if (rb->object().tag != ArrowScript::kArrowTag) rb->SetKinematic(false);
        if (Animator* a = Animation()) a->SetEnabled(false);
        isRagdollEnabled = true;
    }
    if (auto* rb = GetComponent<RigidBody>()) {
        rb->SetKinematic(true);
        // A kinematic body keeps its velocity; the empty shell of the fighter should stay put.
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}
