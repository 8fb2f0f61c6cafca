#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/DailyChallangeScript.h"
#include "economy/DateTimeCode.h"
#include "economy/SaveKeys.h"
#include "scenes/RewardPanels.h"
#include "scenes/Theme.h"
#include "support/EngineFixture.h"

namespace {

using namespace SaveKeys;

// 2026-03-01 is a Sunday; day d of that week has weekday d.
DateTimeCode::LocalDateTime March(int day, int hour = 10) {
    return *DateTimeCode::FromWallTicks(DateTimeCode::WallTicks({2026, 3, day, hour, 0, 0}));
}

class DailyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene("Menu", [this](eng::Engine& e) {
            panel = BuildDailyRewardPanel(e, theme::MakeCanvas(e, "MenuCanvas"));
        });
    }
    void OpenOn(const DateTimeCode::LocalDateTime& today) {
        DateTimeCode::StartClockAt(today, [this] { return engine->time.unscaledTime; });
        DailyChallangeScript::collected = false;  // a new run of the app
        panel->object().SetActive(true);
        engine->Frame();
    }
    bool Shown() const { return panel->object().activeSelf(); }
    int Checkmarks() const {
        int n = 0;
        for (auto& c : panel->checkmarks) n += c->activeSelf();
        return n;
    }
    std::optional<int> GreenDay() const {
        for (size_t i = 0; i < panel->dayDisplays.size(); ++i)
            if (panel->dayDisplays[i]->color == panel->todayColor) return static_cast<int>(i);
        return std::nullopt;
    }
    struct Held {
        int coins, heals, shields, freezes;
        bool operator==(const Held&) const = default;
    };
    Held Stored() const {
        return {settings->GetInt(coins), settings->GetInt(usedFreeHealth), settings->GetInt(usedFreeShield),
                settings->GetInt(usedFreeFreeze)};
    }
    DailyChallangeScript* panel = nullptr;
};

}  // namespace

// One row per (stored weekday, stored day, today): what the panel shows and what collecting adds.
TEST_F(DailyTest, DayLogicOverStoredWeekdayDayIndexAndToday) {
    struct Case {
        const char* what;
        std::optional<std::string> last;
        std::optional<int> day;
        int today;  // day of March 2026; 2 = Monday
        bool shown;
        int green, ticks;
        Held adds;
        int nextDay;
    };
    const Case cases[] = {
        {"fresh installation", {}, {}, 3, true, 0, 0, {150, 0, 0, 0}, 1},
        {"next day continues", "Monday", 1, 3, true, 1, 1, {0, 2, 0, 0}, 2},
        {"day 2", "Monday", 2, 3, true, 2, 2, {0, 1, 1, 0}, 3},
        {"day 3", "Monday", 3, 3, true, 3, 3, {100, 0, 1, 1}, 4},
        {"day 4: two freezes", "Monday", 4, 3, true, 4, 4, {200, 0, 0, 2}, 5},
        {"day 5", "Monday", 5, 3, true, 5, 5, {300, 1, 1, 0}, 6},
        {"last day", "Monday", 6, 3, true, 6, 6, {500, 2, 2, 0}, 7},
        {"after the last day it wraps", "Monday", 7, 3, true, 0, 0, {150, 0, 0, 0}, 1},
        {"a missed day restarts", "Sunday", 4, 3, true, 0, 0, {150, 0, 0, 0}, 1},
        {"Saturday to Sunday wraps the week", "Saturday", 2, 8, true, 2, 2, {0, 1, 1, 0}, 3},
        {"same weekday is already collected", "Tuesday", 2, 3, false, -1, 0, {0, 0, 0, 0}, 2},
        {"a garbage weekday restarts", "tuesday", 3, 3, true, 0, 0, {150, 0, 0, 0}, 1},
        {"an empty weekday restarts", "", 3, 3, true, 0, 0, {150, 0, 0, 0}, 1},
        {"a negative day shows day 0", "Monday", -4, 3, true, 0, 0, {150, 0, 0, 0}, 1},
        {"a huge day shows day 0", "Monday", 2147483647, 3, true, 0, 0, {150, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings = std::make_unique<eng::Settings>("");
        engine->SetSettings(settings.get());
        if (c.last) settings->SetString(lastCollect, *c.last);
        if (c.day) settings->SetInt(currentReward, *c.day);
        OpenOn(March(c.today));
        ASSERT_EQ(Shown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(GreenDay(), c.green);
            EXPECT_EQ(Checkmarks(), c.ticks);
            panel->CollectReward();
        }
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Stored(), c.adds);
        EXPECT_EQ(settings->GetInt(currentReward), c.nextDay);
        if (c.shown) {
            EXPECT_EQ(settings->GetString(lastCollect), weekdayNames[(c.today - 1) % 7]);
        }
    }
}

TEST_F(DailyTest, FirstCheckKeepsYesterdayAndCollectingAsksTheHostOnce) {
    TempDir dir;
    settings = std::make_unique<eng::Settings>(dir / "s.db");
    engine->SetSettings(settings.get());
    OpenOn(March(3));  // a Tuesday on a fresh installation
    EXPECT_EQ(eng::Settings(dir / "s.db").GetString(lastCollect), "Monday");  // flushed by the check
    EXPECT_EQ(host.Count("ShowStartInterstital"), 1u);
    panel->CollectReward();
    // Collected is durable at once: a quit right after it keeps the reward and the day.
    {
        eng::Settings reread(dir / "s.db");
        EXPECT_EQ(reread.GetInt(coins), 150);
        EXPECT_EQ(reread.GetInt(currentReward), 1);
        EXPECT_EQ(reread.GetString(lastCollect), "Tuesday");
    }
    EXPECT_EQ(host.Count("SetDailyRewardNotif"), 1u);
    EXPECT_EQ(host.Count("ShowBanner"), 1u);
    EXPECT_TRUE(panel->collectEffect->activeSelf());

    // A second collection in the same run (the back key) only closes.
    panel->CollectReward();
    EXPECT_EQ(settings->GetInt(coins), 150);
    EXPECT_EQ(settings->GetInt(currentReward), 1);
    EXPECT_EQ(host.Count("SetDailyRewardNotif"), 1u);
    EXPECT_EQ(host.Count("ShowBanner"), 2u);
    EXPECT_EQ(host.calls.back().arg, "DOWN");
}

// Runs of the app on successive dates: the streak follows weekday names, not dates.
TEST_F(DailyTest, StreakAcrossRunsFollowsWeekdayNames) {
    const struct {
        int day;
        bool shown;
        int green;
    } runs[] = {
        {2, true, 0},    // Monday: day 0
        {3, true, 1},    // Tuesday: day 1
        {5, true, 0},    // Thursday, Wednesday missed: day 0 again
        {12, false, 0},  // the next Thursday reads as the same day
        {20, true, 1},   // Friday eight days later continues the streak
    };
    for (auto& r : runs) {
        SCOPED_TRACE(r.day);
        OpenOn(March(r.day));
        ASSERT_EQ(Shown(), r.shown);
        if (r.shown) {
            EXPECT_EQ(GreenDay(), r.green);
            panel->CollectReward();
        }
    }
    EXPECT_EQ(settings->GetInt(coins), 150 + 150);
    EXPECT_EQ(settings->GetInt(usedFreeHealth), 2 + 2);
}

// A clock set back by up to a day never hands out a second reward on one real day.
TEST_F(DailyTest, ClockSetBackGivesNothingUntilItCatchesUp) {
    settings->SetString(lastCollect, "Monday");
    settings->SetInt(currentReward, 1);
    OpenOn(March(3, 10));  // Tuesday 10:00: collect day 1
    panel->CollectReward();
    const std::string collectedAt = settings->GetString(lastCollectTime);
    for (auto back : {March(2, 11), March(3, 9)}) {  // Monday, Tuesday earlier
        OpenOn(back);
        EXPECT_FALSE(Shown());
    }
    EXPECT_EQ(settings->GetString(lastCollectTime), collectedAt);
    EXPECT_EQ(settings->GetInt(usedFreeHealth), 2);
    OpenOn(March(4, 8));  // Wednesday: the streak goes on
    EXPECT_TRUE(Shown());
    EXPECT_EQ(GreenDay(), 2);
}

// A collection stored more than a day ahead of the clock (it ran ahead, say to 2030, when the
// reward was taken) would shut the calendar until then: it is rewritten to now, and the weekday
// names decide as usual.
TEST_F(DailyTest, ACollectionStoredMoreThanADayAheadIsRewrittenToNow) {
    const DateTimeCode::LocalDateTime today = March(3, 10);  // Tuesday
    const struct {
        DateTimeCode::LocalDateTime at;
        const char* name;
        bool shown;
        int green;
    } cases[] = {
        {March(4, 9), "Wednesday", false, 0},  // 23 hours ahead: the guard holds
        {March(4, 12), "Wednesday", true, 0},  // 26 hours ahead: a new start at day 0
        {March(10, 9), "Tuesday", false, 0},   // a week ahead on today's name: closed, but rewritten
        {*DateTimeCode::FromWallTicks(DateTimeCode::WallTicks({2030, 3, 4, 10, 0, 0})), "Monday", true,
         3},  // a Monday years ahead: the streak goes on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->object().SetActive(false);
        const std::string storedAt = *DateTimeCode::EncodeLocal(c.at);
        settings->SetString(lastCollect, c.name);
        settings->SetString(lastCollectTime, storedAt);
        settings->SetInt(currentReward, 3);
        OpenOn(today);
        ASSERT_EQ(Shown(), c.shown);
        const bool withinADay = DateTimeCode::Between(today, c.at) <= DateTimeCode::TimeSpan::FromHours(24);
        EXPECT_EQ(settings->GetString(lastCollectTime),
                  withinADay ? storedAt : *DateTimeCode::EncodeLocal(today));
        if (!c.shown) continue;
        EXPECT_EQ(GreenDay(), c.green);
        panel->CollectReward();
        EXPECT_EQ(settings->GetString(lastCollect), "Tuesday");
        panel->object().SetActive(true);  // opened again the same day
        engine->Frame();
        EXPECT_FALSE(Shown());
    }
}
