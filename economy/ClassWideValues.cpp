/*
 * Assigns the start values to statics of the clock, calendar and spin wheel, which outlive the
 * objects using them.
 */
#include "economy/ClassWideValues.h"

#include "economy/DailyChallangeScript.h"
#include "economy/DateTimeCode.h"
#include "economy/SpinWheel.h"

void economy::ResetClassWideValues() {
    DateTimeCode::UseSystemClock();
    // While this is true, CollectReward grants nothing.
    DailyChallangeScript::collected = false;
    SpinWheel::canSpin = false;
    SpinWheel::oldSpinTime = {};
    SpinWheel::oldSpinTimeKnown = false;
    SpinWheel::timeDiferenceSinceLastSpin = {};
    SpinWheel::oneSecond = DateTimeCode::TimeSpan::FromSeconds(1);
    SpinWheel::oneDay = DateTimeCode::TimeSpan::FromHours(24);
    SpinWheel::tmpSpan = {};
    SpinWheel::timer.clear();
    SpinWheel::isSpinForVideoOrCoins = false;
}
