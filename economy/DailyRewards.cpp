/*
 * Keeps the seven-day reward table and the stateless rules that turn a stored weekday name into a
 * streak decision and a stored index into a valid day.
 */
#include "economy/DailyRewards.h"

#include "economy/SaveKeys.h"

namespace DailyRewards {

using namespace SaveKeys;

const std::array<std::array<PlayerRewards::Addition, 3>, dayCount> table = {{
    {{{coins, 150}}},
    {{{usedFreeHealth, 2}}},
    {{{usedFreeShield, 1}, {usedFreeHealth, 1}}},
    {{{usedFreeShield, 1}, {coins, 100}, {usedFreeFreeze, 1}}},
    {{{usedFreeFreeze, 1}, {coins, 200}, {usedFreeFreeze, 1}}},
    {{{usedFreeShield, 1}, {coins, 300}, {usedFreeHealth, 1}}},
    {{{usedFreeShield, 2}, {coins, 500}, {usedFreeHealth, 2}}},
}};

const char* WeekdayName(int weekday) {
    // In C++, % keeps the sign: Sunday's yesterday arrives as -1, and (-1 + 7) % 7 = 6 gives
    // Saturday.
    return weekdayNames[static_cast<size_t>(((weekday % 7) + 7) % 7)];
}

const char* YesterdayName(int weekday) {
    return WeekdayName(weekday - 1);
}

Check CheckDay(const std::string& lastCollect, int todayWeekday) {
    if (lastCollect == WeekdayName(todayWeekday)) return Check::CollectedToday;
    if (lastCollect == YesterdayName(todayWeekday)) return Check::Continue;
    return Check::Restart;
}

int ShownDay(int32_t stored) {
    // A stored 7 is already past the last index, 6, so it shows day 0.
    return stored >= 0 && stored < dayCount ? stored : 0;
}

}  // namespace DailyRewards
