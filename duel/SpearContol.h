#pragma once
// An enemy thrower: raises a spear, axe, knife, bomb, shuriken or mace by blending its pose,
// aims it along a pull given as two screen points, and throws it.
#include "duel/PullAimed.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Task.h"

class ArrowScript;

class SpearContol : public PullAimed {
public:
    eng::Ref<eng::Animator> charAnimator;
    // The first one set, in this order, decides the kind (duel/WeaponKinds.h); none set throws spears.
    bool workWithAxe = false, workWithKnives = false, workWithBombs = false, workWithShuriken = false,
         workWithMace = false;
    eng::Ref<eng::Object> spearPos;
    eng::Ref<ArrowScript> spear;
    bool hasSpear = false;
    float currentWeight = 1;

    // The kind thrown by these settings: its template in the scene's registry and its name.
    const eng::Template* KindTemplate() const;
    const char* KindName() const;

    void DrawSpear(eng::Vec2 _mousePos);
    void AimSpear(eng::Vec2 _mousePos);
    void ReleaseSpear();
    eng::Task LerpLayerWeight(float weight);
    void DropSpear();

    void Awake() override;
    void OnDisable() override;
};
