#include "match/GameUIControl.h"

#include <algorithm>
#include <climits>

#include "duel/EnemyControl.h"
#include "duel/PlayerControl.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "frontend/SceneNames.h"
#include "frontend/SoundSwitch.h"
#include "frontend/TravellingCounter.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "platform/Wiring.h"
#include "services/AdManager.h"
#include "services/Ads.h"
#include "services/PlayServicesScript.h"

namespace {

using SavedValues::Store;

bool Showing(const eng::Ref<eng::Object>& o) {
    auto* p = o.get();
    return p && p->activeSelf();
}

void SetText(const eng::Ref<eng::UILabel>& l, const std::string& text) {
    if (auto* p = l.get()) p->text = text;
}

}  // namespace

void GameUIControl::Awake() {
    Expose("Resume", [this] { Resume(); });
    Expose("DelayRate", [this] { DelayRate(); });
    Expose("DeactivateIce", [this] { DeactivateIce(); });
    Expose("CheckRewIntDelay", [this] { CheckRewIntDelay(); });
    Expose("CheckForVideoDelay", [this] { CheckForVideoDelay(); });
    Expose("DelayedWatchVideo", [this] { DelayedWatchVideo(); });
}

void GameUIControl::Start() {
    REQUIRE_WIRED(AudioManager::Instance);
    eng::Engine& e = engine();
    // 1. The tutorial switches act on this scene's hint from now on.
    s_tutorialMenu = tutororialMenu;
    s_tutorialDots = tutorialDots;

    // 2.
    EnemyControl::OnDeath.Add(this, "OnEnemyDeath", [this] { OnEnemyDeath(); });
    playerDeathListener_ = isMultiplayer ? "OnPlayerDeath" : "GameOver";
    if (isMultiplayer)
        PlayerControl::OnPlayerDeath.Add(this, playerDeathListener_, [this] { OnPlayerDeath(); });
    else
        PlayerControl::OnPlayerDeath.Add(this, playerDeathListener_, [this] { GameOver(); });
    Ads::VideoReadyChanged.Add(this, "FollowVideoReady", [this] { FollowVideoReady(); });

    // 3. A revive carries the match on; anything else is a fresh match.
    if (isContinue) {
        SetText(scoreDisplay, std::to_string(score));
        // The kept score comes back to its box (which counts up from 0 on a revive).
        const eng::Rect middle{e.screenWidth() / 2.0f - 60, e.screenHeight() / 2.0f - 60, 120, 120};
        TravellingCounter::Send(kScoreAward, middle, score, kKeptScoreDelay);
    } else {
        score = 0;
        SetText(scoreDisplay, "0");
        didContinue = false;
        legHitsInSession = stomachHitsInSession = headshotsInSession = 0;
        scoreReportedAtDeath = headshotsReportedAtDeath = 0;
        if (++replaysCounter >= 2) {
            replaysCounter = 0;
            Ads::ShowInterstitial();
            AdManager::FlurryStackedEvent("ShowInterstitial", "2Replay");
        }
    }

    // 4.
    SetText(gameOverMenuTitle, TextManager::GetText(TextKeys::GameOver));
    SetText(gameOverMenuRewIntTitle, TextManager::GetText(TextKeys::GameOver));

    // 5.
    SetActive(gameMenu, true);
    SetActive(gameOverMenu, false);
    SetActive(exitMenu, false);
    SetActive(pauseMenu, false);
    SetActive(multiplayerGameOverMenu, false);

    // 6.
    e.time.timeScale = 1;
    pause = false;

    // 7.
    coins = SavedValues::ReadInt(Store(), SaveKeys::coins, SaveKeys::coinsDefault);
    SetText(coinDisplay, std::to_string(coins));
    SetActive(healEffect, false);

    // 8.
    struct Badge {
        const char* key;
        eng::Ref<eng::Object>& badge;
        eng::Ref<eng::UILabel>& label;
    };
    for (const Badge& b : {Badge{SaveKeys::usedFreeShield, freeShield, freeShieldDisplay},
                           Badge{SaveKeys::usedFreeHealth, freeHealth, freeHealthDisplay},
                           Badge{SaveKeys::usedFreeFreeze, freeFreeze, freeFreezeDisplay}}) {
        int32_t n = SavedValues::ReadInt(Store(), b.key, SaveKeys::usedFreeDefault);
        if (n != 0) {
            SetActive(b.badge, true);
            SetText(b.label, std::to_string(n));
        } else {
            SetActive(b.badge, false);
        }
    }

    // 9. The walls stand on the play field's edges: the whole screen, less the HUD's bar along
    // the top. The mirror positions fit because the play field is centred on the world origin.
    if (eng::Camera* cam = e.mainCamera()) {
        eng::Vec3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 0});
        eng::Vec3 topRight = cam->ScreenToWorldPoint(
            {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()) * playFieldTop, 0});
        float L = bottomLeft.x, T = topRight.y;
        if (auto* w = topWall.get()) w->SetPosition({0, T, 0});
        if (auto* w = botWall.get()) w->SetPosition({0, -T, 0});
        if (auto* w = leftWall.get()) w->SetPosition({L, 0, 0});
        if (auto* w = rightWall.get()) w->SetPosition({-L, 0, 0});
    }

    // 10.
    ActivateOrDeactivateTutorialMenu(isTutorial);
    ActivateOrDeactivateTutorailDots(false);

    // 11.
    if (auto* img = soundIndicatorImage.get())
        img->picture = SavedValues::ReadInt(Store(), SaveKeys::soundOn, SaveKeys::soundOnDefault) != 0
                           ? soundOffSprite
                           : soundOnSprite;

    // 12.
    if (isMultiplayer) {
        SetActive(gameMenu, false);
        SetActive(multiplayerGameMenu, true);
        SetText(leftPlayerScoreDisplay, "0");
        SetText(rightPlayerScoreDisplay, "0");
        leftPlayerScore = rightPlayerScore = 0;
        SetText(timerDisplay, "3:00");
        timeLeft = 180;
        second = 0;
    } else {
        SetActive(gameMenu, true);
        SetActive(multiplayerGameMenu, false);
    }

    // 13.
    AskForAds();
}

void GameUIControl::AskForAds() {
    if (!Ads::IHaveRewInt) Ads::HaveRewInt();
    if (!Ads::IHaveWW) Ads::HaveWW();
}

void GameUIControl::Update() {
    eng::Engine& e = engine();
    // The back key leaves a finished match alone: the game-over panel and the two-player result
    // both keep game time stopped until the player chooses.
    if (e.input.BackPressed() && !Showing(gameOverMenu) && !Showing(multiplayerGameOverMenu)) {
        if (Showing(exitMenu)) {
            ResumeGame();
        } else {
            SetActive(exitMenu, true);
            e.time.timeScale = 0;
            pause = true;
        }
    }

    if (isMultiplayer && !Showing(multiplayerGameOverMenu)) {
        second += e.time.deltaTime;
        if (second < 1) return;
        --timeLeft;
        // The part beyond the second counts toward the next one, so the three minutes take
        // three minutes of game time.
        second -= 1;
        ShowTimer();
        if (timeLeft <= 0) {
            SetActive(multiplayerGameOverMenu, true);
            SetText(multiplayerLeftPlayerScore, std::to_string(leftPlayerScore));
            SetText(multiplayerRightPlayerScore, std::to_string(rightPlayerScore));
            SetText(multiplayerWinnerDisplay,
                    leftPlayerScore > rightPlayerScore   ? TextManager::GetText(TextKeys::LeftPlayerWins)
                    : rightPlayerScore > leftPlayerScore ? TextManager::GetText(TextKeys::RightPlayerWins)
                                                         : TextManager::GetText(TextKeys::Draw));
            if (AudioManager::Instance) AudioManager::Instance->PlaySpinDoneSound();
            e.time.timeScale = 0;
            pause = true;
        }
    }
}

void GameUIControl::ShowTimer() {
    tmpSeconds = timeLeft % 60;
    tmpSecondsString = std::to_string(tmpSeconds);
    if (tmpSeconds <= 9) tmpSecondsString.insert(tmpSecondsString.begin(), '0');
    SetText(timerDisplay, std::to_string(timeLeft / 60) + ":" + tmpSecondsString);
}

void GameUIControl::OnDisable() {
    Store().Flush();
    engine().time.timeScale = 1;
    Store().SetInt(SaveKeys::coins, coins);
    Store().Flush();
    if (!playerDeathListener_.empty()) {
        EnemyControl::OnDeath.Remove(this, "OnEnemyDeath");
        Ads::VideoReadyChanged.Remove(this, "FollowVideoReady");
        PlayerControl::OnPlayerDeath.Remove(this, playerDeathListener_);
        playerDeathListener_.clear();
    }
}

// ---- events ----

void GameUIControl::OnEnemyDeath() {
    if (isMultiplayer) {
        ++leftPlayerScore;
        SetText(leftPlayerScoreDisplay, std::to_string(leftPlayerScore));
        return;
    }
    score = SavedValues::Add(score, 1);
    SetText(scoreDisplay, std::to_string(score));
    coins = SavedValues::Add(coins, kCoinsPerKill);
    SetText(coinDisplay, std::to_string(coins));
    // The kill's coins fly from the fallen enemy to the coin counter.
    if (const eng::Camera* cam = engine().mainCamera()) {
        const eng::Vec3 at = cam->WorldToScreenPoint(EnemyControl::lastDeathPosition);
        TravellingCounter::Send(SaveKeys::coins, {at.x - 30, at.y, 60, 120}, kCoinsPerKill);
    }
    SetActive(ice, false);
}

void GameUIControl::OnPlayerDeath() {
    ++rightPlayerScore;
    SetText(rightPlayerScoreDisplay, std::to_string(rightPlayerScore));
}

void GameUIControl::GameOver() {
    AskForAds();
    SetText(gameOverMenuTitle, TextManager::GetText(TextKeys::GameOver));
    SetText(gameOverMenuRewIntTitle, TextManager::GetText(TextKeys::GameOver));
    Invoke("CheckRewIntDelay", kAdCheckDelay);
    Invoke("CheckForVideoDelay", kAdCheckDelay);
    SetText(gameOverScoreDisplay, std::to_string(score));
    int32_t best = SavedValues::ReadInt(Store(), SaveKeys::bestScore, SaveKeys::bestScoreDefault);
    if (score > best) {
        Store().SetInt(SaveKeys::bestScore, score);
        best = score;
    }
    Store().SetInt(SaveKeys::coins, coins);
    Store().Flush();
    SetText(gameOverBestScoreDisplay, std::to_string(best));
    eng::Log::Trace("gameover", {{"score", score}, {"best", best}});
    // Every kill of the match paid the same, a revive's included.
    SetText(gameOverCoinsDisplay,
            std::string("+").append(std::to_string(int64_t(std::max(score, 0)) * kCoinsPerKill)));
}

namespace {
std::string Flags() {
    return std::string(eng::Log::Bool(Ads::IHaveRewInt)) + "   IHaveWW : " + eng::Log::Bool(Ads::IHaveWW) +
           "  didContinue: " + eng::Log::Bool(GameUIControl::didContinue);
}
}  // namespace

void GameUIControl::CheckRewIntDelay() {
    // A refresh in flight has just cleared a ready flag: the offer is decided on the host's
    // answer, not on the gap before it.
    if (Ads::RewIntAnswerDue()) {
        Invoke("CheckRewIntDelay", 0);
        return;
    }
    eng::Log::Line("CheckRewIntDelay   !  IHaveRewInt : " + Flags());
    if (Ads::IHaveRewInt) {
        SetActive(GameOverMenuRewInt, true);
        SetText(gameOverMenuRewIntTitle, "REVIVE");
        SetText(reviveScoreDisplay, std::to_string(score));
        SetText(reviveCoinsDisplay, std::to_string(coins));
        engine().StartCoroutine(this, CountDownforRew());
        eng::Log::Line(std::string("Show   WatchRewIntButton!  IHaveRewInt : ") +
                       eng::Log::Bool(Ads::IHaveRewInt));
    } else {
        Ads::HaveRewInt();
        eng::Log::Line(std::string("CANT  Show   WatchRewIntButton!  IHaveRewInt : ") +
                       eng::Log::Bool(Ads::IHaveRewInt));
        SetText(gameOverMenuRewIntTitle, "GAME OVER");
        SetActive(GameOverMenuRewInt, false);
    }
}

void GameUIControl::CheckForVideoDelay() {
    if (Ads::VideoAnswerDue()) {
        Invoke("CheckForVideoDelay", 0);
        return;
    }
    eng::Log::Line("CheckForVideoDelay   !  IHaveRewInt : " + Flags());
    SetActive(gameOverMenu, true);
    // The match's coins come out of its score into the card's coins pill, which counts up from 0.
    TravellingCounter::Send(
        kEarnedAward,
        TravellingCounter::ScreenRectOf(gameOverScoreDisplay ? &gameOverScoreDisplay->object() : nullptr),
        static_cast<int>(std::min<int64_t>(int64_t(std::max(score, 0)) * kCoinsPerKill, INT32_MAX)),
        kEarnedDelay);
    if (Ads::IHaveWW) {
        SetText(gameOverMenuTitle, "REVIVE");
        SetActive(watchVideoButton, true);
    } else {
        Ads::HaveWW();
        SetText(gameOverMenuTitle, TextManager::GetText(TextKeys::GameOver));
        SetActive(watchVideoButton, false);
    }
}

void GameUIControl::FollowVideoReady() {
    if (!Showing(gameOverMenu) || continueVideoRequested_) return;
    const bool ready = Ads::VideoReady();
    SetText(gameOverMenuTitle, ready ? "REVIVE" : TextManager::GetText(TextKeys::GameOver));
    SetActive(watchVideoButton, ready);
}

eng::Task GameUIControl::CountDownforRew() {
    // The first value is replaced before the panel is ever drawn: it shows 4, 3, 2, 1, then 0.
    countD = kCountDownFrom + 1;
    SetText(CountDown, std::to_string(countD));
    while (countD > 1) {
        --countD;
        SetText(CountDown, std::to_string(countD));
        co_await eng::WaitForSeconds(kCountDownStep);
        eng::Log::Line("countD : " + std::to_string(countD));
    }
    countD = 0;
    SetText(CountDown, std::to_string(countD));
    // The same as after the death: a refresh in flight must not close the offer on its gap.
    if (Ads::RewIntAnswerDue()) co_await eng::WaitWhile([] { return Ads::RewIntAnswerDue(); });
    WatchRewInt();
    eng::Log::Line(" FINISHED  countD : " + std::to_string(countD));
}

void GameUIControl::CancelRewInt() {
    SetActive(GameOverMenuRewInt, false);
    AdManager::FlurryStackedEvent("CancelRewInt", "ForContinue");
    engine().StopCoroutines(this);
}

void GameUIControl::WatchRewInt() {
    if (Ads::IHaveRewInt) {
        Ads::ShowRewInterstitial("");
        Invoke("DelayedWatchVideo", kRewIntCheckDelay);
        eng::Log::Line(std::string("Show Rew Int  IhaveRewInt : ") + eng::Log::Bool(Ads::IHaveRewInt));
    } else {
        Ads::HaveRewInt();
        eng::Log::Line(std::string("Rew Int UnAvailable  IhaveRewInt : ") + eng::Log::Bool(Ads::IHaveRewInt));
        // The ad went away during the countdown (a refresh found none): no ad will start, so the
        // offer closes on the game-over panel instead of standing at 0.
        SetActive(GameOverMenuRewInt, false);
    }
}

void GameUIControl::DelayedWatchVideo() {
    if (Ads::RewIntEnded) {
        isContinue = didContinue = true;
        engine().LoadScene(SceneNames::kMatch);
        AdManager::FlurryStackedEvent("WatchedRewInt", "ForContinue");
        eng::Log::Line("DelayedWatched    RewIntEnded");
    }
    SetActive(GameOverMenuRewInt, false);
    Ads::IHaveWW = Ads::IHaveRewInt = false;
    Ads::HaveWW();
    Ads::HaveRewInt();
}

void GameUIControl::WatchVideo() {
    SetActive(watchVideoButton, false);
    continueVideoRequested_ = true;
    Ads::ShowVideo(Ads::kPlacementContinue);
}

void GameUIControl::VideoFinished() {
    if (!continueVideoRequested_) {
        eng::Log::Line("Continue video not asked for in this match: no revive");
        return;
    }
    continueVideoRequested_ = false;
    isContinue = didContinue = true;
    SetActive(GameOverMenuRewInt, false);
    engine().LoadScene(SceneNames::kMatch);
    Ads::IHaveWW = Ads::IHaveRewInt = false;
    Ads::HaveWW();
    Ads::HaveRewInt();
    AdManager::FlurryStackedEvent("WatchedVideo", "ForContinue");
}

// ---- buttons ----

void GameUIControl::PauseGame() {
    if (isMultiplayer) {
        SetActive(pauseMenuMultiplayer, true);
        SetText(pauseLeftScoreDisplay, std::to_string(leftPlayerScore));
        SetText(pauseRightScoreDisplay, std::to_string(rightPlayerScore));
        if (auto* t = timerDisplay.get()) SetText(pauseTimerDisplay, t->text);
    } else {
        SetActive(pauseMenu, true);
        SetText(pauseMenuScoreDisplay, std::to_string(score));
    }
    engine().time.timeScale = 0;
    pause = true;
}

void GameUIControl::ResumeGame() {
    SetActive(pauseMenu, false);
    SetActive(pauseMenuMultiplayer, false);
    SetActive(exitMenu, false);
    engine().time.timeScale = 1;
    Invoke("Resume", 0.25f);
}

void GameUIControl::Resume() {
    pause = false;
}

void GameUIControl::Replay() {
    pause = isContinue = didContinue = false;
    engine().LoadScene(SceneNames::kMatch);
    AdManager::FlurryStackedEvent("Replay", isMultiplayer ? "Multiplayer" : "SinglePlayer");
}

void GameUIControl::GoHome() {
    pause = isContinue = didContinue = false;
    ++homeCunter;
    Ads::ShowInterstitial();
    engine().time.timeScale = 1;
    Ads::ShowBanner("DOWN");
    engine().LoadScene(SceneNames::kMainMenu);
    AdManager::FlurryStackedEvent("ShowInterstitial", "GoHome");
    // The menu load removes this controller before a second has passed, so the rating request
    // waits on an object of its own that survives the load and goes once it has asked.
    eng::Object* waiter = engine().CreateObject("DelayRate");
    waiter->keepOnLoad = true;
    waiter->Add<DelayedRate>();
}

void GameUIControl::DelayedRate::Awake() {
    Expose("DelayRate", [this] {
        GameUIControl::RateOnFourthWayHome();
        engine().Destroy(&object());
    });
    Invoke("DelayRate", 1);
}

void GameUIControl::DelayRate() {
    RateOnFourthWayHome();
}

void GameUIControl::RateOnFourthWayHome() {
    // The host's rating prompt covers the screen: it may open over the menu the player came home
    // to, never over a match started within the second (nor one about to load). It waits then for
    // a later way home.
    eng::Engine& e = eng::Engine::Get();
    if (e.sceneName() != SceneNames::kMainMenu || e.sceneLoadPending()) return;
    if (!Ads::RateOnBackCalled && homeCunter >= 4) {
        Ads::RateOnBackCalled = true;
        Ads::RateOnBack();
        Ads::FlurryCall("RateOnBack");
    }
}

void GameUIControl::ToggleMusic() {
    ToggleStoredSound(soundIndicatorImage, soundOnSprite, soundOffSprite);
}

void GameUIControl::PlayClickSound() {
    AudioManager::Instance->PlayButtonClickSound();
}

// ---- power-ups ----

void GameUIControl::HealPlayer() {
    auto* p = player.get();
    if (!p) return;
    p->health = std::clamp(p->health + kHealAmount, 0, 100);
    p->RefreshPlayerHealthDisplay();
    // Switching it off and on again restarts the effect.
    SetActive(healEffect, false);
    SetActive(healEffect, true);
}

void GameUIControl::ActivateShield() {
    if (auto* p = player.get()) p->ActivateShield();
}

void GameUIControl::FreezeEnemy() {
    EnemyControl::isFrozen = true;
    SetActive(ice, true);
    // Each freeze lasts its full time from its own start: an earlier freeze's end must not cut it.
    CancelInvoke("DeactivateIce");
    Invoke("DeactivateIce", 4);
}

void GameUIControl::DeactivateIce() {
    SetActive(ice, false);
    EnemyControl::isFrozen = false;
}

namespace {

// One power-up button: a free use when the player holds one, else a purchase when the coins
// reach and the effect is not already running. The caller moves the achievement counters either
// way.
struct PowerUpButton {
    const char* freeKey;
    int32_t price;
    bool running;
    const char* eventValue;
};

void UseFreeOrBuy(GameUIControl& ui, const PowerUpButton& b, eng::Ref<eng::Object>& badge,
                  eng::Ref<eng::UILabel>& badgeLabel, void (GameUIControl::*effect)()) {
    int32_t n = SavedValues::ReadInt(Store(), b.freeKey, SaveKeys::usedFreeDefault);
    if (n > 0) {
        // A free use is refused while the effect runs, as a purchase is: it would be spent for
        // nothing.
        if (b.running) return;
        if (--n <= 0) {
            n = 0;
            SetActive(badge, false);
        }
        SetText(badgeLabel, std::to_string(n));
        Store().SetInt(b.freeKey, n);
        (ui.*effect)();
        return;
    }
    if (ui.coins < b.price || b.running) return;
    AudioManager::Instance->PlayShopSound();
    (ui.*effect)();
    ui.coins -= b.price;
    SetText(ui.coinDisplay, std::to_string(ui.coins));
    Store().SetInt(SaveKeys::coins, ui.coins);
    AdManager::FlurryStackedEvent("BoughtUpgade", b.eventValue);
}

}  // namespace

void GameUIControl::BuyHealth() {
    UseFreeOrBuy(*this, {SaveKeys::usedFreeHealth, healthPrice, false, "Health"}, freeHealth,
                 freeHealthDisplay, &GameUIControl::HealPlayer);
    PlayServicesScript::IncrementUsedItems();
    PlayServicesScript::IncrementHealth100Times();
}

void GameUIControl::BuyShield() {
    auto* p = player.get();
    bool running = p && p->shield && p->shield->activeSelf();
    UseFreeOrBuy(*this, {SaveKeys::usedFreeShield, shieldPrice, running, "Shield"}, freeShield,
                 freeShieldDisplay, &GameUIControl::ActivateShield);
    PlayServicesScript::IncrementUsedItems();
    PlayServicesScript::IncrementUseShield50Times();
}

void GameUIControl::BuyFreeze() {
    UseFreeOrBuy(*this, {SaveKeys::usedFreeFreeze, icePrice, Showing(ice), "Freeze"}, freeFreeze,
                 freeFreezeDisplay, &GameUIControl::FreezeEnemy);
    PlayServicesScript::IncrementUsedItems();
    PlayServicesScript::IncrementIce80Times();
}
