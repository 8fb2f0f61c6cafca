#pragma once
// Local date-time values and the 64-bit text code in which "lastSpinTime" keeps one.
//
// The code is a signed 64-bit decimal. Bit 63 set marks a local time whose bits 61..0 hold the
// UTC instant as 100-ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian); decoding turns the
// instant back into local time with the offset in force then, so a device that changed zone sees
// the same instant on its new clock. Values with bit 63 clear carry a plain tick count.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace DateTimeCode {

constexpr int64_t ticksPerSecond = 10'000'000;
constexpr int64_t ticksPerMinute = 60 * ticksPerSecond;
constexpr int64_t ticksPerHour = 60 * ticksPerMinute;
constexpr int64_t ticksPerDay = 24 * ticksPerHour;
// 9999-12-31 23:59:59.9999999, the last representable instant.
constexpr int64_t maxTicks = 3'155'378'975'999'999'999;
// Ticks at 1970-01-01 00:00:00, where time_t counts from.
constexpr int64_t unixEpochTicks = 621'355'968'000'000'000;

// A wall-clock date and time. The weekday is filled in by everything that returns a value; inputs
// ignore it.
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t ticksOfSecond = 0;  // 0..9999999
    int weekday = 1;            // 0 = Sunday .. 6 = Saturday; 0001-01-01 was a Monday

    bool operator==(const LocalDateTime&) const = default;
};

// A signed length of time in ticks; the components truncate towards zero, so a negative span has
// negative components.
struct TimeSpan {
    int64_t ticks = 0;

    static TimeSpan FromSeconds(int64_t s) { return {s * ticksPerSecond}; }
    static TimeSpan FromHours(int64_t h) { return {h * ticksPerHour}; }
    int64_t Days() const { return ticks / ticksPerDay; }
    int Hours() const { return static_cast<int>(ticks / ticksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / ticksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / ticksPerSecond % 60); }
    double TotalSeconds() const { return static_cast<double>(ticks) / ticksPerSecond; }

    TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    TimeSpan& operator+=(TimeSpan o) {
        ticks += o.ticks;
        return *this;
    }
    auto operator<=>(const TimeSpan&) const = default;
};

enum class Kind { Unspecified = 0, Utc = 1, Local = 2 };

struct DecodeResult {
    std::optional<LocalDateTime> time;  // empty on a read error
    // For a local time, the instant it was written at, as UTC ticks (see NowUtcTicks).
    std::optional<int64_t> utcTicks;
    Kind kind = Kind::Unspecified;
    std::string error;  // why the read failed; empty on success

    explicit operator bool() const { return time.has_value(); }
};

// Whether the fields name a real date and time in years 1..9999 (weekday not checked).
bool IsValid(const LocalDateTime& t);
// Ticks of the wall-clock reading since 0001-01-01 00:00:00, zone ignored. Requires IsValid.
int64_t WallTicks(const LocalDateTime& t);
// The wall-clock reading of a tick count; nullopt outside 0..maxTicks.
std::optional<LocalDateTime> FromWallTicks(int64_t ticks);

// Encodes a local time of the current zone; nullopt when the fields are not a valid date and time.
std::optional<std::string> EncodeLocal(const LocalDateTime& t);
// Encodes the local time at a UTC instant (ticks as NowUtcTicks gives them). Unlike EncodeLocal it
// keeps the instant itself, also in the hour that a clock going back shows twice. Nullopt outside
// the range of the code.
std::optional<std::string> EncodeInstant(int64_t utcTicks);
// Decodes a stored text; never throws, a malformed or out-of-range value is reported in the result.
DecodeResult Decode(const std::string& text);

// The game's clock: the local date and time now. Everything that needs the date reads it here. It
// is the system clock unless a run started it at a chosen time (StartClockAt).
LocalDateTime NowLocal();
// The same clock as a UTC instant, in ticks since 0001-01-01 00:00:00 UTC. Lengths of time are
// measured on it: a daylight-saving change neither stretches nor repeats them.
int64_t NowUtcTicks();

// Makes NowLocal start at a local time and run on by the seconds that elapsedSeconds reports
// (counted from 0 at this call's moment of reading), so a scripted run sees the same dates each
// time. The instant runs on, so a daylight-saving change during the run shows as it would on a
// wall clock. False, and the clock left as it was, when the time is not a valid local time.
bool StartClockAt(const LocalDateTime& start, std::function<double()> elapsedSeconds);
// Back to the system clock.
void UseSystemClock();

// Reads "YYYY-MM-DDTHH:MM:SS" (exactly that shape, a real date and time); nullopt otherwise.
std::optional<LocalDateTime> ParseLocal(const std::string& text);

// Wall-clock difference to - from, as the clock on the wall shows it: a daylight-saving change
// in between is not counted.
TimeSpan Between(const LocalDateTime& from, const LocalDateTime& to);
inline TimeSpan operator-(const LocalDateTime& to, const LocalDateTime& from) {
    return Between(from, to);
}

}  // namespace DateTimeCode
