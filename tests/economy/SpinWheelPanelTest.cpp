#include <gtest/gtest.h>

#include <string>

#include "economy/DateTimeCode.h"
#include "economy/SaveKeys.h"
#include "economy/ShopPanelScript.h"
#include "economy/SpinWheel.h"
#include "economy/SpiningWheelPinScript.h"
#include "economy/WheelPrizes.h"
#include "frontend/UIControl.h"
#include "services/Ads.h"
#include "support/MatchScene.h"

namespace {

using namespace SaveKeys;

DateTimeCode::LocalDateTime At(int day, int hour, int minute = 0, int second = 0) {
    return *DateTimeCode::FromWallTicks(DateTimeCode::WallTicks({2026, 3, day, hour, minute, second}));
}

// The wheel panel of the real main menu (a later menu of the run, the calendar behind it).
class WheelTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        UIControl::alreadyStarted = true;
        DateTimeCode::StartClockAt(At(3, 12), [this] { return engine->time.unscaledTime; });
    }
    void Build() {
        engine->LoadScene("MainMenu");
        engine->ApplyPendingScene();
        Step();
        menu = UIControl::Instance;
        menu->ShowSpinMenu();
        Step();
        wheel = menu->spinMenu->GetInChildren<SpinWheel>().front();
    }
    void Open() {
        wheel->wholeMenuGO->SetActive(true);
        engine->Frame();
    }
    void SpinLastSpunHoursAgo(int hours) {
        settings->SetString(lastSpinTime, *DateTimeCode::EncodeLocal(At(3, 12 - hours)));
    }
    bool Shown(const char* name) const {
        eng::Object* o = engine->Find(name);
        return o && o->activeInHierarchy();
    }
    bool Interactable(const char* name) const {
        return engine->Find(name)->Get<eng::UIButton>()->interactable;
    }
    std::string TimerText() const { return wheel->spinTimer->text; }
    // Runs until the prize shows (at most 20 s).
    void RunToPrize() {
        for (int i = 0; i < 20 * 60 && !Shown("Claim"); ++i) engine->Frame();
    }
    int Coins() const { return settings->GetInt(coins); }
    UIControl* menu = nullptr;
    SpinWheel* wheel = nullptr;
};

}  // namespace

TEST_F(WheelTest, FreeSpinRestartsTheClockAndPaysTheSectorUnderThePointer) {
    settings->SetInt(coins, 1000);
    Build();
    EXPECT_EQ(TimerText(), "SPIN");
    EXPECT_TRUE(Interactable("StartSpinning"));
    EXPECT_FALSE(Shown("PayToSpin"));
    EXPECT_FALSE(Shown("WatchVideoToSpin"));

    wheel->StartSpinning();
    EXPECT_TRUE(settings->HasKey(lastSpinTime));
    EXPECT_EQ(TimerText(), "23:59:59");
    EXPECT_FALSE(Shown("StartSpinning"));
    RunToPrize();
    ASSERT_TRUE(Shown("Claim"));
    // Exactly on a sector; its prize is what was stored.
    const float angle = wheel->object().localRotation();
    EXPECT_EQ(std::fmod(angle, 36.0f), 0.0f);
    const int sector = WheelPrizes::SectorUnderPointer(angle, 10);
    const WheelPrizes::Prize& p = WheelPrizes::table[static_cast<size_t>(sector)];
    int32_t want = 1000;
    for (auto& a : p.adds)
        if (a.key && std::string(a.key) == coins) want += a.amount;
    EXPECT_EQ(Coins(), want);
    EXPECT_EQ(settings->PendingCount(), 0u);  // flushed before it shows
    EXPECT_EQ(settings->GetInt(spinPrizePending), spinSettled);
    EXPECT_FALSE(Interactable("StartSpinning"));  // shown, inert until tomorrow
    EXPECT_TRUE(Logged("SPIN DONE SOUND " + std::to_string(sector)));

    // Claim resets the panel: counting down, pay control back.
    wheel->Claim();
    engine->Frame();
    EXPECT_FALSE(Shown("Claim"));
    EXPECT_TRUE(Shown("PayToSpin"));
    EXPECT_FALSE(Interactable("StartSpinning"));
    EXPECT_NE(TimerText(), "SPIN");
}

// After Claim the wheel stays where it came to rest (the reset draws the next spin's start, but does
// not snap the wheel to it), and the next spin turns on from there, never backwards, to the very
// sector it stored as owed when it started.
TEST_F(WheelTest, AfterClaimTheWheelRestsAndTheNextSpinEndsOnTheSectorItOwes) {
    settings->SetInt(coins, 5000);
    Build();
    for (int spin = 0; spin < 4; ++spin) {
        SCOPED_TRACE(spin);
        if (spin == 0)
            wheel->StartSpinning();
        else
            wheel->PayToSpin();
        const int owed = settings->GetInt(spinPrizePending);
        float last = wheel->object().localRotation(), turned = 0;
        for (int i = 0; i < 20 * 60 && !Shown("Claim"); ++i) {
            engine->Frame();
            const float now = wheel->object().localRotation();
            float step = WheelPrizes::Normalized(last - now);
            if (step > 180) step -= 360;
            EXPECT_GE(step, -1e-3f) << "turned back at frame " << i;
            turned += step;
            last = now;
        }
        ASSERT_TRUE(Shown("Claim"));
        EXPECT_GT(turned, 720);
        const float rest = wheel->object().localRotation();
        EXPECT_EQ(WheelPrizes::SectorUnderPointer(rest, 10), owed);
        EXPECT_TRUE(Logged("SPIN DONE SOUND " + std::to_string(owed)));
        wheel->Claim();
        engine->Frame();
        EXPECT_EQ(wheel->object().localRotation(), rest);
    }
}

// The ways to pay for a spin between free spins.
TEST_F(WheelTest, PaidVideoAndShortSpins) {
    const struct {
        const char* what;
        int32_t coinsHeld;
        bool videoReady;
        bool byVideo;
        bool spins;
        int32_t coinsAfterStart;
        bool popup;
    } cases[] = {
        {"400 coins pay", 400, false, false, true, 0, false},
        {"399 coins are short", 399, false, false, false, 399, true},
        {"a damaged negative balance is short", -5, false, false, false, -5, true},
        {"a ready video spins", 0, true, true, true, 0, false},
        {"no video ready: nothing", 0, false, true, false, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings = std::make_unique<eng::Settings>("");
        engine->SetSettings(settings.get());
        host.calls.clear();
        settings->SetInt(coins, c.coinsHeld);
        SpinLastSpunHoursAgo(2);
        const std::string clock = settings->GetString(lastSpinTime);
        Ads::IHaveWW = c.videoReady;
        Build();
        EXPECT_TRUE(Shown("PayToSpin"));
        EXPECT_EQ(Shown("WatchVideoToSpin"), c.videoReady);
        EXPECT_FALSE(Interactable("StartSpinning"));
        if (c.byVideo) {
            wheel->WatchVideoToSpin();
            EXPECT_FALSE(Shown("WatchVideoToSpin"));
            EXPECT_EQ(host.Count("ShowVideo"), c.videoReady ? 1u : 0u);
            if (c.videoReady) wheel->SpinAfterVideo();  // the host reports the video watched
        } else {
            wheel->PayToSpin();
        }
        EXPECT_EQ(menu->noEnoughCoins->activeSelf(), c.popup);
        EXPECT_EQ(Coins(), c.coinsAfterStart);
        EXPECT_EQ(!Shown("StartSpinning"), c.spins);
        if (c.spins) {
            RunToPrize();
            EXPECT_TRUE(Shown("Claim"));
        }
        EXPECT_EQ(settings->GetString(lastSpinTime), clock);  // paid spins leave the clock alone
    }
}

// While the paid choices are offered, the video's button follows the video: one that comes after
// the panel opened is offered, one whose refresh goes unanswered (it has gone) is taken off, and
// none comes back while the wheel turns.
TEST_F(WheelTest, TheVideoSpinButtonFollowsAVideoThatComesOrGoesWhileOffered) {
    SpinLastSpunHoursAgo(2);
    Build();
    ASSERT_TRUE(Shown("PayToSpin"));
    EXPECT_FALSE(Shown("WatchVideoToSpin"));
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    EXPECT_TRUE(Shown("WatchVideoToSpin"));
    Ads::HaveWW();
    StepSeconds(Ads::kAnswerWaitSeconds + 0.1);
    EXPECT_FALSE(Shown("WatchVideoToSpin"));
    settings->SetInt(coins, 400);
    wheel->PayToSpin();
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    EXPECT_FALSE(Shown("WatchVideoToSpin"));
}

// The coins-short card the wheel opens (the shop, its other opener, is closed) offers its video as
// the video stands, not as the card was left, and follows it while the card shows.
TEST_F(WheelTest, TheCoinsShortCardItOpensFollowsTheVideo) {
    SpinLastSpunHoursAgo(2);
    settings->SetInt(coins, 100);
    Build();
    eng::Object* card = menu->noEnoughCoins.get();
    eng::Object* video = menu->shopPanel->Get<ShopPanelScript>()->watchVideoButtonNEC.get();
    ASSERT_TRUE(card && video);
    video->SetActive(true);  // left so by an opening when a video was ready, gone since
    wheel->PayToSpin();
    Step();
    ASSERT_TRUE(card->activeSelf());
    EXPECT_FALSE(video->activeSelf());
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    EXPECT_TRUE(video->activeSelf());
    Ads::HaveWW();
    StepSeconds(Ads::kAnswerWaitSeconds + 0.1);
    EXPECT_FALSE(video->activeSelf());
    // Closed and opened again with a video ready: offered at once; its video is the menu's, whose
    // placement pays with the shop closed.
    menu->HideNoEnoughCoins();
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    wheel->PayToSpin();
    Step();
    ASSERT_TRUE(video->activeSelf());
    host.calls.clear();
    Tap("WatchVideo");
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(HostArgs("ShowVideo"), std::vector<std::string>{"Coins"});
}

// A spin's prize is paid exactly once, whatever stops the spin.
TEST_F(WheelTest, SpinInFlightIsPaidOnceAfterAKillOrAClose) {
    TempDir dir;
    settings = std::make_unique<eng::Settings>(dir / "s.db");
    engine->SetSettings(settings.get());
    settings->SetInt(coins, 500);
    SpinLastSpunHoursAgo(1);
    Build();
    wheel->PayToSpin();
    engine->Frames(60);
    {
        // What a kill now leaves on disk: the cost, and the sector still owed.
        eng::Settings disk(dir / "s.db");
        EXPECT_EQ(disk.GetInt(coins), 100);
        const int owed = disk.GetInt(spinPrizePending, spinSettled);
        ASSERT_TRUE(WheelPrizes::PrizeFor(owed));
        // The next start pays it, once.
        engine->SetSettings(&disk);
        SpinWheel::SettleInterruptedSpin();
        SpinWheel::SettleInterruptedSpin();
        EXPECT_EQ(eng::Settings(dir / "s.db").GetInt(spinPrizePending), spinSettled);
        const int32_t paid = disk.GetInt(coins) - 100 + disk.GetInt(usedFreeHealth) +
                             disk.GetInt(usedFreeShield) + disk.GetInt(usedFreeFreeze);
        EXPECT_GT(paid, 0);
        engine->SetSettings(settings.get());
    }
    // In this run the back key closes the panel mid-spin: the prize is paid then, not lost.
    const int32_t before = Coins();
    wheel->wholeMenuGO->SetActive(false);
    EXPECT_EQ(settings->GetInt(spinPrizePending), spinSettled);
    EXPECT_EQ(settings->PendingCount(), 0u);
    const int32_t items = settings->GetInt(usedFreeHealth) + settings->GetInt(usedFreeShield) +
                          settings->GetInt(usedFreeFreeze);
    EXPECT_TRUE(Coins() > before || items > 0);
    // Opening again starts afresh; nothing more is paid.
    const int32_t afterClose = Coins();
    Open();
    engine->Frames(30 * 60);
    EXPECT_EQ(Coins(), afterClose);
    EXPECT_FALSE(Shown("Claim"));
}

TEST_F(WheelTest, CountdownAndClockSetBack) {
    SpinLastSpunHoursAgo(0);
    Build();
    EXPECT_FALSE(Interactable("StartSpinning"));
    engine->Frames(3);
    EXPECT_EQ(TimerText().substr(0, 5), "23:59");
    // The last free spin stored two hours ahead of the clock (the clock was set back): no free
    // spin, and no countdown longer than a day.
    settings->SetString(lastSpinTime, *DateTimeCode::EncodeLocal(At(3, 14)));
    wheel->Claim();
    engine->Frame();
    EXPECT_FALSE(Interactable("StartSpinning"));
    EXPECT_EQ(TimerText().substr(0, 2), "23");
}

TEST(SpinningWheelPin, LeavingTheSamePegTwiceTicksOnce) {
    SpiningWheelPinScript pin;
    pin.OnPegContactExit("Peg3");
    pin.OnPegContactExit("Peg3");
    EXPECT_EQ(pin.collName, "Peg3");
    pin.OnPegContactExit("Peg2");
    EXPECT_EQ(pin.collName, "Peg2");
}
