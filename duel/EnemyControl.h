#pragma once
// An enemy fighter on the right: fights on its own with a bow or a thrown weapon, on a fixed
// rhythm (draw, hold for the fire rate, shoot, pause, draw again), and takes the player's hits.
#include <optional>
#include <string>

#include "platform/Animation.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Task.h"

class EnemyBow;
class SpearContol;

class EnemyControl : public eng::Component {
public:
    using VoidMethod = void (EnemyControl::*)();

    // Weapon settings (template).
    bool useBow = false, useSpear = false, usesAxe = false, useShuriken = false, useMace = false;
    eng::Ref<EnemyBow> bow;
    eng::Ref<SpearContol> spearCtrl;

    eng::Ref<eng::RigidBody> bowRB;
    eng::Ref<eng::Collider> bowCollider;
    eng::Ref<eng::Object> bowHoldingArm;
    eng::Ref<eng::PictureRenderer> fillBar;
    eng::Color fullHealthColor;  // the bar's colour at the start of a fight
    eng::Ref<eng::Animator> legHitAnimator;
    eng::Ref<eng::Animator> bodyAnimator;
    int health = 100;

    eng::Camera* cam = nullptr;
    VoidMethod weaponToUpdateMethodHolder = &EnemyControl::DoNothing;
    VoidMethod drawWeaponMethod = nullptr;
    std::string methodToInvokeAtStart;
    bool didDraw = false;
    float timer = 0;
    eng::Vec2 startPos, endPos;
    bool canDraw = false;
    float botScrLimit = 0, topScrLimit = 0;

    static inline float fireRate = 2.0f;
    static inline bool isFrozen = false;
    static inline eng::Event OnDeath;
    // Where the enemy that died last stood (its object's position) as OnDeath is called: the coins
    // of the kill fly from there.
    static inline eng::Vec3 lastDeathPosition;
    static inline std::optional<eng::Gradient> healthGrad;  // built by the first enemy's template

    void DrawBow();
    void DrawSpear();
    void WieldBow();
    void WieldSpear();
    void DoNothing() {}
    eng::Task DrawWeapon();

    // Two-player drag entry points, driven by the right-hand touch region.
    void DrawBowMultiplayer(eng::Vec2 mousePos);
    void AimBowMultiplayer(eng::Vec2 mousePos);
    void ReleaseBowMultiplayer();
    void EnableDraw();
    // The freeze flag alone, without the ice picture.
    static void FreezeEnemy() { isFrozen = true; }
    static void UnfreezeEnemy() { isFrozen = false; }

    void TakeDamage(eng::Object* arrow, eng::Vec2 force, eng::Collider* hitObject, int _damage);
    void DisableLegAnimator();
    void DisableBodyAnimator();

    bool alive() const { return isAlive; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Picks the pull of an automatic draw and hands its ends over as screen positions.
    void PickPull();
    bool MayDraw() const;
    bool isAlive = false;
};
