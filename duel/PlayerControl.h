#pragma once
// The player's archer: turns a drag on the screen into the draw, the aim and the shot of its bow,
// and takes the damage of enemy projectiles.
#include <vector>

#include "platform/Animation.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Render.h"

class BowControl;

class PlayerControl : public eng::Component {
public:
    // Scene references.
    eng::Ref<BowControl> bow;
    eng::Gradient healthGrad;
    eng::Ref<eng::PictureRenderer> fillBar;
    eng::Color fullHealthColor;  // the bar's colour at the start of a fight
    int health = 100;
    eng::Ref<eng::Animator> legAnimator;
    eng::Ref<eng::Animator> bodyAnimator;
    eng::Ref<eng::RigidBody> bowRB;
    eng::Ref<eng::Collider> bowCollider;
    eng::Ref<eng::Object> bowHoldingArm;
    eng::Ref<eng::Object> shield;
    std::vector<eng::PictureRef> bows;
    eng::Material* bowLineMat = nullptr;
    eng::Material* trailMat = nullptr;
    std::vector<eng::Color> weaponColors;

    static inline bool isAlive = false;
    static inline eng::Ref<eng::Object> headshotText;
    static inline eng::Event OnPlayerDeath;
    static inline int damageToDeal = 0;

    float botScrLimit = 0, topScrLimit = 0;
    int usedBow = 0, usedArrow = 0;
    bool didDraw = false;
    eng::Vec2 startMousPos;
    bool canDraw = true;

    // Damage of a loadout: the bow part plus the arrow part; indices outside 0..4 add nothing.
    static int LoadoutDamage(int bowIndex, int arrowIndex);

    void EnableDraw();
    // Two-player drag entry points, driven by the left-hand touch region.
    void DrawBowMultiplayer(eng::Vec2 mousePos);
    void AimBowMultiplayer(eng::Vec2 mousePos);
    void ReleaseBowMultiplayer();
    // The shield in front of the archer, for 6 s.
    void ActivateShield();
    void DeactivateShield();
    void TakeDamage(eng::Vec2 force, eng::Collider* hitObject, int _damage);
    void RefreshPlayerHealthDisplay();
    void DisableLegAnimator();
    void DisableBodyAnimator();

    void Awake() override;
    void Update() override;
};
