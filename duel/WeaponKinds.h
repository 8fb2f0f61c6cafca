#pragma once
// The kinds of weapon an enemy fights with, in one table: the projectile's name, what it does and
// how it flies, and which of the components' settings stand for it. The components keep their own
// settings (the bows on EnemyControl, the flags on SpearContol, the registry's templates); those
// settings are written and read through this table, so a kind is described in one place.
#include <string_view>

#include "platform/Engine.h"

class EnemyControl;
class EnemyArrowControl;
class EnemySpawner;
class SpearContol;

enum class WeaponKind { Bow, Spear, Axe, Knife, Bomb, Shuriken, Mace };
constexpr int kWeaponKindCount = 7;

// The player's arrows weigh what the enemy archer's do, and what the trajectory preview assumes.
constexpr float kArrowMass = 1.5f;

struct WeaponKindInfo {
    WeaponKind kind;
    const char* name;  // the projectile object's name
    int damage;        // what one projectile takes from the player's health
    float mass;        // of the projectile
    bool spins;        // thrown turning over (caught by its whole outline), else flies point first
    bool explodes;
    float fireRate;  // seconds between throws when the kind keeps its own rhythm, else 0
    int art;         // index of the kind's pictures and colours in the art
    // The settings that stand for the kind (null where the kind needs none).
    bool EnemyControl::*enemyFlag;
    bool SpearContol::*throwerFlag;  // none for the bow, none for the spear (the thrower's default)
    eng::Template EnemyArrowControl::*projectile;
    eng::Template EnemySpawner::*fighter;
};

extern const WeaponKindInfo kWeaponKinds[kWeaponKindCount];

inline const WeaponKindInfo& KindInfo(WeaponKind kind) {
    return kWeaponKinds[static_cast<int>(kind)];
}
// The kind whose projectiles carry this name, or null.
const WeaponKindInfo* KindNamed(std::string_view name);

// Sets an enemy's weapon settings for a kind: the enemy's flag and, for throwers, the thrower's.
void SetKind(WeaponKind kind, EnemyControl& enemy, SpearContol* thrower);
// The kind a thrower's flags stand for: the first flag set, in table order, decides; none set
// throws spears.
WeaponKind ThrownKind(const SpearContol& thrower);
