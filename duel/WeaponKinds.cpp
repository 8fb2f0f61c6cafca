/*
 * Holds the table of weapon kinds and translates between a kind and the flags or names that stand
 * for it. KindInfo indexes the table by the enum's value, so the rows must keep the enum's order.
 * SetKind writes the flags through the member pointers, and ThrownKind reads the thrower's back.
 */
#include "duel/WeaponKinds.h"

#include "duel/EnemyArrowControl.h"
#include "duel/EnemyControl.h"
#include "duel/EnemySpawner.h"
#include "duel/SpearContol.h"

// Masses chosen with the balance report (bench/duel_balance): on the still stage each kind reaches
// a standing player about half the time. Knife and bomb throwers fight with the spear setting; the
// thrower's flag tells them apart.
const WeaponKindInfo kWeaponKinds[kWeaponKindCount] = {
    {WeaponKind::Bow, "Arrow", 15, kArrowMass, false, false, 0, 0, &EnemyControl::useBow, nullptr,
     &EnemyArrowControl::arrowsPrefab, &EnemySpawner::archerPrefab},
    {WeaponKind::Spear, "Spear", 50, 2.9f, false, false, 0, 1, &EnemyControl::useSpear, nullptr,
     &EnemyArrowControl::spearsPrefab, &EnemySpawner::spearThrowerPrefab},
    {WeaponKind::Axe, "Axe", 35, 2.6f, true, false, 0, 2, &EnemyControl::usesAxe, &SpearContol::workWithAxe,
     &EnemyArrowControl::axesPrefab, &EnemySpawner::axeThrowerPrefab},
    {WeaponKind::Knife, "Knife", 25, 2.75f, false, false, 0, 3, &EnemyControl::useSpear,
     &SpearContol::workWithKnives, &EnemyArrowControl::knivesPrefab, &EnemySpawner::knifeThrowerPrefab},
    {WeaponKind::Bomb, "Bomb", 80, 2.75f, true, true, 0, 4, &EnemyControl::useSpear,
     &SpearContol::workWithBombs, &EnemyArrowControl::bombsPrefab, &EnemySpawner::bombThrowerPrefab},
    {WeaponKind::Shuriken, "Shuriken", 40, 2.75f, true, false, 0.4f, 5, &EnemyControl::useShuriken,
     &SpearContol::workWithShuriken, &EnemyArrowControl::shurikenPrefab,
     &EnemySpawner::shurikenThrowerPrefab},
    {WeaponKind::Mace, "Mace", 80, 2.75f, true, false, 0, 6, &EnemyControl::useMace,
     &SpearContol::workWithMace, &EnemyArrowControl::macePrefab, &EnemySpawner::maceThrowerPrefab},
};

// Matches the projectile's name exactly: "Arrow" finds the Bow row, while "Bow" gives null.
const WeaponKindInfo* KindNamed(std::string_view name) {
    for (const WeaponKindInfo& k : kWeaponKinds)
        if (name == k.name) return &k;
    return nullptr;
}

// Only sets flags and clears none, so it expects an enemy without another kind's flags. Knife sets
// useSpear and workWithKnives; Spear sets useSpear alone, as its row has no thrower flag.
void SetKind(WeaponKind kind, EnemyControl& enemy, SpearContol* thrower) {
    const WeaponKindInfo& k = KindInfo(kind);
    enemy.*k.enemyFlag = true;
    if (thrower && k.throwerFlag) thrower->*k.throwerFlag = true;
}

// Rows without a thrower flag are passed over. With both workWithAxe and workWithBombs set, Axe
// wins because its row comes first.
WeaponKind ThrownKind(const SpearContol& thrower) {
    for (const WeaponKindInfo& k : kWeaponKinds)
        if (k.throwerFlag && thrower.*k.throwerFlag) return k.kind;
    return WeaponKind::Spear;
}
