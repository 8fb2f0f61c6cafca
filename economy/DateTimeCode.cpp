#include "economy/DateTimeCode.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

namespace DateTimeCode {
namespace {

constexpr uint64_t localBit = uint64_t{1} << 63;
constexpr uint64_t kindShift = 62;
constexpr int64_t ticksCeiling = int64_t{1} << 62;
constexpr uint64_t ticksMask = (uint64_t{1} << 62) - 1;

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil, shifted).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 is day 0 of the formula; 0001-01-01 is day 306
}

struct Civil {
    int64_t y;
    int m;
    int d;
};

constexpr Civil CivilFromDays(int64_t days) {
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) * ticksPerDay == unixEpochTicks);
static_assert(DaysFromCivil(9999, 12, 31) * ticksPerDay + ticksPerDay - 1 == maxTicks);

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The UTC offset, in seconds east, that the current zone has at a UTC instant.
std::optional<long> OffsetAtUtc(int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - unixEpochTicks, ticksPerSecond));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::nullopt;
    return tm.tm_gmtoff;
}

// The UTC instant of a local wall-clock time. mktime decides what the zone's offset is at that
// reading: in a spring-forward gap it reads the time with the offset before the gap (02:30 that
// does not exist becomes 03:30), and in the repeated hour of autumn it picks one of the two.
std::optional<int64_t> LocalToUtcTicks(const LocalDateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    tm.tm_wday = -1;  // mktime leaves it alone on failure; -1 cannot come back from a success
    std::time_t secs = std::mktime(&tm);
    if (secs == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return std::nullopt;
    return static_cast<int64_t>(secs) * ticksPerSecond + unixEpochTicks + t.ticksOfSecond;
}

}  // namespace

bool IsValid(const LocalDateTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    return t.ticksOfSecond >= 0 && t.ticksOfSecond < ticksPerSecond;
}

int64_t WallTicks(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * ticksPerDay + t.hour * ticksPerHour +
           t.minute * ticksPerMinute + t.second * ticksPerSecond + t.ticksOfSecond;
}

std::optional<LocalDateTime> FromWallTicks(int64_t ticks) {
    if (ticks < 0 || ticks > maxTicks) return std::nullopt;
    const int64_t days = ticks / ticksPerDay;
    int64_t rest = ticks % ticksPerDay;
    const Civil c = CivilFromDays(days);
    LocalDateTime t;
    t.year = static_cast<int>(c.y);
    t.month = c.m;
    t.day = c.d;
    t.hour = static_cast<int>(rest / ticksPerHour);
    rest %= ticksPerHour;
    t.minute = static_cast<int>(rest / ticksPerMinute);
    rest %= ticksPerMinute;
    t.second = static_cast<int>(rest / ticksPerSecond);
    t.ticksOfSecond = rest % ticksPerSecond;
    t.weekday = static_cast<int>((days + 1) % 7);
    return t;
}

std::optional<std::string> EncodeLocal(const LocalDateTime& t) {
    if (!IsValid(t)) return std::nullopt;
    std::optional<int64_t> utc = LocalToUtcTicks(t);
    if (!utc) return std::nullopt;
    return EncodeInstant(*utc);
}

std::optional<std::string> EncodeInstant(int64_t utcTicks) {
    // Decoding reads the top day of the range as the day before the epoch; nothing below that.
    if (utcTicks < -ticksPerDay || utcTicks > ticksCeiling - ticksPerDay) return std::nullopt;
    int64_t ticks = utcTicks;
    // Just after 0001-01-01 00:00 local in a zone east of UTC the instant lies before the epoch of
    // the count; such an instant is kept by wrapping it into the top of the 62-bit range.
    if (ticks < 0) ticks += ticksCeiling;
    if (ticks < 0 || static_cast<uint64_t>(ticks) > ticksMask) return std::nullopt;
    const uint64_t bits = localBit | static_cast<uint64_t>(ticks);
    return std::to_string(static_cast<int64_t>(bits));
}

DecodeResult Decode(const std::string& text) {
    DecodeResult r;
    int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        r.error = "\"" + text + "\" is outside the signed 64-bit range";
        return r;
    }
    if (ec != std::errc() || end != last) {
        r.error = "\"" + text + "\" is not a decimal integer";
        return r;
    }

    const uint64_t bits = static_cast<uint64_t>(value);
    int64_t ticks = static_cast<int64_t>(bits & ticksMask);
    if (bits & localBit) {
        r.kind = Kind::Local;
        if (ticks > ticksCeiling - ticksPerDay) ticks -= ticksCeiling;
        r.utcTicks = ticks;
        std::optional<long> offset = OffsetAtUtc(ticks);
        if (!offset) {
            r.error = "no local time for the instant of \"" + text + "\"";
            return r;
        }
        ticks += static_cast<int64_t>(*offset) * ticksPerSecond;
    } else {
        r.kind = static_cast<Kind>(bits >> kindShift);
    }
    r.time = FromWallTicks(ticks);
    if (!r.time) {
        r.utcTicks.reset();
        r.error = "\"" + text + "\" decodes to a date outside the years 1 to 9999";
    }
    return r;
}

namespace {

struct StartedClock {
    int64_t startUtcTicks = 0;
    double elapsedAtStart = 0;
    std::function<double()> elapsedSeconds;
};
std::optional<StartedClock>& Started() {
    static std::optional<StartedClock> clock;
    return clock;
}

int64_t SystemUtcTicks() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return FloorDiv(ns, 100) + unixEpochTicks;
}

}  // namespace

int64_t NowUtcTicks() {
    if (const auto& c = Started()) {
        const double elapsed = std::max(0.0, c->elapsedSeconds() - c->elapsedAtStart);
        return c->startUtcTicks + static_cast<int64_t>(elapsed * ticksPerSecond);
    }
    return SystemUtcTicks();
}

LocalDateTime NowLocal() {
    const int64_t utcTicks = NowUtcTicks();
    const long offset = OffsetAtUtc(utcTicks).value_or(0);
    // A started clock that ran past the last representable instant stays there.
    return *FromWallTicks(
        std::clamp<int64_t>(utcTicks + static_cast<int64_t>(offset) * ticksPerSecond, 0, maxTicks));
}

bool StartClockAt(const LocalDateTime& start, std::function<double()> elapsedSeconds) {
    if (!IsValid(start) || !elapsedSeconds) return false;
    std::optional<int64_t> utc = LocalToUtcTicks(start);
    if (!utc) return false;
    const double now = elapsedSeconds();
    Started() = StartedClock{*utc, now, std::move(elapsedSeconds)};
    return true;
}

void UseSystemClock() {
    Started().reset();
}

std::optional<LocalDateTime> ParseLocal(const std::string& text) {
    // Digits at fixed places, separators between them.
    static constexpr char shape[] = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != sizeof shape - 1) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto num = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
    LocalDateTime t;
    t.year = num(0, 4);
    t.month = num(5, 2);
    t.day = num(8, 2);
    t.hour = num(11, 2);
    t.minute = num(14, 2);
    t.second = num(17, 2);
    if (!IsValid(t)) return std::nullopt;
    return FromWallTicks(WallTicks(t));  // fills in the weekday
}

TimeSpan Between(const LocalDateTime& from, const LocalDateTime& to) {
    return {WallTicks(to) - WallTicks(from)};
}

}  // namespace DateTimeCode
