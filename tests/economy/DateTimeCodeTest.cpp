/*
 * Checks the text form in which a local time is saved: a signed 64-bit decimal whose top two bits
 * give the kind and whose lower 62 bits count ticks from the start of year 1. The tests encode
 * wall-clock fields, decode the text under the same or another time zone, and compare the results
 * through one printed form. The process-wide time zone is an input to most of them, so they set it
 * before encoding or decoding. Further tests cover the calendar arithmetic, time spans, the
 * replaceable clock and the parser for written dates.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>

#include "economy/DateTimeCode.h"
#include "support/ZoneGuard.h"

using namespace DateTimeCode;

namespace {

// Goes through the tick count and back because the seven fields alone leave the weekday unset, and
// Show prints it. The result is dereferenced unchecked, so the arguments must name a real date.
LocalDateTime At(int y, int mo, int d, int h, int mi, int s, int64_t sub = 0) {
    LocalDateTime t{y, mo, d, h, mi, s, sub};
    return *FromWallTicks(WallTicks(t));  // fills in the weekday
}

// Bit 63 marks a local time and makes the signed number negative.
constexpr uint64_t kLocalBit = uint64_t{1} << 63;
// 2^62 has two roles here: as a flag bit it marks a UTC value, and as a modulus it is added to
// negative tick counts so that they fit the lower 62 bits.
constexpr int64_t kCeiling = int64_t{1} << 62;

// Builds a local code straight from UTC ticks without EncodeLocal, so a test can also give Decode
// counts that no valid local time would produce. LocalCode(0) is "-9223372036854775808".
std::string LocalCode(int64_t utcTicks) {
    return std::to_string(static_cast<int64_t>(kLocalBit | uint64_t(utcTicks)));
}

// Includes the weekday and the ticks within the second, so comparing two of these strings compares
// all fields and a failure prints readable dates.
std::string Show(const LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%07lld wd%d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, static_cast<long long>(t.ticksOfSecond), t.weekday);
    return buf;
}

TEST(DateTimeCode, NoonOnNewYear2024InAUtcPlusOneZone) {
    ZoneGuard zone("Europe/Paris");
    const LocalDateTime noon = At(2024, 1, 1, 12, 0, 0);
    // 2024-01-01 11:00 UTC is 638397036000000000 ticks; with bit 63 set the text is negative.
    const std::string code = EncodeLocal(noon).value();
    // 638397036000000000 - 9223372036854775808 = -8584975000854775808.
    EXPECT_EQ(code, "-8584975000854775808");

    DecodeResult back = Decode(code);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.kind, Kind::Local);
    EXPECT_EQ(Show(*back.time), Show(noon));
    EXPECT_EQ(back.time->weekday, 1);  // a Monday

    // A fixed-rule zone of the same offset writes the same instant.
    ZoneGuard::Set("CET-1");
    // POSIX zone rules count hours west of UTC, so CET-1 is one hour ahead. The text depends on
    // the instant alone, not on which zone description produced it.
    EXPECT_EQ(EncodeLocal(noon).value(), code);
}

TEST(DateTimeCode, DecodingInAnotherZoneShiftsByTheOffsetDifference) {
    std::string winter, summer;
    {
        // Both codes are written under Paris rules: noon is 11:00 UTC in winter at +1, but 10:00
        // UTC in summer at +2.
        ZoneGuard zone("Europe/Paris");
        winter = EncodeLocal(At(2024, 1, 1, 12, 0, 0)).value();
        summer = EncodeLocal(At(2024, 7, 1, 12, 0, 0)).value();  // +2 in force then
    }
    struct Case {
        const char* zone;
        LocalDateTime winter, summer;
    };
    // Each row is those two instants on another clock. Kolkata at +5:30 turns 11:00 and 10:00 UTC
    // into 16:30 and 15:30.
    const Case cases[] = {
        {"UTC", At(2024, 1, 1, 11, 0, 0), At(2024, 7, 1, 10, 0, 0)},
        {"America/New_York", At(2024, 1, 1, 6, 0, 0), At(2024, 7, 1, 6, 0, 0)},  // -5 then -4
        {"Asia/Kolkata", At(2024, 1, 1, 16, 30, 0), At(2024, 7, 1, 15, 30, 0)},
        {"Pacific/Kiritimati", At(2024, 1, 2, 1, 0, 0), At(2024, 7, 2, 0, 0, 0)},  // +14: next day
        {"Europe/Paris", At(2024, 1, 1, 12, 0, 0), At(2024, 7, 1, 12, 0, 0)},
    };
    for (const Case& c : cases) {
        ZoneGuard zone(c.zone);
        DecodeResult w = Decode(winter), s = Decode(summer);
        ASSERT_TRUE(w && s) << c.zone << ": " << w.error << s.error;
        EXPECT_EQ(Show(*w.time), Show(c.winter)) << c.zone;
        EXPECT_EQ(Show(*s.time), Show(c.summer)) << c.zone;
    }
}

TEST(DateTimeCode, RoundTripsLocalTimesAcrossTheWholeRange) {
    // A fixed rule keeps the changes at 02:00 local, so skipping that hour avoids the one hour a
    // year that does not exist on the wall clock.
    ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // The fixed seed makes a failing draw repeat on the next run.
    std::mt19937_64 rng(42);
    for (int i = 0; i < 2000; ++i) {
        // The draw stops a day short of the maximum and is then moved up by a day, so it stays in
        // range but misses the first day of year 1, where a zone east of UTC gives negative UTC
        // counts. Those have their own test below.
        const int64_t ticks = static_cast<int64_t>(rng() % static_cast<uint64_t>(maxTicks - ticksPerDay));
        LocalDateTime t = *FromWallTicks(ticks + ticksPerDay);
        // In autumn the same hour occurs twice, when 03:00 falls back to 02:00, and a code read
        // back could not tell the two apart.
        if (t.hour == 2) continue;
        const std::string code = EncodeLocal(t).value();
        ASSERT_EQ(code[0], '-') << Show(t);
        DecodeResult back = Decode(code);
        ASSERT_TRUE(back) << Show(t) << ": " << back.error;
        ASSERT_EQ(Show(*back.time), Show(t));
    }
}

// 02:30 does not exist in Paris on this date. Taken at the earlier offset of +1 it is 01:30 UTC,
// and at that instant +2 is in force, so it reads back as 03:30 and not as the time that went in.
TEST(DateTimeCode, SpringGapTimeIsReadWithTheOffsetBeforeTheGap) {
    ZoneGuard zone("Europe/Paris");
    DecodeResult r = Decode(EncodeLocal(At(2024, 3, 31, 2, 30, 0)).value());
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Show(*r.time), Show(At(2024, 3, 31, 3, 30, 0)));
}

TEST(DateTimeCode, InstantsBeforeYearOneWrapBelowTwoToThe62) {
    ZoneGuard zone("CET-1");
    // 00:30 local on the first day is 23:30 UTC of the day before the count starts.
    const LocalDateTime early = At(1, 1, 1, 0, 30, 0, 5'000'000);
    // 30 minutes and half a second, less the one-hour offset, leaves 29 minutes 59.5 seconds
    // before the count starts.
    const int64_t utc = 30 * ticksPerMinute + 5'000'000 - ticksPerHour;
    ASSERT_LT(utc, 0);
    EXPECT_EQ(EncodeLocal(early).value(), LocalCode(utc + kCeiling));
    DecodeResult back = Decode(LocalCode(utc + kCeiling));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(Show(*back.time), Show(early));

    // Only the last day below 2^62 stands for negative counts; just under it is a huge count.
    ZoneGuard::Set("<+14>-14");
    // Ten hours below 2^62 stands for -10 hours; at +14 that is 04:00 on the first day.
    DecodeResult wrapped = Decode(LocalCode(kCeiling - 10 * ticksPerHour));
    ASSERT_TRUE(wrapped) << wrapped.error;
    EXPECT_EQ(Show(*wrapped.time), Show(At(1, 1, 1, 4, 0, 0)));
    // Exactly one day below is already outside the wrapping window, so it is read as a positive
    // count far past year 9999 and refused.
    EXPECT_FALSE(Decode(LocalCode(kCeiling - ticksPerDay)));
}

TEST(DateTimeCode, ValuesWithBit63ClearAreTakenAsTheyStand) {
    ZoneGuard zone("America/New_York");  // must not move them
    const int64_t ticks = WallTicks(At(2024, 1, 1, 11, 0, 0));
    DecodeResult plain = Decode(std::to_string(ticks));
    ASSERT_TRUE(plain) << plain.error;
    EXPECT_EQ(plain.kind, Kind::Unspecified);
    EXPECT_EQ(Show(*plain.time), Show(At(2024, 1, 1, 11, 0, 0)));

    // The largest tick count is below 2^62, so setting that bit changes the kind and leaves the
    // count intact. The hour stays 11:00 although New York time is in force.
    DecodeResult utc = Decode(std::to_string(ticks | kCeiling));
    ASSERT_TRUE(utc) << utc.error;
    EXPECT_EQ(utc.kind, Kind::Utc);
    EXPECT_EQ(Show(*utc.time), Show(At(2024, 1, 1, 11, 0, 0)));

    DecodeResult zero = Decode("0");
    ASSERT_TRUE(zero);
    EXPECT_EQ(Show(*zero.time), Show(At(1, 1, 1, 0, 0, 0)));
}

TEST(DateTimeCode, ReadErrorsAreReportedNotThrown) {
    ZoneGuard zone("CET-1");
    // The whole text must be one number: a valid start such as "12a" is not enough, and neither
    // are spaces around it. The last two entries lie one past each end of the signed 64-bit range.
    const std::string notNumbers[] = {"",
                                      "-",
                                      "abc",
                                      "12a",
                                      " 12",
                                      "12 ",
                                      "1.5",
                                      "0x10",
                                      "1e5",
                                      "+-1",
                                      "--1",
                                      "\xD9\xA1",
                                      "9223372036854775808",
                                      "-9223372036854775809"};
    for (const std::string& text : notNumbers) {
        DecodeResult r = Decode(text);
        EXPECT_FALSE(r) << '"' << text << '"';
        EXPECT_FALSE(r.error.empty()) << '"' << text << '"';
    }
    // Read one hour west of UTC.
    ZoneGuard::Set("<-01>1");
    // Two hours past the maximum are needed here: one hour is taken off for the zone, which would
    // bring a single extra hour back to the last valid tick.
    const std::string outOfRange[] = {
        // Bit 63 alone is 0001-01-01 00:00 UTC, which lies before year 1 on this clock.
        "-9223372036854775808",
        LocalCode(maxTicks + 2 * ticksPerHour),
        LocalCode(kCeiling - ticksPerDay),
        std::to_string(maxTicks + 1),
        std::to_string(int64_t{0x3fffffffffffffff}),
    };
    for (const std::string& text : outOfRange) {
        DecodeResult r = Decode(text);
        EXPECT_FALSE(r) << text << " -> " << (r.time ? Show(*r.time) : "");
        EXPECT_FALSE(r.error.empty()) << text;
    }
    // 9999-12-31 23:30 UTC is already year 10000 at +1, and fine at -1.
    EXPECT_TRUE(Decode(LocalCode(WallTicks(At(9999, 12, 31, 23, 30, 0)))));
    ZoneGuard::Set("CET-1");
    EXPECT_FALSE(Decode(LocalCode(WallTicks(At(9999, 12, 31, 23, 30, 0)))));
    // At offset zero both ends of the range decode, including the bit-63-only code refused above.
    ZoneGuard::Set("UTC");
    ASSERT_TRUE(Decode("-9223372036854775808"));
    DecodeResult last = Decode(LocalCode(maxTicks));
    ASSERT_TRUE(last) << last.error;
    EXPECT_EQ(Show(*last.time), Show(At(9999, 12, 31, 23, 59, 59, 9'999'999)));
}

TEST(DateTimeCode, EncodeRefusesFieldsThatAreNoDate) {
    ZoneGuard zone("UTC");
    // Each row breaks a single field. The last two sit just outside the allowed ticks of a second,
    // which run from 0 to ticksPerSecond - 1.
    const LocalDateTime bad[] = {
        {2023, 2, 29, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},
        {0, 12, 31, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0},
        {2024, 1, 1, 0, 0, 0, -1},
        {2024, 1, 1, 0, 0, 0, ticksPerSecond},
    };
    for (const LocalDateTime& t : bad) EXPECT_FALSE(EncodeLocal(t)) << Show(t);
    EXPECT_TRUE(EncodeLocal({2024, 2, 29, 23, 59, 59, 9'999'999}));
    // 2000 is a leap year because it divides by 400; 1900, used in the next test, is not.
    EXPECT_TRUE(EncodeLocal({2000, 2, 29, 0, 0, 0, 0}));
}

TEST(DateTimeCode, CalendarFieldsAndWeekdays) {
    struct Case {
        LocalDateTime t;
        int weekday;
    };
    // Weekdays count from Sunday as 0. The row for 1 March 1900 comes out a day late if that year
    // is given a 29 February.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 1},      {{1970, 1, 1, 0, 0, 0, 0}, 4}, {{1900, 3, 1, 0, 0, 0, 0}, 4},
        {{2000, 2, 29, 0, 0, 0, 0}, 2},  {{2024, 1, 7, 0, 0, 0, 0}, 0}, {{2024, 12, 31, 23, 59, 59, 0}, 2},
        {{9999, 12, 31, 0, 0, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        const int64_t ticks = WallTicks(c.t);
        LocalDateTime back = FromWallTicks(ticks).value();
        EXPECT_EQ(back.weekday, c.weekday) << Show(c.t);
        // The table's times carry no computed weekday, so it is levelled here to let the
        // comparison cover the remaining fields.
        back.weekday = c.t.weekday;
        EXPECT_EQ(back, c.t) << Show(c.t);
    }
    EXPECT_EQ(WallTicks({1970, 1, 1, 0, 0, 0, 0}), unixEpochTicks);
    // Counts one tick outside either end give no value.
    EXPECT_FALSE(FromWallTicks(-1));
    EXPECT_FALSE(FromWallTicks(maxTicks + 1));
}

TEST(DateTimeCode, TimeSpansAreWallClockDifferences) {
    // 24 hours on the wall clock even though the night had only 23.
    EXPECT_EQ(Between(At(2024, 3, 30, 12, 0, 0), At(2024, 3, 31, 12, 0, 0)), TimeSpan::FromHours(24));
    EXPECT_EQ(At(2024, 1, 1, 0, 0, 0) - At(2023, 12, 31, 23, 59, 59), TimeSpan::FromSeconds(1));
    // Two days, since 29 February 2024 lies between.
    EXPECT_EQ((At(2024, 3, 1, 0, 0, 0) - At(2024, 2, 28, 0, 0, 0)).Days(), 2);

    const TimeSpan left = TimeSpan::FromHours(24) - TimeSpan::FromSeconds(1);
    EXPECT_EQ(left.Hours(), 23);
    EXPECT_EQ(left.Minutes(), 59);
    EXPECT_EQ(left.Seconds(), 59);
    // Parts of a negative span each carry the sign and are cut toward zero: the extra tick makes
    // it just over nine seconds, yet Seconds gives -9, not -10.
    const TimeSpan past{-(5 * ticksPerHour + 3 * ticksPerMinute + 9 * ticksPerSecond + 1)};
    EXPECT_EQ(past.Hours(), -5);
    EXPECT_EQ(past.Minutes(), -3);
    EXPECT_EQ(past.Seconds(), -9);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalSeconds(), 90.0);
    // Hours is what remains after whole days: 25 hours are 1 day and 1 hour.
    EXPECT_EQ(TimeSpan::FromHours(25).Hours(), 1);
    EXPECT_EQ(TimeSpan::FromHours(25).Days(), 1);
}

TEST(DateTimeCode, NowIsTheLocalClockAndEncodes) {
    ZoneGuard zone("<+0530>-5:30");
    const std::time_t before = std::time(nullptr);
    const LocalDateTime now = NowLocal();
    const std::time_t after = std::time(nullptr);
    // 19800 seconds are the zone's 5 hours 30 minutes.
    const int64_t lo = (static_cast<int64_t>(before) + 19800) * ticksPerSecond + unixEpochTicks;
    // time() reads a coarse clock that can lag the precise one by a few milliseconds, so allow one
    // more second at the top.
    const int64_t hi = (static_cast<int64_t>(after) + 19800 + 2) * ticksPerSecond + unixEpochTicks;
    EXPECT_GE(WallTicks(now), lo);
    EXPECT_LT(WallTicks(now), hi);
    std::tm tm{};
    std::time_t t = before;
    localtime_r(&t, &tm);
    // If the second changed between the two readings, midnight may have passed too, so the weekday
    // is compared only when they agree.
    if (before == after) {
        EXPECT_EQ(now.weekday, tm.tm_wday);
    }

    DecodeResult back = Decode(EncodeLocal(now).value());
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(Show(*back.time), Show(now));
}

TEST(DateTimeCode, StartedClockRunsOnFromItsStartAcrossMidnight) {
    ZoneGuard zone("Europe/Paris");
    double elapsed = 100;  // the source need not start at 0
    // Only the change in the source counts: from 100 to 145.5 is 45.5 seconds, which takes
    // 23:59:30 to 00:00:15.5 on the next day.
    ASSERT_TRUE(StartClockAt(At(2026, 3, 2, 23, 59, 30), [&elapsed] { return elapsed; }));
    EXPECT_EQ(Show(NowLocal()), Show(At(2026, 3, 2, 23, 59, 30)));
    elapsed += 45.5;
    const LocalDateTime later = NowLocal();
    // The started clock outlives the test and its source refers to the local variable elapsed, so
    // it is replaced before that variable goes away.
    UseSystemClock();
    EXPECT_EQ(Show(later), Show(At(2026, 3, 3, 0, 0, 15, ticksPerSecond / 2)));
    EXPECT_EQ(later.weekday, 2);  // Monday became Tuesday

    EXPECT_FALSE(StartClockAt(LocalDateTime{2026, 2, 29, 0, 0, 0}, [] { return 0.0; }));
}

TEST(DateTimeCode, ParseLocalTakesOnlyTheExactShape) {
    EXPECT_EQ(Show(ParseLocal("2024-02-29T08:05:09").value()), Show(At(2024, 2, 29, 8, 5, 9)));
    // Some entries break the shape, by missing seconds, a trailing Z or a letter among the digits;
    // others have the shape but name no real date or time.
    for (const char* bad :
         {"2023-02-29T08:05:09", "2024-02-29T08:05", "2024-02-29T08:05:09Z", "2024-13-01T00:00:00",
          "0000-01-01T00:00:00", "2024-01-01T00:60:00", "", "2024-01-01T0a:00:00"})
        EXPECT_FALSE(ParseLocal(bad)) << bad;
}

}  // namespace
