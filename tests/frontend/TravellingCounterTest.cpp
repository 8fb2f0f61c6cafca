// A shown counter that travels to the value the game wrote: it waits for the award's icons, counts
// within its time, never shows past the written value, takes a second award on the way, and shows
// the final value at once when it leaves the screen.
#include <string>
#include <vector>

#include "frontend/TravellingCounter.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {

class CounterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene("Counter", [this](eng::Engine& e) {
            eng::Object* canvas = e.CreateObject("Canvas");
            canvas->Add<eng::Canvas>();
            pill = e.CreateObject("Pill", canvas);
            pill->Add<eng::UIRect>()->Anchor({0, 1}, {20, -20}, {200, 70});
            label = pill->Add<eng::UILabel>();
            label->text = "400";
            counter = pill->Add<TravellingCounter>();
            counter->accepts = {{"coins", nullptr, 25}};
            counter->arrived = [this](long long change) { arrivals.push_back(change); };
        });
        Frame();
    }
    void Frame() { engine->Frame(); }
    long long Shown() const { return std::stoll(label->Drawn()); }
    // Runs frames for that many seconds; each frame's shown value must lie between where the count
    // began and the written value.
    void RunChecked(double seconds, long long from) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Frame();
            const long long to = std::stoll(label->text);
            const long long lo = std::min(from, to), hi = std::max(from, to);
            ASSERT_GE(Shown(), lo) << "frame " << i;
            ASSERT_LE(Shown(), hi) << "frame " << i;
        }
    }
    // Seconds until the label shows its written value, checking every frame on the way.
    double SecondsToArrive(long long from, double limit = 3) {
        int frames = 0;
        long long last = Shown();
        while (label->shown || Shown() != std::stoll(label->text)) {
            Frame();
            ++frames;
            const long long to = std::stoll(label->text);
            EXPECT_TRUE(from <= to ? Shown() >= last && Shown() <= to : Shown() <= last && Shown() >= to)
                << "shown " << Shown() << " after " << last << " on the way to " << to;
            last = Shown();
            if (frames > limit * 60) break;
        }
        return frames / 60.0;
    }
    eng::Rect Source() const { return {600, 300, 100, 200}; }

    eng::Object* pill = nullptr;
    eng::UILabel* label = nullptr;
    TravellingCounter* counter = nullptr;
    std::vector<long long> arrivals;
};

}  // namespace

// An award waits for its icons, then counts to the written value within 0.4 to 0.8 s; a price
// (no icons) counts down at once. Each step stays between the old and the written value.
TEST_F(CounterTest, CountsToTheWrittenValueInItsTimeAndNeverPastIt) {
    const struct {
        const char* what;
        long long to;
        bool flies;
    } cases[] = {
        {"an award of 150 coins", 550, true},
        {"a price of 100", 300, false},
        {"an award of 1 coin", 401, true},
        {"a large award", 5400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        label->text = "400";
        counter->Settle();
        arrivals.clear();
        if (c.flies) {
            ASSERT_TRUE(TravellingCounter::Send("coins", Source(), static_cast<int>(c.to - 400)));
        }
        label->text = std::to_string(c.to);  // the game writes the stored value at once
        Frame();
        EXPECT_EQ(Shown(), 400);
        EXPECT_EQ(counter->flights().empty(), !c.flies);
        double waited = 0;
        if (c.flies) {
            // Nothing counts while the first icon is on its way.
            RunChecked(TravellingCounter::kFlightSeconds - 0.05, 400);
            EXPECT_EQ(Shown(), 400);
            waited = TravellingCounter::kFlightSeconds - 0.05;
        }
        const double counted =
            SecondsToArrive(400) + waited - (c.flies ? TravellingCounter::kFlightSeconds : 0);
        EXPECT_GE(counted, TravellingCounter::kMinCountSeconds - 0.1);
        EXPECT_LE(counted, TravellingCounter::kMaxCountSeconds + 0.05);
        EXPECT_EQ(label->Drawn(), label->text);
        EXPECT_FALSE(label->shown);
        EXPECT_EQ(arrivals, std::vector<long long>{c.to - 400});
        EXPECT_TRUE(counter->flights().empty());
    }
}

// A second award while the first travels adds to it: the count goes on to the new value without
// a step back, and the pill answers once, with both awards.
TEST_F(CounterTest, ASecondAwardOnTheWayAddsToTheFirst) {
    TravellingCounter::Send("coins", Source(), 150);
    label->text = "550";
    RunChecked(TravellingCounter::kFlightSeconds + 0.2, 400);  // counting now
    const long long midway = Shown();
    EXPECT_GT(midway, 400);
    EXPECT_LT(midway, 550);
    TravellingCounter::Send("coins", Source(), 200);
    label->text = "750";
    SecondsToArrive(midway);
    EXPECT_EQ(Shown(), 750);
    EXPECT_EQ(arrivals, std::vector<long long>{350});
}

// Leaving the screen mid-flight (a panel closes, the scene changes) shows the final value at once,
// and coming back shows it without counting again.
TEST_F(CounterTest, LeavingMidFlightShowsTheFinalValueAtOnce) {
    for (double leaveAfter : {0.2, TravellingCounter::kFlightSeconds + 0.2}) {
        SCOPED_TRACE(leaveAfter);
        counter->Settle();
        const long long from = std::stoll(label->text);
        TravellingCounter::Send("coins", Source(), 150);
        label->text = std::to_string(from + 150);
        RunChecked(leaveAfter, from);
        EXPECT_TRUE(counter->Travelling());
        pill->SetActive(false);
        EXPECT_EQ(label->Drawn(), label->text);
        EXPECT_FALSE(counter->Travelling());
        pill->SetActive(true);
        Frame();
        EXPECT_EQ(label->Drawn(), label->text);
        EXPECT_FALSE(counter->Travelling());
    }
}

// A delayed award (the calendar's, sent as its panel closes over the hidden counter) flies once
// the counter shows again, and the count waits for it; an award to a key no counter shows, or
// sent without a delay to a hidden one, flies nowhere and leaves the value as written.
TEST_F(CounterTest, ADelayedAwardWaitsForItsCounterToShowAgain) {
    pill->SetActive(false);
    EXPECT_FALSE(TravellingCounter::Send("coins", Source(), 150));
    EXPECT_FALSE(TravellingCounter::Send("score", Source(), 150));
    EXPECT_TRUE(TravellingCounter::Send("coins", Source(), 150, 0.3f));
    label->text = "550";
    Frame();
    pill->SetActive(true);
    Frame();
    EXPECT_EQ(Shown(), 400);  // shown again, and waiting for the icons still to leave
    RunChecked(0.3 + TravellingCounter::kFlightSeconds - 0.05, 400);
    EXPECT_FALSE(counter->flights().empty());
    EXPECT_EQ(Shown(), 400);
    SecondsToArrive(400);
    EXPECT_EQ(Shown(), 550);
}

// A card's total (the game-over card's "+80" coins) counts up from "+0" each time the card opens,
// keeping its plus sign on the way.
TEST_F(CounterTest, ACardsTotalCountsUpFromZeroEachTimeItOpens) {
    counter->fromZeroOnShow = true;
    label->text = "+80";
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        pill->SetActive(false);
        pill->SetActive(true);
        Frame();
        EXPECT_EQ(label->Drawn(), "+0");
        std::vector<std::string> seen;
        for (int i = 0; i < 60 && label->shown; ++i) {
            seen.push_back(label->Drawn());
            Frame();
        }
        EXPECT_EQ(label->Drawn(), "+80");
        EXPECT_GT(seen.size(), 10u);
        for (const std::string& s : seen) {
            ASSERT_EQ(s[0], '+') << s;
            EXPECT_LE(std::stoll(s.substr(1)), 80);
        }
    }
}
