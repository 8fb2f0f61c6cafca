#pragma once
// The daily reward calendar's rules: the seven rewards, and what a stored weekday name means
// today. Pure values, read by the calendar panel and its tests.
#include <array>
#include <cstdint>
#include <string>

#include "economy/PlayerRewards.h"

namespace DailyRewards {

constexpr int dayCount = 7;

// Day index -> additions in order (unused entries have no key).
extern const std::array<std::array<PlayerRewards::Addition, 3>, dayCount> table;

// English weekday names as stored in "lastCollect"; weekday 0 = Sunday. Out-of-range numbers wrap.
const char* WeekdayName(int weekday);
const char* YesterdayName(int weekday);

enum class Check {
    CollectedToday,  // "lastCollect" names today
    Continue,        // it names yesterday: the streak goes on
    Restart,         // anything else, or nothing: back to day 0
};
Check CheckDay(const std::string& lastCollect, int todayWeekday);

// The day a stored "currentReward" shows: itself when it is a day of the calendar, else day 0.
int ShownDay(int32_t stored);

}  // namespace DailyRewards
