#include "economy/ClassWideValues.h"

#include "economy/DateTimeCode.h"

void economy::ResetClassWideValues() {
    DateTimeCode::UseSystemClock();
}
