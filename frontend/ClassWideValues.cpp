/*
 * Resets the frontend's static values by assignment alone: the Instance pointers and counter lists
 * are dropped, but no object is destroyed.
 */
#include "frontend/ClassWideValues.h"

#include "frontend/AudioManager.h"
#include "frontend/TravellingCounter.h"
#include "frontend/UIControl.h"

void frontend::ResetClassWideValues() {
    UIControl::Instance = nullptr;
    UIControl::testVers = false;
    UIControl::alreadyStarted = false;
    UIControl::canSpin = false;
    AudioManager::Instance = nullptr;
    TravellingCounter::all_.clear();
    TravellingCounter::pending_.clear();
}
