#pragma once
// The match controller of the match scene, and the match-wide values that the duel, the match
// and the menu share. The class-wide values live as long as the game and survive scene loads.
#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Task.h"
#include "platform/UI.h"

class PlayerControl;

class GameUIControl : public eng::Component {
public:
    // Coins earned per enemy killed in a one-player match.
    static constexpr int32_t kCoinsPerKill = 20;
    // The names the score box and the game-over card's coins take awards under (frontend/
    // TravellingCounter), and when they leave: the card's once it has popped in, the kept score's
    // once the revived match shows.
    static constexpr const char* kScoreAward = "score";
    static constexpr const char* kEarnedAward = "earnedCoins";
    static constexpr float kEarnedDelay = 0.3f, kKeptScoreDelay = 0.25f;
    // Match-wide flags and counters; all start at 0 or false when the game starts.
    static inline int32_t score = 0;
    static inline bool pause = false;
    static inline bool isMultiplayer = false;
    static inline bool isTutorial = false;
    static inline bool isContinue = false;
    static inline bool didContinue = false;
    static inline int32_t legHitsInSession = 0;
    static inline int32_t stomachHitsInSession = 0;
    static inline int32_t headshotsInSession = 0;
    // The part of this match's score and headshots already reported at a death (to the
    // leaderboard total and to the achievements that add them): after a revive the next death
    // reports only what came since.
    static inline int32_t scoreReportedAtDeath = 0;
    static inline int32_t headshotsReportedAtDeath = 0;
    // The tutorial hint and dots of the match scene that published them last.
    static inline eng::Ref<eng::Object> s_tutorialMenu;
    static inline eng::Ref<eng::Object> s_tutorialDots;

    // Switches of the tutorial hint. Before any match scene has published its hint objects (or
    // after that scene is gone) they do nothing.
    static void ActivateOrDeactivateTutorialMenu(bool state) {
        if (auto* o = s_tutorialMenu.get()) o->SetActive(state);
    }
    static void ActivateOrDeactivateTutorailDots(bool state) {
        if (auto* o = s_tutorialDots.get()) o->SetActive(state);
    }
    static void StopTutorial() { isTutorial = false; }

    // Counters of this run of the game: fresh match starts since the last start-of-match
    // interstitial, and ways home from a match.
    static inline int32_t replaysCounter = 0;
    static inline int32_t homeCunter = 0;

    // ---- Scene references, set by the scene builder ----
    // Panels.
    eng::Ref<eng::Object> gameMenu, multiplayerGameMenu, pauseMenu, pauseMenuMultiplayer, gameOverMenu,
        GameOverMenuRewInt, multiplayerGameOverMenu, exitMenu;
    // Labels.
    eng::Ref<eng::UILabel> scoreDisplay, coinDisplay, pauseMenuScoreDisplay, gameOverMenuTitle,
        gameOverMenuRewIntTitle, gameOverScoreDisplay, gameOverBestScoreDisplay, leftPlayerScoreDisplay,
        rightPlayerScoreDisplay, timerDisplay, multiplayerLeftPlayerScore, multiplayerRightPlayerScore,
        CountDown;
    // Sound button.
    eng::Ref<eng::UIImage> soundIndicatorImage;
    eng::PictureRef soundOnSprite, soundOffSprite;
    // Boundaries placed at the screen edges at set-up.
    eng::Ref<eng::Object> topWall, botWall, leftWall, rightWall;
    // Power-ups.
    eng::Ref<PlayerControl> player;
    // The match's prices; the shop buttons' labels read them.
    int32_t healthPrice = 60, shieldPrice = 80, icePrice = 100;
    static constexpr int32_t kHealAmount = 80;  // health a heal gives back; its effect shows the number
    eng::Ref<eng::Object> ice, healEffect;
    eng::Ref<eng::Object> freeHealth, freeShield, freeFreeze;
    eng::Ref<eng::UILabel> freeHealthDisplay, freeShieldDisplay, freeFreezeDisplay;
    // What the game-over panel and the two-player result add to the match's own labels: the
    // coins the match earned, and who won.
    eng::Ref<eng::UILabel> gameOverCoinsDisplay, multiplayerWinnerDisplay;
    // What the revive offer keeps (the score so far and the coins), and what the two-player pause
    // card shows of the match: both scores and the time left.
    eng::Ref<eng::UILabel> reviveScoreDisplay, reviveCoinsDisplay;
    eng::Ref<eng::UILabel> pauseLeftScoreDisplay, pauseRightScoreDisplay, pauseTimerDisplay;
    // The share of the screen's height, from the bottom edge, that the play field takes; the HUD
    // has the rest. The walls stand on its edges.
    float playFieldTop = 1;
    // Revive offer.
    eng::Ref<eng::Object> watchVideoButton;
    // Tutorial hint and dots.
    eng::Ref<eng::Object> tutororialMenu, tutorialDots;

    // ---- Per-match state ----
    int32_t coins = 0;
    int32_t leftPlayerScore = 0, rightPlayerScore = 0;
    int32_t timeLeft = 180;
    float second = 0;
    int32_t tmpSeconds = 0;
    std::string tmpSecondsString;
    int32_t countD = 6;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Events.
    void OnEnemyDeath();
    void OnPlayerDeath();
    void GameOver();

    // Buttons.
    void PauseGame();
    void ResumeGame();
    void Resume();
    void Replay();
    void GoHome();
    void DelayRate();
    void ToggleMusic();
    void PlayClickSound();

    // Power-ups.
    void HealPlayer();
    void ActivateShield();
    void FreezeEnemy();
    void DeactivateIce();
    void BuyHealth();
    void BuyShield();
    void BuyFreeze();

    // The revive offer: what game over shows after its short delay, the countdown to a rewarded
    // interstitial, and the rewarded video's button.
    static constexpr float kCountDownStep = 0.8f;
    // The countdown shows this number first and steps down to 0, one step each kCountDownStep.
    static constexpr int32_t kCountDownFrom = 4;
    static constexpr float kRewIntCheckDelay = 0.95f;
    // After a death, how long the game waits for the host to report ready ads before it chooses
    // between the revive offer and the plain game-over panel; a ready ad that a refresh in flight
    // has just cleared is waited for until its answer is no longer due (Ads::kAnswerWaitSeconds).
    static constexpr float kAdCheckDelay = 0.12f;
    void CheckRewIntDelay();
    void CheckForVideoDelay();
    // Once the game-over card has decided its offer, the revive's video button (and the card's
    // title) follow the video's readiness (Ads::VideoReadyChanged) until the offer is taken.
    void FollowVideoReady();
    eng::Task CountDownforRew();
    void CancelRewInt();
    void WatchRewInt();
    void DelayedWatchVideo();
    void WatchVideo();
    void VideoFinished();

    // The wait of one second after the way home, on an object that outlives the match scene.
    class DelayedRate : public eng::Component {
    public:
        void Awake() override;
    };

private:
    static void RateOnFourthWayHome();
    void AskForAds();
    void ShowTimer();
    // The listener this controller put on the player-death event, removed by that name even
    // when the mode flag has changed since.
    std::string playerDeathListener_;
    // The player took this match's video offer and its "Continue" video was asked for: only
    // then does a watched "Continue" video revive. An answer nobody asked for, in a live match
    // or after a replay, pays nothing.
    bool continueVideoRequested_ = false;
};
