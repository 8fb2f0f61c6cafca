#pragma once
// Every missile of the duel: the player's arrows and the enemies' arrows, spears, axes, knives,
// bombs, shurikens and maces. Held weightless while aimed, shot with an impulse, turned along its
// path, and on contact it decides by the other collider's tag and name what it hit.
#include <string>

#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Render.h"

class ArrowScript : public eng::Component {
public:
    // Tags carried by colliders, and names by which parts and kinds are told apart.
    static constexpr const char* kArrowTag = "Arrow";
    static constexpr const char* kEnemyTag = "Enemy";
    static constexpr const char* kPlayerTag = "Player";

    eng::RigidBody* thisRb = nullptr;
    eng::TrailRenderer* tRend = nullptr;
    // The trigger box collider, off until the shot (template setting).
    eng::BoxCollider* boxCollider = nullptr;
    bool moving = false;
    // The scene's blood burst, shared by all projectiles and looked up again after a scene load.
    static inline eng::Ref<eng::ParticleBurst> bloodEffect;

    // Template settings.
    bool enemyArrow = false;
    bool useTorque = false;
    bool useExplosion = false;

    float directionMultiplier = 1;

    // Damage that an enemy projectile of this kind deals to the player; 0 for unknown kinds.
    static int DamageOf(const std::string& kindName);

    void Init();
    void Shoot(eng::Vec2 force);
    void RotateWithBow(float angle);
    void DropArrow();
    void DestroyArrow();
    void UnfreezeEnemy();

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    void Stick(eng::Collider& other);
    void Bleed(eng::Vec2 at);
    bool OffScreen() const;
    bool searched_ = false;
    bool dropped_ = false;  // let fall at its holder's death
};
