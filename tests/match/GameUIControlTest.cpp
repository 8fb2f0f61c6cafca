// The match controller in the real match scene: set-up, score and coins, game over, pause and
// the back key, replay and home, the two-player timer, the sound switch and the power-up buttons.
#include <cmath>
#include <functional>

#include "duel/BowControl.h"
#include "economy/SaveKeys.h"
#include "frontend/TravellingCounter.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "support/MatchScene.h"

using eng::Settings;

namespace {

class GameUIControlTest : public MatchSceneTest {};

}  // namespace

TEST_F(GameUIControlTest, FreshMatchesResetAndEverySecondOneOpensWithAnInterstitialRevivesKeepTheMatch) {
    struct Start {
        bool revive;
        bool interstitial;
    };
    // The count runs over the whole run of the game and a revive neither counts nor shows one.
    const Start starts[] = {{false, false}, {false, true}, {true, false}, {false, false}, {false, true}};
    for (const Start& s : starts) {
        GameUIControl::isContinue = s.revive;
        GameUIControl::didContinue = s.revive;
        GameUIControl::score = 7;
        GameUIControl::legHitsInSession = GameUIControl::stomachHitsInSession =
            GameUIControl::headshotsInSession = 3;
        size_t before = host.Count("ShowInterstitial");
        size_t events = HostCalls("callFlurry", "ShowInterstitial***2Replay");
        GameUIControl* ui = LoadMatch();
        ASSERT_TRUE(ui);
        EXPECT_EQ(host.Count("ShowInterstitial") - before, s.interstitial ? 1u : 0u) << s.revive;
        EXPECT_EQ(HostCalls("callFlurry", "ShowInterstitial***2Replay") - events, s.interstitial ? 1u : 0u);
        int kept = s.revive ? 7 : 0, keptHits = s.revive ? 3 : 0;
        EXPECT_EQ(GameUIControl::score, kept);
        EXPECT_EQ(Text(ui->scoreDisplay), std::to_string(kept));
        EXPECT_EQ(GameUIControl::legHitsInSession, keptHits);
        EXPECT_EQ(GameUIControl::stomachHitsInSession, keptHits);
        EXPECT_EQ(GameUIControl::headshotsInSession, keptHits);
        EXPECT_EQ(GameUIControl::didContinue, s.revive);
    }
}

TEST_F(GameUIControlTest, SetUpShowsTheMatchPanelAndReadsTheStoredValues) {
    settings->SetInt(SaveKeys::coins, 250);
    settings->SetInt(SaveKeys::usedFreeShield, 3);
    settings->SetInt(SaveKeys::usedFreeFreeze, 1);
    settings->SetInt(SaveKeys::soundOn, 1);
    engine->time.timeScale = 0;
    GameUIControl::pause = true;
    GameUIControl* ui = LoadMatch();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(Shown(ui->gameMenu));
    for (auto* hidden : {&ui->gameOverMenu, &ui->exitMenu, &ui->pauseMenu, &ui->multiplayerGameOverMenu,
                         &ui->multiplayerGameMenu, &ui->pauseMenuMultiplayer, &ui->GameOverMenuRewInt,
                         &ui->healEffect, &ui->tutororialMenu, &ui->tutorialDots})
        EXPECT_FALSE(Shown(*hidden));
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_FALSE(GameUIControl::pause);
    EXPECT_EQ(ui->coins, 250);
    EXPECT_EQ(Text(ui->coinDisplay), "250");
    EXPECT_TRUE(Shown(ui->freeShield));
    EXPECT_EQ(Text(ui->freeShieldDisplay), "3");
    EXPECT_FALSE(Shown(ui->freeHealth));
    EXPECT_TRUE(Shown(ui->freeFreeze));
    EXPECT_EQ(Text(ui->freeFreezeDisplay), "1");
    EXPECT_EQ(ui->soundIndicatorImage->picture, ui->soundOffSprite);
    EXPECT_EQ(Text(ui->gameOverMenuTitle), "GAME OVER");
    // The walls stand on the screen edges.
    eng::Camera* cam = engine->mainCamera();
    ASSERT_TRUE(cam);
    // The play field's edges: the whole screen less the HUD's bar along the top.
    float T = cam->ScreenToWorldPoint({1280, 720 * ui->playFieldTop, 0}).y;
    float L = cam->ScreenToWorldPoint({0, 0, 0}).x;
    EXPECT_LT(ui->playFieldTop, 1);
    EXPECT_NEAR(ui->topWall->position().y, T, 1e-4);
    EXPECT_NEAR(ui->botWall->position().y, -T, 1e-4);
    EXPECT_NEAR(ui->leftWall->position().x, L, 1e-4);
    EXPECT_NEAR(ui->rightWall->position().x, -L, 1e-4);
    // Both kinds of ad are asked for: by the ads' poll, which starts with the run's first scene
    // (this one here), and by the controller, which finds the flags still clear.
    EXPECT_EQ(HostCalls("HaveRewInt", ""), 2u);
    EXPECT_EQ(HostCalls("HaveWW", ""), 2u);
}

TEST_F(GameUIControlTest, KillsGiveOnePointAndTwentyCoinsStoredOnlyLaterTwoPlayerKillsScoreTheLeftPlayer) {
    GameUIControl* ui = LoadMatch();
    ui->ice->SetActive(true);
    for (int i = 0; i < 3; ++i) EnemyControl::OnDeath.Invoke();
    EXPECT_EQ(GameUIControl::score, 3);
    EXPECT_EQ(Text(ui->scoreDisplay), "3");
    EXPECT_EQ(ui->coins, 460);
    EXPECT_EQ(Text(ui->coinDisplay), "460");
    EXPECT_FALSE(ui->ice->activeSelf());
    EXPECT_FALSE(settings->HasKey(SaveKeys::coins));

    GameUIControl::isMultiplayer = true;
    ui = LoadMatch();
    EXPECT_TRUE(Shown(ui->multiplayerGameMenu));
    EXPECT_FALSE(Shown(ui->gameMenu));
    int coins = ui->coins;
    EnemyControl::OnDeath.Invoke();
    EnemyControl::OnDeath.Invoke();
    PlayerControl::OnPlayerDeath.Invoke();
    EXPECT_EQ(ui->leftPlayerScore, 2);
    EXPECT_EQ(Text(ui->leftPlayerScoreDisplay), "2");
    EXPECT_EQ(ui->rightPlayerScore, 1);
    EXPECT_EQ(Text(ui->rightPlayerScoreDisplay), "1");
    EXPECT_EQ(GameUIControl::score, 0);
    EXPECT_EQ(ui->coins, coins);
    EXPECT_FALSE(Shown(ui->gameOverMenu));
}

TEST_F(GameUIControlTest, GameOverStoresTheBestOnlyWhenBeatenFlushesAndShowsThePlainPanel) {
    TempDir dir;
    struct Case {
        int stored, score, best;
    };
    for (Case c : {Case{5, 3, 5}, Case{5, 5, 5}, Case{5, 8, 8}}) {
        const std::string file = dir / (std::to_string(c.score) + ".db");
        {
            Settings seed(file);
            seed.SetInt(SaveKeys::bestScore, c.stored);
            seed.Flush();
        }
        auto store = std::make_unique<Settings>(file);
        engine->SetSettings(store.get());
        GameUIControl* ui = LoadMatch();
        for (int i = 0; i < c.score; ++i) EnemyControl::OnDeath.Invoke();
        size_t calls = host.calls.size();
        PlayerControl::OnPlayerDeath.Invoke();
        EXPECT_EQ(Text(ui->gameOverScoreDisplay), std::to_string(c.score));
        EXPECT_EQ(Text(ui->gameOverBestScoreDisplay), std::to_string(c.best));
        {
            Settings onDisk(file);  // what a crash right now would keep
            EXPECT_EQ(onDisk.GetInt(SaveKeys::bestScore), c.best) << c.score;
            EXPECT_EQ(onDisk.GetInt(SaveKeys::coins), 400 + 20 * c.score);
        }
        // No ad is ready: 0.12 s later the plain game-over panel, no revive, and the host is asked again.
        EXPECT_FALSE(Shown(ui->gameOverMenu));
        StepSeconds(0.15);
        EXPECT_TRUE(Shown(ui->gameOverMenu));
        EXPECT_FALSE(Shown(ui->GameOverMenuRewInt));
        EXPECT_FALSE(Shown(ui->watchVideoButton));
        EXPECT_EQ(Text(ui->gameOverMenuTitle), "GAME OVER");
        EXPECT_EQ(HostArgs("HaveRewInt", calls).size(), 2u);
        EXPECT_EQ(HostArgs("HaveWW", calls).size(), 2u);
        EXPECT_TRUE(
            Logged("CheckRewIntDelay   !  IHaveRewInt : False   IHaveWW : False  didContinue: False"));
        EXPECT_EQ(engine->time.timeScale, 1);  // the match runs on behind the panel
        Unload();
        engine->SetSettings(settings.get());
    }
}

TEST_F(GameUIControlTest, BackKeyOpensTheExitPanelAndASecondPressResumesNotOnGameOver) {
    GameUIControl* ui = LoadMatch();
    Back();
    EXPECT_TRUE(Shown(ui->exitMenu));
    EXPECT_EQ(engine->time.timeScale, 0);
    EXPECT_TRUE(GameUIControl::pause);
    Back();
    EXPECT_FALSE(Shown(ui->exitMenu));
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_TRUE(GameUIControl::pause);  // cleared a moment after resuming
    StepSeconds(0.3);
    EXPECT_FALSE(GameUIControl::pause);

    // Pause and resume by their buttons.
    Tap("PauseGame");
    EXPECT_TRUE(Shown(ui->pauseMenu));
    EXPECT_EQ(engine->time.timeScale, 0);
    Tap("ResumeGame");
    EXPECT_FALSE(Shown(ui->pauseMenu));
    EXPECT_EQ(engine->time.timeScale, 1);

    PlayerControl::OnPlayerDeath.Invoke();
    StepSeconds(0.2);
    ASSERT_TRUE(Shown(ui->gameOverMenu));
    Back();
    EXPECT_FALSE(Shown(ui->exitMenu));
    EXPECT_EQ(engine->time.timeScale, 1);
}

TEST_F(GameUIControlTest, ReplayAndHomeClearTheReviveFlagsLoadTheirScenesAndReportThem) {
    GameUIControl::isContinue = GameUIControl::didContinue = true;
    LoadMatch();
    Tap("PauseGame");
    long loads = engine->sceneLoads();
    Tap("Replay");
    EXPECT_EQ(engine->sceneLoads(), loads + 1);
    EXPECT_EQ(engine->sceneName(), "GameOnePlayer");
    EXPECT_FALSE(GameUIControl::isContinue || GameUIControl::didContinue || GameUIControl::pause);
    EXPECT_EQ(HostCalls("callFlurry", "Replay***SinglePlayer"), 1u);
    EXPECT_EQ(engine->time.timeScale, 1);

    GameUIControl::homeCunter = 3;
    Tap("PauseGame");

    Tap("GoHome");
    EXPECT_EQ(engine->sceneName(), "MainMenu");
    EXPECT_EQ(GameUIControl::homeCunter, 4);
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_EQ(HostCalls("ShowBanner", "DOWN"), 1u);
    EXPECT_EQ(HostCalls("callFlurry", "ShowInterstitial***GoHome"), 1u);
    // The rating prompt waits its second across the menu load, then asks once.
    StepSeconds(0.9);
    EXPECT_EQ(host.Count("RateOnBack"), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(host.Count("RateOnBack"), 1u);
    EXPECT_EQ(HostCalls("FlurryCall", "RateOnBack"), 1u);
    EXPECT_TRUE(engine->FindAll("DelayRate").empty());  // the waiter went with its call
}

TEST_F(GameUIControlTest, TheRatingPromptIsAskedOnceFromTheFourthWayHomeAndOnlyOverTheMenu) {
    auto goHome = [&] {
        LoadMatch();
        Tap("PauseGame");
        Tap("GoHome");
        ASSERT_EQ(engine->sceneName(), "MainMenu");
    };
    // A match started within the second after the fourth way home gets no prompt, then or later
    // in it; the next way home asks.
    GameUIControl::homeCunter = 3;
    goHome();
    StepSeconds(0.5);
    LoadMatch();
    StepSeconds(1);
    EXPECT_EQ(host.Count("RateOnBack"), 0u);
    EXPECT_FALSE(Ads::RateOnBackCalled);
    EXPECT_TRUE(engine->FindAll("DelayRate").empty());
    // The same when the match's load is asked for on the frame the second ends.
    goHome();
    Step(59);
    ASSERT_FALSE(engine->FindAll("DelayRate").empty());
    engine->LoadScene("GameOnePlayer");
    Step();
    EXPECT_TRUE(engine->FindAll("DelayRate").empty());
    EXPECT_EQ(host.Count("RateOnBack"), 0u);
    for (int home : {5, 6}) {
        goHome();
        StepSeconds(1.1);
        EXPECT_EQ(host.Count("RateOnBack"), 1u) << home;
    }
    EXPECT_EQ(HostCalls("FlurryCall", "RateOnBack"), 1u);
    EXPECT_TRUE(Ads::RateOnBackCalled);
    // The controller's own delayed call is made in a match: it never asks there.
    Ads::RateOnBackCalled = false;
    LoadMatch()->DelayRate();
    EXPECT_EQ(host.Count("RateOnBack"), 1u);
}

TEST_F(GameUIControlTest, TwoPlayerTimerCountsGameTimeDownToTheResultPanel) {
    GameUIControl::isMultiplayer = true;
    GameUIControl* ui = LoadMatch();
    EXPECT_EQ(Text(ui->timerDisplay), "3:00");
    StepSeconds(1.05);
    EXPECT_EQ(Text(ui->timerDisplay), "2:59");
    // Paused, the clock stands still.
    Tap("PauseGame");
    StepSeconds(3);
    EXPECT_EQ(Text(ui->timerDisplay), "2:59");
    Tap("ResumeGame");
    ui->leftPlayerScore = 1;
    ui->rightPlayerScore = 2;
    while (ui->timeLeft > 65) Step();
    EXPECT_EQ(Text(ui->timerDisplay), "1:05");
    while (ui->timeLeft > 9) Step();
    EXPECT_EQ(Text(ui->timerDisplay), "0:09");
    int guard = 0;
    while (!Shown(ui->multiplayerGameOverMenu) && ++guard < 60 * 15) Step();
    EXPECT_EQ(Text(ui->timerDisplay), "0:00");
    EXPECT_EQ(Text(ui->multiplayerLeftPlayerScore), "1");
    EXPECT_EQ(Text(ui->multiplayerRightPlayerScore), "2");
    EXPECT_EQ(engine->time.timeScale, 0);
    EXPECT_TRUE(GameUIControl::pause);
    StepSeconds(2);
    EXPECT_EQ(ui->timeLeft, 0);
    EXPECT_EQ(Text(ui->timerDisplay), "0:00");
    // The result stands: the back key neither opens the exit panel nor lets game time run.
    Back();
    EXPECT_FALSE(Shown(ui->exitMenu));
    EXPECT_EQ(engine->time.timeScale, 0);
    EXPECT_TRUE(GameUIControl::pause);
}

TEST_F(GameUIControlTest, TheThreeMinutesTakeOneHundredEightySecondsOfGameTime) {
    GameUIControl::isMultiplayer = true;
    GameUIControl* ui = LoadMatch();
    // The tutorial-free two-player match: count frames of 1/60 s until the result panel.
    int frames = 0;
    while (!Shown(ui->multiplayerGameOverMenu) && frames < 200 * 60) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 180 * 60, 2);
}

TEST_F(GameUIControlTest, SoundSwitchFlipsTheInvertedStoredValue) {
    GameUIControl* ui = LoadMatch();
    EXPECT_EQ(ui->soundIndicatorImage->picture, ui->soundOnSprite);
    Tap("ToggleMusic");
    EXPECT_EQ(settings->GetInt(SaveKeys::soundOn), 1);
    EXPECT_EQ(ui->soundIndicatorImage->picture, ui->soundOffSprite);
    EXPECT_EQ(settings->PendingCount(), 0u);
    Tap("ToggleMusic");
    EXPECT_EQ(settings->GetInt(SaveKeys::soundOn), 0);
    EXPECT_EQ(ui->soundIndicatorImage->picture, ui->soundOnSprite);
}

TEST_F(GameUIControlTest, PowerUpButtonsUseFreeCountsFirstThenBuyUnderTheRules) {
    struct Case {
        const char* name;
        const char* button;
        const char* freeKey;
        int free;
        int coins;
        bool running;  // the effect is already on
        bool applied;
        int freeLeft;
        int coinsLeft;
        const char* event;    // analytics value of a purchase, or ""
        const char* counter;  // the button's own achievement number
    };
    // Prices in the scene: health 60, shield 80, freeze 100.
    const Case cases[] = {
        {"free heal hides the badge", "BuyHealth", SaveKeys::usedFreeHealth, 1, 400, false, true, 0, 400, "",
         "22"},
        // A free use is refused while the effect runs, like a purchase, and keeps its count.
        {"free shield while on", "BuyShield", SaveKeys::usedFreeShield, 3, 400, true, false, 3, 400, "",
         "19"},
        {"free freeze while on", "BuyFreeze", SaveKeys::usedFreeFreeze, 2, 400, true, false, 2, 400, "",
         "21"},
        {"bought heal at full health", "BuyHealth", SaveKeys::usedFreeHealth, 0, 60, false, true, 0, 0,
         "Health", "22"},
        {"bought freeze to zero coins", "BuyFreeze", SaveKeys::usedFreeFreeze, 0, 100, false, true, 0, 0,
         "Freeze", "21"},
        {"bought shield", "BuyShield", SaveKeys::usedFreeShield, 0, 500, false, true, 0, 420, "Shield", "19"},
        {"too few coins", "BuyFreeze", SaveKeys::usedFreeFreeze, 0, 99, false, false, 0, 99, "", "21"},
        {"shield already on", "BuyShield", SaveKeys::usedFreeShield, 0, 400, true, false, 0, 400, "", "19"},
        {"freeze already on", "BuyFreeze", SaveKeys::usedFreeFreeze, 0, 400, true, false, 0, 400, "", "21"},
        // Stored counts below zero hold no free power-up: the tap is a purchase.
        {"negative free count", "BuyHealth", SaveKeys::usedFreeHealth, -1, 400, false, true, -1, 340,
         "Health", "22"},
        {"lowest stored count", "BuyShield", SaveKeys::usedFreeShield, INT32_MIN, 400, false, true, INT32_MIN,
         320, "Shield", "19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unload();
        settings->SetInt(SaveKeys::coins, c.coins);
        settings->SetInt(c.freeKey, c.free);
        EnemyControl::isFrozen = false;
        GameUIControl* ui = LoadMatch();
        // The tag under the button says "FREE" while a free use is held, else the price.
        eng::Object* tag = engine->Find(c.button)->FindChild("Price");
        auto tagIsFree = [&] {
            Step();
            const bool word = tag->FindChild("FreeLabel")->activeSelf();
            EXPECT_NE(word, tag->FindChild("PriceLabel")->activeSelf());
            EXPECT_NE(word, tag->FindChild("CoinIcon")->activeSelf());
            return word;
        };
        EXPECT_EQ(tagIsFree(), c.free > 0);
        PlayerControl* player = ui->player.get();
        ASSERT_TRUE(player);
        player->health = 50;
        eng::Object* effect = std::string(c.button) == "BuyShield" ? player->shield.get() : ui->ice.get();
        if (c.running) effect->SetActive(true);
        size_t from = host.calls.size();
        Tap(c.button);
        EXPECT_EQ(settings->GetInt(c.freeKey), c.freeLeft);
        EXPECT_EQ(ui->coins, c.coinsLeft);
        EXPECT_EQ(Text(ui->coinDisplay), std::to_string(c.coinsLeft));
        bool bought = *c.event != 0;
        EXPECT_EQ(settings->GetInt(SaveKeys::coins), c.coinsLeft);
        std::vector<std::string> events;
        for (auto& a : HostArgs("callFlurry", from))
            if (a.rfind("BoughtUpgade***", 0) == 0) events.push_back(a);
        EXPECT_EQ(events, bought ? std::vector<std::string>{std::string("BoughtUpgade***") + c.event}
                                 : std::vector<std::string>{});
        const std::string button = c.button;
        if (button == "BuyHealth") {
            EXPECT_EQ(player->health, c.applied ? 100 : 50);  // 50 + 80 is held at 100
            EXPECT_EQ(ui->healEffect->activeSelf(), c.applied);
        } else {
            EXPECT_EQ(effect->activeSelf(), c.applied || c.running);
        }
        if (button == "BuyFreeze") {
            EXPECT_EQ(EnemyControl::isFrozen, c.applied);
        }
        auto* badge = button == "BuyHealth"   ? &ui->freeHealth
                      : button == "BuyShield" ? &ui->freeShield
                                              : &ui->freeFreeze;
        auto* badgeLabel = button == "BuyHealth"   ? &ui->freeHealthDisplay
                           : button == "BuyShield" ? &ui->freeShieldDisplay
                                                   : &ui->freeFreezeDisplay;
        EXPECT_EQ(Shown(*badge), c.freeLeft > 0);
        if (c.free > 0) {
            EXPECT_EQ(Text(*badgeLabel), std::to_string(c.freeLeft));
        }
        // The achievement counters move whatever happened: the three used-items ones and its own.
        EXPECT_EQ(HostArgs("IncrementAch", from),
                  (std::vector<std::string>{"16_1", "17_1", "18_1", std::string(c.counter) + "_1"}));
        EXPECT_EQ(tagIsFree(), c.freeLeft > 0);
    }
}

TEST_F(GameUIControlTest, EachFreezeLastsItsFullTimeFromItsOwnStart) {
    settings->SetInt(SaveKeys::coins, 1000);
    GameUIControl::isTutorial = true;
    GameUIControl* ui = LoadMatch();
    Tap("BuyFreeze");
    StepSeconds(1.9);
    // A kill hides the ice while the freeze still holds, so a second one can be bought.
    EnemyControl::OnDeath.Invoke();
    Step();
    Tap("BuyFreeze");
    StepSeconds(3.8);
    EXPECT_TRUE(EnemyControl::isFrozen);
    EXPECT_TRUE(ui->ice->activeSelf());
    StepSeconds(0.3);
    EXPECT_FALSE(EnemyControl::isFrozen);
}

TEST_F(GameUIControlTest, ShieldAndFreezeEndOnTheirOwnClock) {
    settings->SetInt(SaveKeys::coins, 1000);
    // The tutorial keeps the enemy from shooting, so only the clocks of the two effects run.
    GameUIControl::isTutorial = true;
    GameUIControl* ui = LoadMatch();
    PlayerControl* player = ui->player.get();
    Tap("BuyShield");
    Tap("BuyFreeze");
    ASSERT_TRUE(player->shield->activeSelf());
    ASSERT_TRUE(ui->ice->activeSelf());
    StepSeconds(3.9);
    EXPECT_TRUE(EnemyControl::isFrozen);
    StepSeconds(0.2);
    EXPECT_FALSE(EnemyControl::isFrozen);
    EXPECT_FALSE(ui->ice->activeSelf());
    EXPECT_TRUE(player->shield->activeSelf());
    StepSeconds(2);
    EXPECT_FALSE(player->shield->activeSelf());
}

// A kill's coins fly from the fallen enemy to the coin counter; a card that opens while they are in
// the air (the pause card, the game over) is not crossed by them: they land at once, the counter
// under the card shows what was credited, and the match stores the coins it stores when they fly
// all the way.
TEST_F(GameUIControlTest, AKillsCoinsEndTheirFlightWhenACardOpensOverThemAndCreditTheSame) {
    const struct {
        const char* what;
        std::function<void(GameUIControl*)> open;
        eng::Ref<eng::Object> GameUIControl::*card;
    } cases[] = {
        {"no card", nullptr, nullptr},
        {"the pause card", [this](GameUIControl*) { Tap("PauseGame"); }, &GameUIControl::pauseMenu},
        {"the game over",
         [this](GameUIControl* ui) {
             PlayerControl::OnPlayerDeath.Invoke();
             for (int i = 0; i < 30 && !Shown(ui->gameOverMenu); ++i) Step();
         },
         &GameUIControl::gameOverMenu},
    };
    int32_t stored = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings->SetInt(SaveKeys::coins, 400);
        GameUIControl* ui = LoadMatch();
        TravellingCounter* counter = nullptr;
        for (TravellingCounter* t : engine->FindComponents<TravellingCounter>())
            if (t->label.get() == ui->coinDisplay.get()) counter = t;
        ASSERT_TRUE(counter);
        ui->OnEnemyDeath();
        Step(3);
        ASSERT_FALSE(counter->flights().empty());
        if (c.open) {
            c.open(ui);
            ASSERT_TRUE(Shown(ui->*c.card));
            EXPECT_TRUE(counter->flights().empty());
            EXPECT_EQ(ui->coinDisplay->Drawn(), ui->coinDisplay->text);
        }
        StepSeconds(1.5);
        EXPECT_FALSE(counter->Travelling());
        EXPECT_EQ(ui->coinDisplay->Drawn(), ui->coinDisplay->text);
        Unload();
        if (!c.open) stored = settings->GetInt(SaveKeys::coins);
        EXPECT_EQ(settings->GetInt(SaveKeys::coins), stored);
        EXPECT_EQ(stored, 400 + GameUIControl::kCoinsPerKill);
        ResetGameClassWideValues();
    }
}
