#include "economy/ClassWideValues.h"

#include "economy/DailyChallangeScript.h"
#include "economy/DateTimeCode.h"

void economy::ResetClassWideValues() {
    DateTimeCode::UseSystemClock();
    DailyChallangeScript::collected = false;
}
