/*
 * Remembers the starting fire rate and bow power, and puts the duel's static state back on
 * request. The other values have plain empty, false or zero starts and are written out directly in
 * the reset.
 */
#include "duel/ClassWideValues.h"

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/EnemyArrowControl.h"
#include "duel/EnemyBow.h"
#include "duel/EnemyControl.h"
#include "duel/EnemyDragScript.h"
#include "duel/EnemySpawner.h"
#include "duel/PlayerControl.h"
#include "duel/PlayerDragScript.h"

namespace {
// Starting values read from their one definition; constant-initialised, so read before any code
// can have changed them.
const float startFireRate = EnemyControl::fireRate;
// Kept here because BowControl::Awake overwrites bowPower with the power of the saved bow.
const float startBowPower = BowControl::bowPower;
}  // namespace

// Clearing the two events also drops their subscribers, so a bow enabled before the reset no
// longer hears a death until it is enabled again.
void duel::ResetClassWideValues() {
    EnemyControl::fireRate = startFireRate;
    EnemyControl::isFrozen = false;
    EnemyControl::OnDeath.Clear();
    EnemyControl::lastDeathPosition = {};
    EnemyControl::healthGrad.reset();
    PlayerControl::isAlive = false;
    PlayerControl::headshotText = {};
    PlayerControl::OnPlayerDeath.Clear();
    PlayerControl::damageToDeal = 0;
    EnemySpawner::enemyNumber = 0;
    ArrowScript::bloodEffect = {};
    BowControl::dragAim = {};
    BowControl::dragLine = {};
    BowControl::bowPower = startBowPower;
    BowControl::vel = {};
    EnemyBow::dragAim = {};
    EnemyBow::dragLine = {};
    EnemyArrowControl::Instance = nullptr;
    EnemyDragScript::enemy = {};
    PlayerDragScript::player = {};
}
