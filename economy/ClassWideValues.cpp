#include "economy/ClassWideValues.h"

#include "economy/DailyChallangeScript.h"
#include "economy/DateTimeCode.h"
#include "economy/SpinWheel.h"

void economy::ResetClassWideValues() {
    DateTimeCode::UseSystemClock();
    DailyChallangeScript::collected = false;
    SpinWheel::canSpin = false;
    SpinWheel::oldSpinTime = {};
    SpinWheel::oldSpinTimeKnown = false;
    SpinWheel::timeDiferenceSinceLastSpin = {};
    SpinWheel::tmpSpan = {};
    SpinWheel::timer.clear();
    SpinWheel::isSpinForVideoOrCoins = false;
}
