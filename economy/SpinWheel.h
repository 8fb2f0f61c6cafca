#pragma once
// The prize wheel's free-spin clock: one free spin every 24 hours, counted from the start of the
// last free spin. The clock and its countdown text are class-wide, so the menu's countdown label
// works while the wheel panel is closed.
#include <string>

#include "economy/DateTimeCode.h"
#include "platform/Object.h"

class SpinWheel : public eng::Component {
public:
    // ---- The free-spin clock (class-wide, for the whole run) ----
    static inline bool canSpin = false;
    static inline DateTimeCode::LocalDateTime oldSpinTime;
    static inline DateTimeCode::TimeSpan timeDiferenceSinceLastSpin;
    static inline DateTimeCode::TimeSpan oneSecond = DateTimeCode::TimeSpan::FromSeconds(1);
    static inline DateTimeCode::TimeSpan oneDay = DateTimeCode::TimeSpan::FromHours(24);
    static inline DateTimeCode::TimeSpan tmpSpan;
    static inline std::string timer;

    // Whether a free spin is due: no spin stored, or more than 24 hours since the last one. Re-reads
    // the elapsed time from the stored "lastSpinTime". A stored value that does not decode counts as
    // no spin stored; one from the future counts as a spin made just now.
    static bool InitSpinValues();
    // The countdown text "hh:mm:ss" of the time left, advancing the elapsed time by one second per
    // call; the translated "SPIN" once 24 hours are reached.
    static std::string SpinTimerTick();
    // Restarts the 24-hour clock from now (a free spin starts).
    static void SetLastSpinTime();
};
