/*
 * Keeps a copy of the starting projectile count so that a reset can write it back; the full reset
 * runs one function per game folder and ends with the launch settings here.
 */
#include "scenes/ClassWideValues.h"

#include "duel/ClassWideValues.h"
#include "economy/ClassWideValues.h"
#include "frontend/ClassWideValues.h"
#include "localisation/ClassWideValues.h"
#include "match/ClassWideValues.h"
#include "promo/ClassWideValues.h"
#include "scenes/Scenes.h"
#include "services/ClassWideValues.h"

namespace {
const int startBenchProjectiles = LaunchOptions::benchProjectiles;  // constant-initialised
}  // namespace

void scenes::ResetClassWideValues() {
    LaunchOptions::benchProjectiles = startBenchProjectiles;
    // No starting value is kept for this one: it goes back to a literal 0.
    LaunchOptions::enemyNumber = 0;
}

void ResetGameClassWideValues() {
    duel::ResetClassWideValues();
    match::ResetClassWideValues();
    economy::ResetClassWideValues();
    frontend::ResetClassWideValues();
    localisation::ResetClassWideValues();
    promo::ResetClassWideValues();
    services::ResetClassWideValues();
    scenes::ResetClassWideValues();
}
