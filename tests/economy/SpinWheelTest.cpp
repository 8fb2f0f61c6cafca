// The free-spin clock: the 24-hour check, the countdown text and unreadable stored times.
#include <gtest/gtest.h>

#include "economy/DateTimeCode.h"
#include "economy/SaveKeys.h"
#include "economy/SpinWheel.h"
#include "support/EngineFixture.h"
#include "support/ZoneGuard.h"

namespace {

using DateTimeCode::LocalDateTime;
using DateTimeCode::TimeSpan;

class SpinClockTest : public EngineTest {
protected:
    const LocalDateTime now{2026, 6, 10, 12, 0, 0};
    double elapsed = 0;
    void SetUp() override {
        EngineTest::SetUp();
        DateTimeCode::StartClockAt(now, [this] { return elapsed; });
    }
    // Stores a free spin made that long before now.
    void SpunAgo(TimeSpan ago) {
        auto when = DateTimeCode::FromWallTicks(DateTimeCode::WallTicks(now) - ago.ticks);
        settings->SetString(SaveKeys::lastSpinTime, *DateTimeCode::EncodeLocal(*when));
    }
    static TimeSpan HMS(int h, int m, int s) {
        return {(h * 3600LL + m * 60 + s) * DateTimeCode::ticksPerSecond};
    }
};

}  // namespace

TEST_F(SpinClockTest, AFreeSpinIsDueOnlyAfterMoreThanADay) {
    EXPECT_TRUE(SpinWheel::InitSpinValues());  // never spun
    struct Case {
        TimeSpan ago;
        bool due;
        const char* text;  // the countdown's next text
    };
    const Case cases[] = {
        {HMS(0, 0, 0), false, "23:59:59"},    {HMS(18, 56, 50), false, "05:03:09"},
        {HMS(23, 59, 58), false, "00:00:01"}, {HMS(23, 59, 59), false, "00:00:00"},
        {HMS(24, 0, 0), false, "SPIN"},  // the text says due at 24 hours, the check wants more
        {HMS(24, 0, 1), true, "SPIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SpunAgo(c.ago);
        SpinWheel::canSpin = false;
        EXPECT_EQ(SpinWheel::InitSpinValues(), c.due);
        EXPECT_EQ(SpinWheel::SpinTimerTick(), c.text);
        EXPECT_EQ(SpinWheel::canSpin, std::string(c.text) == "SPIN");
    }
}

// The menu's label and the wheel's both tick: they read the same clock, so they agree and each
// runs at one second per second.
TEST_F(SpinClockTest, EveryTickReadsTheClockSoTwoLabelsAgree) {
    SpinWheel::SetLastSpinTime();
    EXPECT_FALSE(SpinWheel::canSpin);
    EXPECT_TRUE(settings->HasKey(SaveKeys::lastSpinTime));
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:59");
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:59");  // a second caller in the same second
    elapsed = 1.5;
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:58");
    elapsed = 3600;
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "22:59:59");
    EXPECT_FALSE(SpinWheel::InitSpinValues());
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "22:59:59");
    elapsed = 24 * 3600;
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "SPIN");
    EXPECT_TRUE(SpinWheel::canSpin);
}

TEST_F(SpinClockTest, AStoredTimeThatDoesNotDecodeMeansNoSpinStoredAndIsLoggedOnce) {
    for (const char* bad : {"yesterday", "-1", "99999999999999999999", "5000000000000000000"}) {
        SCOPED_TRACE(bad);
        settings->SetString(SaveKeys::lastSpinTime, bad);
        eng::Log::ClearHistory();
        EXPECT_TRUE(SpinWheel::InitSpinValues());
        EXPECT_TRUE(SpinWheel::InitSpinValues());
        int lines = 0;
        for (auto& l : eng::Log::History()) lines += l.find("lastSpinTime") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
}

// A last spin ahead of the clock (set back, or run ahead when the spin was stored) counts as a
// spin made now: no free spin, a day to wait, and a countdown that runs from the moment it was seen
// instead of standing at 23:59:59 until the clock reaches the stored time.
TEST_F(SpinClockTest, ALastSpinAheadOfTheClockIsStoredAsNowAndTheCountdownRuns) {
    const std::string nowCode = *DateTimeCode::EncodeLocal(now);
    for (TimeSpan ahead : {HMS(0, 0, 1), HMS(5, 0, 0), HMS(4 * 365 * 24, 0, 0)}) {
        SCOPED_TRACE(ahead.ticks);
        elapsed = 0;
        SpunAgo(TimeSpan{-ahead.ticks});
        EXPECT_FALSE(SpinWheel::InitSpinValues());
        EXPECT_EQ(settings->GetString(SaveKeys::lastSpinTime), nowCode);
        EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:59");
        elapsed = 2;
        EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:57");
    }
    // The clock set back an hour while the countdown shows: it starts again from there.
    elapsed = 0;
    SpinWheel::SetLastSpinTime();
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:59");
    auto earlier = DateTimeCode::FromWallTicks(DateTimeCode::WallTicks(now) - DateTimeCode::ticksPerHour);
    DateTimeCode::StartClockAt(*earlier, [this] { return elapsed; });
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:59");
    EXPECT_EQ(settings->GetString(SaveKeys::lastSpinTime), *DateTimeCode::EncodeLocal(*earlier));
    elapsed = 10;
    EXPECT_EQ(SpinWheel::SpinTimerTick(), "23:59:49");
    EXPECT_FALSE(SpinWheel::InitSpinValues());
}

// The wait counts real time, also across the night a clock goes back (Berlin, 2026-10-25: at 03:00
// summer time it shows 02:00 again). The wall clock would make a day across it 25 hours, start the
// wait over when the hour repeats, or store a spin of the second 02:30 as the first one.
TEST_F(SpinClockTest, TheWaitCountsRealTimeAcrossTheNightAClockGoesBack) {
    ZoneGuard zone("Europe/Berlin");
    constexpr double h = 3600;
    struct Case {
        const char* what;
        double spunAt, readAt;  // hours after 12:00 summer time the day before
        bool due;
        const char* text;
    };
    const Case cases[] = {
        {"a day of real time across the change is 23 hours on the wall", 0, 24 + 1 / h, true, "SPIN"},
        {"spun at 02:30 summer time, read forty minutes later at 02:10", 14.5, 15 + 10 / 60.0, false,
         "23:19:59"},
        {"spun at the second 02:30, read a minute later", 15.5, 15.5 + 1 / 60.0, false, "23:58:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        elapsed = 0;
        ASSERT_TRUE(DateTimeCode::StartClockAt({2026, 10, 24, 12, 0, 0}, [this] { return elapsed; }));
        elapsed = c.spunAt * h;
        SpinWheel::SetLastSpinTime();
        const std::string stored = settings->GetString(SaveKeys::lastSpinTime);
        elapsed = c.readAt * h;
        SpinWheel::canSpin = false;
        EXPECT_EQ(SpinWheel::InitSpinValues(), c.due);
        EXPECT_EQ(SpinWheel::SpinTimerTick(), c.text);
        EXPECT_EQ(settings->GetString(SaveKeys::lastSpinTime), stored);  // not started over
    }
}
